/*
 * Drives the print preview dialog without user input. A paint callback draws three numbered pages
 * into the printer the dialog hands it. The test then checks the page count, the position label
 * and the enabling of the previous and next actions as it steps through the pages. Last, it checks
 * that the print button closes the dialog with Accepted.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>

#include "platform/print_preview.h"

namespace halvora {
namespace {

// A job of `count` pages, each saying its number.
void PaintPages(QPrinter& printer, int count) {
  QPainter painter(&printer);
  for (int page = 1; page <= count; ++page) {
    // newPage is called only between pages, so three iterations give three pages and no leading
    // blank one.
    if (page > 1) printer.newPage();
    painter.drawText(100, 100, QString::number(page));
  }
}

TEST(PrintPreview, ShowsEveryPageAndGoesFromOneToTheNext) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  int painted = 0;
  TPrintPreview preview(printer, [&painted](QPrinter& target) {
    ++painted;
    PaintPages(target, 3);
  });
  preview.show();
  // The callback may run on show as well as on updatePreview, so the count is checked as at least
  // one call, not exactly one.
  preview.Pages->updatePreview();
  EXPECT_GE(painted, 1);
  EXPECT_EQ(preview.Pages->pageCount(), 3);
  EXPECT_EQ(preview.Position->text(), QStringLiteral("Page 1 / 3"));
  EXPECT_FALSE(preview.Precedente->isEnabled());
  preview.Suivante->trigger();
  preview.Suivante->trigger();
  EXPECT_EQ(preview.Pages->currentPage(), 3);
  EXPECT_FALSE(preview.Suivante->isEnabled());
  preview.Precedente->trigger();
  EXPECT_EQ(preview.Position->text(), QStringLiteral("Page 2 / 3"));

  // Printing is left to the caller: the dialog only answers.
  preview.Imprimer->click();
  EXPECT_EQ(preview.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace halvora
