#pragma once

// A printer for tests: a paint device whose engine records, page by page, the texts, lines and
// pictures painted on it, with the positions they were painted at.

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPaintDevice>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

#include "platform/desktop.h"

namespace halvora::testing {

struct TPrintedText {
  QPointF At;  // the baseline's left end
  QString Text;
  double PointSize;
};

struct TPrintedPage {
  std::vector<TPrintedText> Texts;
  std::vector<QLineF> Lines;
  std::vector<QRectF> Images;  // where each picture was stretched to
  QImage LastImage;            // the last picture itself
};

// What one job left: its pages, and the orientation it ended in.
struct TPrintJob {
  QString PdfPath;  // empty for the default printer
  std::vector<TPrintedPage> Pages;
  bool EndedLandscape = false;
  bool Ended = false;
};

class TRecordingEngine;

class TRecordingPrinter final : public TPrinter, public QPaintDevice {
 public:
  // `portrait` is the page's printable size, in dots, when held upright.
  TRecordingPrinter(QSize portrait, TPrintJob& job);
  ~TRecordingPrinter() override;

  bool Landscape() const override { return landscape_; }
  void SetLandscape(bool landscape) override { landscape_ = landscape; }
  QSize PageSize() const override;
  QPainter* BeginDoc() override;
  void NewPage() override;
  bool EndDoc() override;

  QPaintEngine* paintEngine() const override;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  QSize portrait_;
  bool landscape_ = false;
  TPrintJob& job_;
  std::unique_ptr<TRecordingEngine> engine_;
  std::unique_ptr<QPainter> painter_;
};

}  // namespace halvora::testing
