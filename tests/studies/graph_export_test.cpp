// Graphs saved as SVG and PDF: drawn by the graph's own painting on a vector device, lines and
// texts kept as vectors, the PDF page of the graph's shape; and the save entries of the model
// windows.

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "studies/magma_origin_window.h"
#include "studies/reopened_window.h"
#include "studies/study_graphs.h"
#include "support/fake_desktop.h"
#include "support/guards.h"

namespace halvora {
namespace {

struct TSvgContent {
  bool Valid = false;
  int LongestLine = 0;  // the most points of one polyline or path
  int Circles = 0;
  QStringList Texts;
};

TSvgContent ReadSvg(const QByteArray& bytes) {
  TSvgContent content;
  QXmlStreamReader xml(bytes);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto name = xml.name();
    if (name == QLatin1String("polyline")) {
      const QString points = xml.attributes().value(QLatin1String("points")).toString();
      content.LongestLine = std::max<int>(
          content.LongestLine, int(points.split(QLatin1Char(' '), Qt::SkipEmptyParts).size()));
    } else if (name == QLatin1String("path")) {
      const QString d = xml.attributes().value(QLatin1String("d")).toString();
      content.LongestLine = std::max<int>(content.LongestLine, int(d.count(QLatin1Char('L'))));
    } else if (name == QLatin1String("circle") || name == QLatin1String("ellipse")) {
      ++content.Circles;
    } else if (name == QLatin1String("text")) {
      content.Texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    }
  }
  content.Valid = !xml.hasError();
  return content;
}

class GraphExport : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.resize(1100, 700);
    window_.show();
    window_.calcul->click();  // the mantle's and the fractions' curves
    window_.Srft1->trigger();
  }
  testing::TDecimalSeparatorGuard comma_{QLatin1Char(',')};
  Tdifferenc window_;
};

TEST_F(GraphExport, SvgKeepsTheCurvesAndTitlesAsVectors) {
  QBuffer buffer;
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  ASSERT_TRUE(WriteGraphSvg(*window_.Graph1, buffer));
  const TSvgContent svg = ReadSvg(buffer.data());
  EXPECT_TRUE(svg.Valid);
  // Each point of the reservoirs' series is a circle of its own, the axes and grid lines; no
  // picture.
  int points = 0;
  for (int n = 1; n <= 4; ++n) points += window_.Graph1->Series(n).Count();
  EXPECT_GE(svg.Circles, points);
  EXPECT_GT(points, 300);
  EXPECT_GE(svg.LongestLine, 1);
  EXPECT_FALSE(buffer.data().contains("<image"));
  EXPECT_TRUE(svg.Texts.contains(QStringLiteral("t (en Ga)")))
      << svg.Texts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(
      buffer.data().contains(QStringLiteral("width=\"%1").arg(window_.Graph1->width()).toLatin1()));
}

TEST_F(GraphExport, PdfHoldsTheGraphOnAPageOfItsShape) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("graphique.pdf"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(WriteGraphPdf(*window_.Graph1, file));
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5) == "%PDF-");
  file.close();

  // Rendered by another program at the screen's resolution: the graph's size, the graph's
  // picture (its white plotting area, the black axes and the curves' colours).
  const QString renderer = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  ASSERT_FALSE(renderer.isEmpty())
      << "pdftoppm (poppler-utils) is installed by scripts/install-deps";
  QProcess render;
  render.start(renderer,
               {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("96"),
                QStringLiteral("-singlefile"), path, folder.filePath(QStringLiteral("page"))});
  ASSERT_TRUE(render.waitForFinished(30000));
  ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
  const QImage page(folder.filePath(QStringLiteral("page.png")));
  ASSERT_FALSE(page.isNull());
  const QSize size = window_.Graph1->size();
  EXPECT_NEAR(page.width(), size.width(), 1);
  EXPECT_NEAR(page.height(), size.height(), 1);

  QImage bitmap(size, QImage::Format_RGB32);
  window_.Graph1->DrawToBitmap(bitmap);
  // The same picture, up to the smoothing of the renderer: most pixels agree closely.
  const QImage rendered = page.convertToFormat(QImage::Format_RGB32).scaled(size);
  int close = 0, total = 0;
  for (int y = 0; y < size.height(); y += 3)
    for (int x = 0; x < size.width(); x += 3) {
      const QColor a = bitmap.pixelColor(x, y), b = rendered.pixelColor(x, y);
      close += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue()) <
               60;
      ++total;
    }
  EXPECT_GT(close, total * 9 / 10);
}

// The model windows save the graph in front from their Edition menu and their pop-up menu, in
// the format the name's extension gives.
TEST_F(GraphExport, TheModelWindowsSaveTheirGraphs) {
  testing::TFakeDesktop desktop;
  QTemporaryDir folder;
  TData_mult reopened;
  reopened.resize(1100, 700);
  reopened.show();
  struct TCase {
    QAction* Item;
    const char* Name;
    QByteArray Start;
  } cases[] = {
      {window_.findChild<QAction*>(QStringLiteral("Enregistrerlegraphique1")), "a.svg", "<?xml"},
      {window_.findChild<QAction*>(QStringLiteral("Enregistrerlegraphique2")), "b.pdf", "%PDF-"},
      {reopened.findChild<QAction*>(QStringLiteral("Enregistrerlegraphique1")), "c.png", "\x89PNG"},
      {reopened.findChild<QAction*>(QStringLiteral("Enregistrerlegraphique2")), "d.svg", "<?xml"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_NE(c.Item, nullptr);
    const QString path = folder.filePath(QString::fromLatin1(c.Name));
    desktop.ExpectSave(path);
    c.Item->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(c.Start.size()) == c.Start);
  }
  EXPECT_TRUE(desktop.Messages.empty());
}

}  // namespace
}  // namespace halvora
