/*
 * Records printed output for tests. TRecordingPrinter is a Qt paint device whose engine,
 * TRecordingEngine, appends each text item, line and picture to the last page of the TPrintJob
 * that both hold by reference. BeginDoc adds the first page and opens a painter on the device.
 * NewPage adds further pages, and EndDoc ends the painter and marks the job ended with its
 * orientation. Rectangles, polygons and paths are accepted and dropped. The page size and device
 * metrics follow the landscape flag at the moment they are asked for.
 */
#include "support/recording_printer.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

namespace halvora::testing {

class TRecordingEngine final : public QPaintEngine {
 public:
  // Claiming AllFeatures makes QPainter hand drawing straight to these overrides instead of
  // emulating features through other calls.
  explicit TRecordingEngine(TPrintJob& job) : QPaintEngine(AllFeatures), job_(job) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  Type type() const override { return User; }

  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    // The size is kept in points; a font sized in pixels reports -1 here.
    Page().Texts.push_back({p, item.text(), item.font().pointSizeF()});
  }
  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i) Page().Lines.push_back(lines[i]);
  }
  void drawLines(const QLine* lines, int count) override {
    for (int i = 0; i < count; ++i) Page().Lines.push_back(QLineF(lines[i]));
  }
  // Only the target rectangle is kept for each picture; the source rectangle is ignored, and each
  // picture replaces the page's LastImage.
  void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF&) override {
    Page().Images.push_back(r);
    Page().LastImage = pixmap.toImage();
  }
  void drawImage(const QRectF& r, const QImage& image, const QRectF&,
                 Qt::ImageConversionFlags) override {
    Page().Images.push_back(r);
    Page().LastImage = image;
  }
  void drawRects(const QRectF*, int) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}

 private:
  // Adds a page when drawing arrives before any exists, so nothing painted is lost.
  TPrintedPage& Page() {
    if (job_.Pages.empty()) job_.Pages.emplace_back();
    return job_.Pages.back();
  }

  TPrintJob& job_;
};

// The engine gets the same job, so the job must outlive both printer and engine.
TRecordingPrinter::TRecordingPrinter(QSize portrait, TPrintJob& job)
    : portrait_(portrait), job_(job), engine_(std::make_unique<TRecordingEngine>(job)) {}

TRecordingPrinter::~TRecordingPrinter() {
  // Ends a painter left active when EndDoc was never called, before the device it paints on goes
  // away.
  if (painter_ && painter_->isActive()) painter_->end();
}

QSize TRecordingPrinter::PageSize() const {
  // For example, a 1587×2245 portrait page gives 2245×1587 in landscape.
  return landscape_ ? portrait_.transposed() : portrait_;
}

QPainter* TRecordingPrinter::BeginDoc() {
  // The page is added here, so the engine's own fallback page is not needed for documents begun
  // normally.
  job_.Pages.emplace_back();
  painter_ = std::make_unique<QPainter>(this);
  return painter_.get();
}

void TRecordingPrinter::NewPage() {
  job_.Pages.emplace_back();
}

bool TRecordingPrinter::EndDoc() {
  // BeginDoc must have been called first, since painter_ is only created there.
  painter_->end();
  job_.Ended = true;
  job_.EndedLandscape = landscape_;
  return true;
}

QPaintEngine* TRecordingPrinter::paintEngine() const {
  return engine_.get();
}

int TRecordingPrinter::metric(PaintDeviceMetric metric) const {
  const QSize page = PageSize();
  switch (metric) {
    case PdmWidth:
      return page.width();
    case PdmHeight:
      return page.height();
    case PdmWidthMM:
      // Dots times 25.4 over dots per inch, multiplied first so integer division truncates once;
      // at 200 dots per inch, 1587·254/2000 gives 201 mm.
      return page.width() * 254 / (10 * kDotsPerInch);
    case PdmHeightMM:
      return page.height() * 254 / (10 * kDotsPerInch);
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return kDotsPerInch;
    case PdmNumColors:
      // The largest int, since no int can count 32-bit colours.
      return 0x7fffffff;
    case PdmDepth:
      return 32;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      // A ratio of 1 times Qt's fixed scale factor, as this scaled metric is expected to be.
      return int(devicePixelRatioFScale());
    default:
      // Other metrics fall back to QPaintDevice's defaults.
      return QPaintDevice::metric(metric);
  }
}

}  // namespace halvora::testing
