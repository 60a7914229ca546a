#include "plot/plot_graph.h"

#include "plot/raster.h"

#include <emmintrin.h>

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace halvora {

namespace {

QFont ControlFont() {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(9);
  return font;
}

// Dash patterns of the pen styles, in pixels (on, off, …), as a 1-pixel cosmetic pen draws them.
QVector<qreal> DashPattern(TPenStyle style) {
  switch (style) {
    case psDash:
      return {18, 6};
    case psDot:
      return {3, 3};
    case psDashDot:
      return {9, 6, 3, 6};
    case psDashDotDot:
      return {9, 3, 3, 3, 3, 3};
    default:
      return {};
  }
}

// Flat caps: like the drawing layer the stored layouts were made for, a line leaves out its end
// point.
QPen MakePen(TColor color, TPenStyle style, int width = 1) {
  QPen pen(ToQColor(color));
  pen.setWidth(width);
  pen.setCapStyle(Qt::FlatCap);
  if (style != psSolid) pen.setDashPattern(DashPattern(style));
  return pen;
}

// Rounds to the nearest integer, halves to even, in one instruction (lrint is a library call).
inline int RoundToPixel(double v) {
  return _mm_cvtsd_si32(_mm_set_sd(v));
}

// Value-to-pixel mapping of one axis, without the calls, for the loops over every point.
struct TMapper {
  bool Log;
  bool Horizontal;
  double Min, Max, Scale;
  int Margin;
  explicit TMapper(const TAxis& axis, int margin)
      : Log(axis.LogScale()),
        Horizontal(axis.Kind() == TAxis::TKind::X),
        Min(axis.Min()),
        Max(axis.Max()),
        Scale(axis.Scale()),
        Margin(margin) {}
  // A value a little below the first one that maps to the pixel after `pixel` (horizontal
  // axes, which grow with the value); +infinity past the drawable range.
  double ColumnEnd(int pixel) const {
    if (pixel >= 20000) return std::numeric_limits<double>::infinity();
    const double o = pixel + 0.5 - Margin;
    const double v = Log ? Min * std::exp(o / Scale) : Min + o / Scale;
    return v - std::fabs(v) * 1e-9 - 1e-300;
  }
  int operator()(double v) const {
    double o;
    if (Horizontal)
      o = Log ? (std::log(v) - std::log(Min)) * Scale : (v - Min) * Scale;
    else
      o = Log ? (std::log(Max) - std::log(v)) * Scale : (Max - v) * Scale;
    if (!(std::fabs(o) <= 20000)) return o < 0 ? -20000 : 20000;
    return RoundToPixel(o) + Margin;
  }
};

// A symbol drawn once: its opaque pixels relative to the centre.
struct TStamp {
  struct TPixel {
    int Dx, Dy;
    QRgb Colour;
  };
  std::vector<TPixel> Pixels;
  int Reach = 0;  // largest |offset|
};

void DrawSymbol(QPainter& p, TPointShape shape, int x, int y, int r) {
  switch (shape) {
    case pt_Square: {
      const QPoint square[] = {{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}};
      p.drawPolygon(square, 4);
      break;
    }
    case pt_Circle:
      // The box (x−r, y−r)–(x+r, y+r) with its right and bottom edges outside the ellipse.
      p.drawEllipse(QRect(x - r, y - r, 2 * r - 1 + (r == 0), 2 * r - 1 + (r == 0)));
      break;
    case pt_Diamond: {
      const QPoint diamond[] = {{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}};
      p.drawPolygon(diamond, 4);
      break;
    }
    case pt_Cross:
      p.drawLine(x - r, y, x + r, y);
      p.drawLine(x, y - r, x, y + r);
      break;
    default:
      break;
  }
}

TStamp MakeStamp(TPointShape shape, int r, QColor pen, QColor brush) {
  const int size = 2 * r + 5, c = r + 2;
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setPen(QPen(pen, 1));
    p.setBrush(brush);
    DrawSymbol(p, shape, c, c, r);
  }
  TStamp stamp;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const QRgb v = image.pixel(x, y);
      if (qAlpha(v) == 0) continue;
      stamp.Pixels.push_back({x - c, y - c, v | 0xFF000000u});
      stamp.Reach = std::max({stamp.Reach, std::abs(x - c), std::abs(y - c)});
    }
  return stamp;
}

void PutStamp(QImage& image, const TStamp& stamp, int x, int y) {
  const int w = image.width(), h = image.height();
  auto* bits = reinterpret_cast<QRgb*>(image.bits());
  const qsizetype stride = image.bytesPerLine() / 4;
  if (x - stamp.Reach >= 0 && y - stamp.Reach >= 0 && x + stamp.Reach < w && y + stamp.Reach < h) {
    for (const auto& px : stamp.Pixels) bits[(y + px.Dy) * stride + x + px.Dx] = px.Colour;
    return;
  }
  for (const auto& px : stamp.Pixels) {
    const int tx = x + px.Dx, ty = y + px.Dy;
    if (tx >= 0 && ty >= 0 && tx < w && ty < h) bits[ty * stride + tx] = px.Colour;
  }
}

// Writes text with its top-left corner at (x, y); an opaque background when one is given.
void WriteText(QPainter& p, const QFontMetrics& metrics, int x, int y, const QString& text,
               const QFont& font, const QColor* background = nullptr) {
  if (p.font() != font) p.setFont(font);
  if (background)
    p.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), *background);
  p.setPen(Qt::black);
  p.drawText(x, y + metrics.ascent(), text);
}

void WriteText(QPainter& p, int x, int y, const QString& text, const QFont& font,
               const QColor* background = nullptr) {
  WriteText(p, QFontMetrics(font), x, y, text, font, background);
}

// A solid 1-pixel polyline written straight into an RGB32 image, clipped to `clip`: each
// segment by Bresenham's walk, its end point left to the next segment (the last one drawn).
void RasterPolyline(QImage& image, const std::vector<QPoint>& points, QRgb colour, QRect clip) {
  clip &= image.rect();
  if (points.empty() || clip.isEmpty()) return;
  auto* bits = reinterpret_cast<QRgb*>(image.bits());
  const qsizetype stride = image.bytesPerLine() / 4;
  const int left = clip.left(), right = clip.right(), top = clip.top(), bottom = clip.bottom();
  auto plot = [&](int x, int y) {
    if (x >= left && x <= right && y >= top && y <= bottom) bits[y * stride + x] = colour;
  };
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    int x = points[i].x(), y = points[i].y();
    const int x1 = points[i + 1].x(), y1 = points[i + 1].y();
    if (std::max(x, x1) < left || std::min(x, x1) > right || std::max(y, y1) < top ||
        std::min(y, y1) > bottom)
      continue;
    WalkLine({x, y}, {x1, y1}, [&](int px, int py, int) { plot(px, py); });
  }
  plot(points.back().x(), points.back().y());
}

// A horizontal or vertical 1-pixel line from `a` to `b` (both included) in a pen style, its gaps
// filled with `gap`, written straight into an RGB32 image.
void RasterGridLine(QImage& image, QPoint a, QPoint b, QRgb colour, QRgb gap, TPenStyle style) {
  const QVector<qreal> pattern = DashPattern(style);
  int period = 0;
  for (qreal run : pattern) period += static_cast<int>(run);
  auto on = [&](int index) {
    if (period == 0) return true;
    int at = index % period;
    for (int k = 0; k < pattern.size(); ++k) {
      at -= static_cast<int>(pattern[k]);
      if (at < 0) return k % 2 == 0;
    }
    return true;
  };
  const int dx = b.x() > a.x() ? 1 : b.x() < a.x() ? -1 : 0;
  const int dy = b.y() > a.y() ? 1 : b.y() < a.y() ? -1 : 0;
  const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
  auto* bits = reinterpret_cast<QRgb*>(image.bits());
  const qsizetype stride = image.bytesPerLine() / 4;
  for (int i = 0; i <= steps; ++i) {
    const int x = a.x() + i * dx, y = a.y() + i * dy;
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
      bits[y * stride + x] = on(i) ? colour : gap;
  }
}

// Issues a polyline in pieces of at most 15000 points that share their boundary points.
void DrawPolyline(QPainter& p, const std::vector<QPoint>& points) {
  constexpr std::size_t kPiece = 15000;
  for (std::size_t start = 0; start + 1 < points.size(); start += kPiece - 1) {
    const std::size_t count = std::min(kPiece, points.size() - start);
    p.drawPolyline(points.data() + start, static_cast<int>(count));
  }
  if (points.size() == 1) p.drawPoint(points.front());
}

}  // namespace

struct TPlotGraph::TTarget {
  QPainter& P;
  QImage* Image;
  int W, H;
  bool Printer;
  QRect PlotArea() const;
  const TDimensions* D;
};

QRect TPlotGraph::TTarget::PlotArea() const {
  return QRect(QPoint(D->LeftMargin(), D->TopMargin()),
               QPoint(W - D->RightMargin(), H - D->BottomMargin()));
}

TPlotGraph::TPlotGraph(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(200, 200);
  setFont(ControlFont());
  ResetSettings();
}

TPlotGraph::~TPlotGraph() {
  destroying_ = true;
  plotting_ = false;
  series_.clear();
}

void TPlotGraph::SetPlotting(bool value) {
  plotting_ = value;
  Paint();
  if (value) RescaleNotification();
}

TSeries& TPlotGraph::Series(int number) {
  for (const auto& s : series_)
    if (s->Number() == number) return *s;
  return AddSeries(number);
}

TSeries& TPlotGraph::AddSeries(int number) {
  auto series = std::make_unique<TSeries>(this, number);
  TSeries& added = *series;
  const auto place = std::find_if(series_.begin(), series_.end(),
                                  [number](const auto& s) { return s->Number() > number; });
  series_.insert(place, std::move(series));
  if (OnNewSeries) OnNewSeries(this, number);
  return added;
}

void TPlotGraph::DeleteSeries(int number) {
  const auto found = std::find_if(series_.begin(), series_.end(),
                                  [number](const auto& s) { return s->Number() == number; });
  if (found == series_.end()) return;
  std::unique_ptr<TSeries> series = std::move(*found);
  series_.erase(found);
  series.reset();
  PaintIfPlotting();
}

void TPlotGraph::SeriesDestroyed(TSeries* series) {
  const auto found = std::find_if(series_.begin(), series_.end(),
                                  [series](const auto& s) { return s.get() == series; });
  if (found != series_.end()) found->release(), series_.erase(found);
  if (OnDeleteSeries) OnDeleteSeries(series, series->Number());
}

void TPlotGraph::ClearAllSeries() {
  const bool plotting = plotting_;
  plotting_ = false;
  std::vector<std::unique_ptr<TSeries>> doomed = std::move(series_);
  series_.clear();
  doomed.clear();
  plotting_ = plotting;
  PaintIfPlotting();
}

void TPlotGraph::ForEachSeries(const std::function<void(TSeries&)>& visit) {
  for (const auto& s : series_) visit(*s);
}

bool TPlotGraph::HasData(const TAxis* axis) const {
  for (const auto& s : series_) {
    if (s->Count() == 0) continue;
    if (!axis || axis == xAxis_.get() || s->Axis() == axis) return true;
  }
  return false;
}

void TPlotGraph::RescaleNotification() {
  if (plotting_ && scalesValid_ && OnRescale) OnRescale(this);
}

void TPlotGraph::Paint() {
  if (destroying_ || loading_) return;
  const QSize size = this->size().expandedTo(QSize(1, 1));
  if (backing_.size() != size) backing_ = QImage(size, QImage::Format_RGB32);
  {
    QPainter painter(&backing_);
    DrawGraph(painter, &backing_, size.width(), size.height(), false);
  }
  update();
}

void TPlotGraph::DrawToBitmap(QImage& bitmap) {
  QImage drawing(bitmap.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  {
    QPainter painter(&drawing);
    DrawGraph(painter, &drawing, drawing.width(), drawing.height(), false);
    if (OnPaintEnd) {
      try {
        OnPaintEnd(this, painter);
      } catch (...) {
        // An error of the handler's extra call is ignored: the picture is complete.
      }
    }
  }
  bitmap = drawing;
  // The mappings serve the control again, at its own size.
  for (TAxis* axis : {xAxis_.get(), yAxis_.get(), yAxis2_.get()})
    if (axis->ScaleValid() && axis->Min() < axis->Max()) axis->CalcMetrics(width(), height());
  drawWidth_ = width();
  drawHeight_ = height();
}

void TPlotGraph::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (backing_.isNull()) {
    painter.fillRect(event->rect(), Qt::white);
    return;
  }
  painter.drawImage(event->rect().topLeft(), backing_, event->rect());
}

void TPlotGraph::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Paint();
}

void TPlotGraph::DrawGraph(QPainter& painter, QImage* image, int width, int height, bool printer) {
  drawWidth_ = width;
  drawHeight_ = height;
  drawingOnPrinter_ = printer;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } resetPrinter{drawingOnPrinter_};
  painter.setRenderHint(QPainter::Antialiasing, false);
  TTarget target{painter, image, width, height, printer, dimensions_.get()};
  TAxis* axes[] = {xAxis_.get(), yAxis_.get(), yAxis2_.get()};

  // 1. Data ranges of the active series.
  if (plotting_ && HasData(nullptr)) {
    bool xSeen = false, ySeen = false, y2Seen = false;
    for (const auto& s : series_) {
      if (s->BoundsDirty()) s->RecalcBounds();
      if (!s->Active() || s->Count() == 0) continue;
      auto widen = [&](TAxis& axis, bool& seen, double low, double high) {
        axis.DataMin = seen ? std::min(axis.DataMin, low) : low;
        axis.DataMax = seen ? std::max(axis.DataMax, high) : high;
        seen = true;
      };
      widen(*xAxis_, xSeen, s->XMin(), s->XMax());
      if (s->Axis() == yAxis2_.get())
        widen(*yAxis2_, y2Seen, s->YMin(), s->YMax());
      else
        widen(*yAxis_, ySeen, s->YMin(), s->YMax());
    }
  }
  // 2. Scales.
  bool changed = false, valid = true;
  for (TAxis* axis : axes) {
    if (axis->AutoSizing() && axis->UpdateScale()) changed = true;
    if (!axis->CheckValid()) valid = false;
  }
  if (valid && changed) RescaleNotification();
  scalesValid_ = valid;
  // 3. Metrics.
  for (TAxis* axis : axes)
    if (axis->ScaleValid()) axis->CalcMetrics(width, height);

  // 4. Frame, axes, title.
  const TAppearance& a = *appearance_;
  if (!printer || a.PrintBkgndColor()) {
    // The margins around the plot area, then the plot area: every pixel written once.
    const QRect plot = target.PlotArea() & QRect(0, 0, width, height);
    const QColor margin = ToQColor(a.MarginColor());
    if (plot.isEmpty()) {
      painter.fillRect(QRect(0, 0, width, height), margin);
    } else {
      painter.fillRect(QRect(0, 0, width, plot.top()), margin);
      painter.fillRect(QRect(0, plot.bottom() + 1, width, height - plot.bottom() - 1), margin);
      painter.fillRect(QRect(0, plot.top(), plot.left(), plot.height()), margin);
      painter.fillRect(QRect(plot.right() + 1, plot.top(), width - plot.right() - 1, plot.height()),
                       margin);
      painter.fillRect(plot, ToQColor(a.BackgroundColor()));
    }
  }
  for (TAxis* axis : axes) DrawAxis(target, *axis);
  if (a.ShowGraphLabels() && !a.GraphTitle().isEmpty()) {
    const QFontMetrics metrics(a.CaptionFont());
    const QRect plot = target.PlotArea();
    const int textWidth = metrics.horizontalAdvance(a.GraphTitle());
    const QColor margin = ToQColor(a.MarginColor());
    WriteText(painter, plot.left() + (plot.width() - textWidth) / 2,
              plot.top() - dimensions_->GraphTitleOffset() - metrics.height(), a.GraphTitle(),
              a.CaptionFont(), &margin);
  }
  // 5.
  if (!scalesValid_) return;
  // 6.
  DrawCross(target);
  // 7.
  if (!plotting_) return;
  if (a.ShowMarks()) DrawMarks(target, 0);
  for (const auto& s : series_) DrawSeries(target, *s);
  if (a.ShowMarks()) DrawMarks(target, 1);
  if (legend_->visible()) DrawLegend(target);
  // 13.
  if (OnPaintEnd) OnPaintEnd(this, painter);
}

void TPlotGraph::SetMark(int number, TColor color, double x1, double y1, double x2, double y2,
                         const QString& caption, std::uint8_t markType, std::uint8_t whenDrawn) {
  const TGraphMark mark{number, x1, y1, x2, y2, color, caption, markType, whenDrawn};
  const auto place = std::find_if(marks_.begin(), marks_.end(),
                                  [number](const TGraphMark& m) { return m.Number >= number; });
  if (place != marks_.end() && place->Number == number)
    *place = mark;
  else
    marks_.insert(place, mark);
  PaintIfPlotting();
}

void TPlotGraph::ClearMarks() {
  marks_.clear();
  PaintIfPlotting();
}

void TPlotGraph::DrawMarks(TTarget& target, std::uint8_t whenDrawn) {
  QPainter& p = target.P;
  const TAppearance& a = *appearance_;
  const bool clip = !a.PlotOffGraph();
  if (clip) p.setClipRect(target.PlotArea().adjusted(0, 0, 1, 1));
  // A caption rotated by `angle` (radians, counter-clockwise), from (x, y) moved by the size of
  // the font so that it stands beside its line.
  auto rotatedCaption = [&](const QString& text, double angle, int x, int y, const QColor& colour) {
    const QFont& font = a.CaptionFont();
    const double size = (font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize()) + 5;
    const int tx = x - static_cast<int>(std::lrint(std::sin(angle) * size));
    const int ty = y - static_cast<int>(std::lrint(std::cos(angle) * size));
    p.save();
    p.translate(tx, ty);
    p.rotate(-angle * 180 / M_PI);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(0, QFontMetrics(font).ascent(), text);
    p.restore();
  };
  for (const TGraphMark& m : marks_) {
    if (m.WhenDrawn != whenDrawn) continue;
    const QColor colour = ToQColor(m.Color);
    p.setPen(MakePen(m.Color, psSolid));
    p.setBrush(Qt::NoBrush);
    switch (m.MarkType) {
      case 0: {
        const int x = XToPixel(m.X1), bottom = YToPixel(yAxis_->Min());
        p.drawLine(x, bottom, x, YToPixel(yAxis_->Max()));
        rotatedCaption(m.Caption, M_PI / 2, x, bottom - 3, colour);
        break;
      }
      case 1: {
        const int y = YToPixel(m.Y1);
        p.drawLine(XToPixel(xAxis_->Min()), y, XToPixel(xAxis_->Max()), y);
        const QFontMetrics metrics(a.CaptionFont());
        p.setFont(a.CaptionFont());
        p.setPen(colour);
        p.drawText(dimensions_->LeftMargin() + 10, y - 2 - metrics.descent(), m.Caption);
        break;
      }
      case 2: {
        const int r = static_cast<int>(std::trunc(m.X2));
        const int x = XToPixel(m.X1), y = YToPixel(m.Y1);
        p.drawRect(QRect(x - r, y - r, 2 * r, 2 * r));
        p.setPen(colour);
        p.drawText(x - r, y + r + QFontMetrics(p.font()).ascent(), m.Caption);
        break;
      }
      case 3: {
        QPoint first(XToPixel(m.X1), YToPixel(m.Y1)), second(XToPixel(m.X2), YToPixel(m.Y2));
        if (second.x() < first.x()) std::swap(first, second);
        p.drawLine(first, second);
        const int dx = second.x() - first.x(), dy = second.y() - first.y();
        const double angle = dx == 0 ? M_PI / 2 : -std::atan(static_cast<double>(dy) / dx);
        rotatedCaption(m.Caption, angle, first.x(), first.y(), colour);
        break;
      }
      default:
        break;
    }
  }
  if (clip) p.setClipping(false);
}

void TPlotGraph::DrawCross(TTarget& target) {
  const TAppearance& a = *appearance_;
  if (!a.CrossAtZero() || xAxis_->LogScale() || yAxis_->LogScale()) return;
  const bool zeroShown =
      xAxis_->Min() <= 0 && xAxis_->Max() >= 0 && yAxis_->Min() <= 0 && yAxis_->Max() >= 0;
  if (!a.PlotOffGraph() && !zeroShown) return;
  const int c = static_cast<int>(std::lrint(a.Crosslength() * 1.0));
  const int x0 = XToPixel(0), y0 = YToPixel(0);
  QPainter& p = target.P;
  p.setPen(MakePen(a.CrossColor(), psSolid));
  // Flat-capped lines leave out their end point: each arm runs c pixels either side.
  p.drawLine(x0, y0 + c, x0, y0 - c - 1);
  p.drawLine(x0 - c, y0, x0 + c + 1, y0);
}

void TPlotGraph::DrawAxis(TTarget& target, TAxis& axis) {
  QPainter& p = target.P;
  const TAppearance& a = *appearance_;
  const TDimensions& d = *dimensions_;
  const bool horizontal = axis.Kind() == TAxis::TKind::X;
  TAxis& cross = horizontal ? *yAxis_ : *xAxis_;
  const QRect plot = target.PlotArea();

  int position;
  if (cross.ScaleValid()) {
    double at = cross.Min();
    switch (axis.OffsetType()) {
      case ao_Minimum:
        at = cross.Min();
        break;
      case ao_Maximum:
        at = cross.Max();
        break;
      case ao_percentage:
        at = cross.Min() + (cross.Max() - cross.Min()) * axis.Offset() / 100;
        break;
      case ao_absolute:
        at = axis.Offset();
        break;
    }
    position = cross.ToPixel(at);
  } else {
    position = horizontal                       ? target.H - d.BottomMargin()
               : axis.Kind() == TAxis::TKind::Y ? d.LeftMargin()
                                                : target.W - d.RightMargin();
  }
  const QColor marginColour = ToQColor(a.MarginColor());
  const int tick = d.TickLength();

  auto drawTitle = [&](const QString& title, int labelExtent) {
    const QFontMetrics metrics(a.TitleFont());
    const int textWidth = metrics.horizontalAdvance(title);
    const int textHeight = metrics.height();
    if (horizontal) {
      const int x = plot.left() + (plot.width() - textWidth) / 2;
      const int y = axis.Reversed()
                        ? position - (tick + d.XAxisTitleOffset() + textHeight + labelExtent)
                        : position + tick + d.XAxisTitleOffset() + labelExtent;
      WriteText(p, x, y, title, a.TitleFont(), &marginColour);
    } else {
      int left = axis.Reversed()
                     ? position + tick + d.YAxisTitleOffset() + labelExtent
                     : position - tick - d.YAxisTitleOffset() - labelExtent - textHeight;
      left = std::max(left, 0);
      // Rotated to read upward, centred on the plot area's height.
      const int bottom = plot.top() + (plot.height() + textWidth) / 2;
      p.save();
      p.translate(left, bottom);
      p.rotate(-90);
      WriteText(p, 0, 0, title, a.TitleFont(), &marginColour);
      p.restore();
    }
  };

  if (!axis.ScaleValid()) {
    drawTitle(a.ErrorCaption(), 0);
    return;
  }

  // Temporary step for this drawing.
  const double savedStep = axis.StepSize();
  struct TRestore {
    TAxis& Axis;
    double Step;
    ~TRestore() { Axis.SetDrawingStep(Step); }
  } restore{axis, savedStep};
  if (axis.ShowAsTime()) {
    double step = axis.TickInterval();
    while ((axis.Max() - axis.Min()) / step > a.MaxSteps() && axis.DateTickType() < dt_custom) {
      axis.AdvanceDateTickType();
      step = axis.TickInterval();
      axis.DateAutoScale();
      axis.CalcMetrics(target.W, target.H);
    }
    axis.SetDrawingStep(step);
  } else if (axis.LogScale()) {
    axis.RebuildDivisionTable();
  } else if (axis.StepSize() <= 0 || (axis.Max() - axis.Min()) / axis.StepSize() > a.MaxSteps()) {
    axis.SetDrawingStep(axis.GetStep());
  }

  struct TTick {
    double Value;
    bool Labelled;
  };
  std::vector<TTick> ticks;
  {
    bool labelled = true;
    double v = axis.FirstTick(labelled);
    const double limit = axis.TickLimit();
    for (int guard = 0; v < limit && guard < 10000; ++guard) {
      ticks.push_back({v, labelled});
      const double next = axis.NextTick(v, labelled);
      if (!(next > v)) break;
      v = next;
    }
  }
  auto pixelOf = [&](double v) { return axis.ToPixel(v); };

  // Gridlines.
  if (axis.Gridlines() && cross.ScaleValid()) {
    // Dotted pens fill their gaps with the background colour.
    const QRgb colour = ToQColor(a.GridColor()).rgb();
    const QRgb gap = ToQColor(a.BackgroundColor()).rgb();
    p.setPen(MakePen(a.GridColor(), a.GridStyle()));
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(ToQColor(a.BackgroundColor()));
    const int from = cross.ToPixel(cross.Min()), to = cross.ToPixel(cross.Max());
    for (const TTick& t : ticks) {
      if (t.Value < axis.Min() + 0.01 * axis.StepSize()) continue;
      const int at = pixelOf(t.Value);
      const QPoint start = horizontal ? QPoint(at, from) : QPoint(from, at);
      const QPoint end = horizontal ? QPoint(at, to) : QPoint(to, at);
      if (target.Image)
        RasterGridLine(*target.Image, start, end, colour, gap, a.GridStyle());
      else
        p.drawLine(start, end);
    }
    p.setBackgroundMode(Qt::TransparentMode);
  }
  if (!axis.ShowAxis()) return;

  if (a.ShowTicks()) {
    p.setPen(MakePen(a.AxesColor(), psSolid));
    const int direction = axis.Reversed() ? -1 : 1;
    for (const TTick& t : ticks) {
      const int at = pixelOf(t.Value);
      if (horizontal)
        p.drawLine(at, position, at, position + direction * tick);
      else
        p.drawLine(position, at, position - direction * tick, at);
    }
  }

  int labelExtent = 0;
  if (a.ShowGraphLabels()) {
    const QFontMetrics metrics(a.LabelFont());
    for (const TTick& t : ticks) {
      if (!t.Labelled) continue;
      const QString text = axis.LabelText(t.Value);
      const int at = pixelOf(t.Value);
      const int textWidth = metrics.horizontalAdvance(text), textHeight = metrics.height();
      int x, y;
      if (horizontal) {
        x = at - textWidth / 2;
        y = axis.Reversed() ? position - tick - d.XAxisLabelOffset() - textHeight
                            : position + tick + d.XAxisLabelOffset();
        labelExtent = textHeight;
      } else {
        y = at - textHeight / 2;
        x = axis.Reversed() ? position + tick + d.YAxisLabelOffset()
                            : position - tick - d.YAxisLabelOffset() - textWidth;
        labelExtent = textWidth;
      }
      WriteText(p, metrics, x, y, text, a.LabelFont());
    }
  }

  p.setPen(MakePen(a.AxesColor(), psSolid));
  if (horizontal)
    p.drawLine(pixelOf(axis.Min()), position, pixelOf(axis.Max()), position);
  else
    p.drawLine(position, pixelOf(axis.Min()), position, pixelOf(axis.Max()));

  drawTitle(axis.Title(), labelExtent);
}

void TPlotGraph::DrawSeries(TTarget& target, TSeries& s) {
  if (!s.Active() || s.Count() == 0) return;
  TAxis& axis = s.Axis() == yAxis2_.get() ? *yAxis2_ : *yAxis_;
  if (xAxis_->LogScale() || axis.LogScale()) {
    if (s.BoundsDirty()) s.RecalcBounds();
    if ((xAxis_->LogScale() && s.XMin() <= 0) || (axis.LogScale() && s.YMin() <= 0)) {
      if (OnLogError) OnLogError(&s, s.Number());
      return;
    }
  }
  QPainter& p = target.P;
  const TAppearance& a = *appearance_;
  const bool clip = !a.PlotOffGraph();
  if (clip) p.setClipRect(target.PlotArea().adjusted(0, 0, 1, 1));
  const TMapper mapX(*xAxis_, dimensions_->LeftMargin());
  const TMapper mapY(axis, dimensions_->TopMargin());
  const double zero = s.ZeroValue();

  if (s.BoundsMode() != 0) {
    std::vector<double> levels;
    if (s.BoundsMode() == 1) {
      levels = {s.UpperBound(), s.LowerBound()};
    } else {
      const TSeriesStatistics y = s.GetYStatistics();
      for (int k = 1; k <= 3; ++k)
        if (s.BoundsMode() == k + 1 || s.BoundsMode() == 5)
          levels.insert(levels.end(), {y.Mean + k * y.StdDev, y.Mean - k * y.StdDev});
    }
    if (s.BoundsDirty()) s.RecalcBounds();
    p.setPen(MakePen(s.BoundColor(), s.BoundLineMode()));
    for (double level : levels)
      p.drawLine(mapX(s.XMin()), mapY(level), mapX(s.XMax()), mapY(level));
  }

  // The points that matter for lines: without drawing outside the plot, those before the X
  // range but the last one, and those after it but the first one, add nothing visible.
  const double xLow = xAxis_->Min(), xHigh = xAxis_->Max();
  auto lineThrough = [&](auto&& valueOf, const TDataPoint* first, TPenStyle style) {
    const TDataPoint* start = first;
    if (clip)
      while (start && start->Next && start->Next->X < xLow) start = start->Next;
    std::vector<QPoint> points;
    if (!start) return points;
    if (style != psSolid || !reductions_) {  // dashes run along every point
      for (const TDataPoint* q = start; q; q = q->Next) {
        points.emplace_back(mapX(q->X), mapY(valueOf(q) - zero));
        if (clip && q->X > xHigh) break;
      }
      return points;
    }
    // A solid 1-pixel line: within one pixel column only the first, lowest, highest and last
    // points matter. The column changes only where X crosses the next column's start, and the
    // extremes are found on the values themselves (the mapping is monotonic): only the kept
    // points are mapped.
    auto push = [&](QPoint p) {
      if (points.empty() || points.back() != p) points.push_back(p);
    };
    int column = 0;
    double end = 0, firstV = 0, lowV = 0, highV = 0, lastV = 0;
    bool lowBeforeHigh = true;
    auto open = [&](const TDataPoint* q) {
      column = mapX(q->X);
      end = mapX.ColumnEnd(column);
      firstV = lowV = highV = lastV = valueOf(q) - zero;
      lowBeforeHigh = true;
    };
    auto flush = [&]() {
      push(QPoint(column, mapY(firstV)));
      const QPoint low(column, mapY(lowV)), high(column, mapY(highV));
      push(lowBeforeHigh ? low : high);
      push(lowBeforeHigh ? high : low);
      push(QPoint(column, mapY(lastV)));
    };
    open(start);
    for (const TDataPoint* q = start->Next; q; q = q->Next) {
      if (q->X >= end) {
        const int c = mapX(q->X);
        if (c != column) {
          flush();
          open(q);
          if (clip && q->X > xHigh) break;
          continue;
        }
      }
      const double v = valueOf(q) - zero;
      if (v < lowV) {
        lowV = v;
        lowBeforeHigh = false;
      } else if (v > highV) {
        highV = v;
        lowBeforeHigh = true;
      }
      lastV = v;
      if (clip && q->X > xHigh) break;
    }
    flush();
    return points;
  };

  // Solid lines on an image are written pixel by pixel; the painter draws the others.
  const QRect lineClip = clip ? target.PlotArea() : QRect(0, 0, target.W, target.H);
  auto drawLine = [&](const std::vector<QPoint>& points, TColor colour, TPenStyle style) {
    if (target.Image && style == psSolid) {
      RasterPolyline(*target.Image, points, ToQColor(colour).rgb(), lineClip);
    } else {
      p.setPen(MakePen(colour, style));
      DrawPolyline(p, points);
    }
  };
  if (s.RegressionType() != 0 && s.Count() >= 2) {
    if (s.RegressionDirty()) s.ComputeRegression();
    const bool sampled = s.RegressionType() == 4 || s.RegressionType() == 5;
    const auto fitted = [](const TDataPoint* q) { return q->Fitted; };
    drawLine(
        lineThrough(fitted, sampled ? s.CurvePoints() : s.FirstPoint(), s.RegressionLineStyle()),
        s.RegressionLineColor(), s.RegressionLineStyle());
  }
  if (s.ShowLine()) {
    const auto y = [](const TDataPoint* q) { return q->Y; };
    drawLine(lineThrough(y, s.FirstPoint(), s.LineStyle()), s.LineColor(), s.LineStyle());
  }
  if (clip) p.setClipping(false);
  if (s.ShowPoints()) DrawPoints(target, s, axis);
}

void TPlotGraph::DrawPoints(TTarget& target, TSeries& s, TAxis& axis) {
  QPainter& p = target.P;
  const TAppearance& a = *appearance_;
  const int r = static_cast<int>(std::lrint((s.PointSize() / 2) * 1.0));
  const QColor pen = ToQColor(s.PointColor());
  const QColor brush = s.FillPoints() ? pen : ToQColor(ControlColor());
  const TMapper mapX(*xAxis_, dimensions_->LeftMargin());
  const TMapper mapY(axis, dimensions_->TopMargin());
  const double zero = s.ZeroValue();
  const bool offGraph = a.PlotOffGraph();
  const double xLow = xAxis_->Min(), xHigh = xAxis_->Max();
  const double yLow = axis.Min(), yHigh = axis.Max();

  if (s.PointShape() == pt_Steps) {
    p.setPen(QPen(pen, std::max(r, 1), Qt::SolidLine, Qt::FlatCap));
    const TDataPoint* q = s.FirstPoint();
    for (; q && q->Next; q = q->Next) {
      if (!offGraph && q->Next->X >= xHigh) break;
      const int y = mapY(q->Y - zero);
      p.drawLine(mapX(q->X), y, mapX(q->Next->X), y);
    }
    if (q && q->X < xHigh) {
      const int y = mapY(q->Y - zero);
      p.drawLine(mapX(q->X), y, mapX(xHigh), y);
    }
    return;
  }

  const TDataPoint* q = s.FirstPoint();
  if (!offGraph)
    while (q && q->X < xLow) q = q->Next;
  auto visible = [&](const TDataPoint* point) {
    if (offGraph) return true;
    const double y = point->Y - zero;
    return y >= yLow && y <= yHigh;
  };

  if (!target.Image) {  // a printer: the painter draws each symbol
    p.setPen(QPen(pen, 1));
    p.setBrush(brush);
    for (; q; q = q->Next) {
      if (!offGraph && q->X > xHigh) break;
      if (visible(q)) DrawSymbol(p, s.PointShape(), mapX(q->X), mapY(q->Y - zero), r);
    }
    p.setBrush(Qt::NoBrush);
    return;
  }

  // On an image each symbol is drawn once and copied: the same pixels the painter would set.
  QImage& image = *target.Image;
  const TStamp stamp = MakeStamp(s.PointShape(), r, pen, brush);
  const int w = image.width(), h = image.height();
  const bool filled = s.FillPoints() || s.PointShape() == pt_Cross;
  if (filled) symbolCells_.assign((static_cast<std::size_t>(w) * h + 63) / 64, 0);
  int previousX = INT32_MIN, previousY = INT32_MIN;
  // X ascends: its pixel is mapped again only where X reaches the next pixel column.
  int x = 0;
  double columnEnd = -std::numeric_limits<double>::infinity();
  for (; q; q = q->Next) {
    if (!offGraph && q->X > xHigh) break;
    if (!visible(q)) continue;
    if (q->X >= columnEnd) {
      const int column = mapX(q->X);
      if (column != x || columnEnd == -std::numeric_limits<double>::infinity())
        columnEnd = mapX.ColumnEnd(column);
      x = column;
    }
    const int y = mapY(q->Y - zero);
    if (reductions_ && filled) {
      // A symbol of this series already stands on this very pixel: nothing would change.
      if (x >= 0 && y >= 0 && x < w && y < h) {
        const std::size_t cell = static_cast<std::size_t>(y) * w + x;
        std::uint64_t& word = symbolCells_[cell / 64];
        const std::uint64_t bit = std::uint64_t{1} << (cell % 64);
        if (word & bit) continue;
        word |= bit;
      }
    } else if (reductions_ && x == previousX && y == previousY) {
      continue;  // the previous symbol, drawn again on itself
    }
    previousX = x;
    previousY = y;
    PutStamp(image, stamp, x, y);
  }
}

void TPlotGraph::DrawLegend(TTarget& target) {
  std::vector<TSeries*> listed;
  for (const auto& s : series_)
    if (s->ShowInLegend() != 0) listed.push_back(s.get());
  if (listed.empty()) return;
  QPainter& p = target.P;
  const TLegend& l = *legend_;
  const QColor fill = ToQColor(l.color());
  p.setPen(l.borderStyle() == bsSingle ? QColor(Qt::black) : fill);
  p.setBrush(fill);
  p.drawRect(QRect(l.left(), l.top(), l.width() - 1, l.height() - 1));
  p.setBrush(Qt::NoBrush);
  const int n = static_cast<int>(listed.size());
  const int space = l.SymbolSpace();
  const QFontMetrics metrics(l.font());
  const int th = metrics.height();
  const int stepX = l.Layout() == lsAcross ? (l.width() - 2 * l.XMargin()) / n : 0;
  const int stepY = l.Layout() == lsDown ? (l.height() - 2 * l.YMargin()) / n : 0;
  for (int k = 0; k < n; ++k) {
    const TSeries& s = *listed[k];
    const int x = l.left() + l.XMargin() + k * stepX;
    const int y = l.top() + l.YMargin() + k * stepY;
    WriteText(p, x + space + 2, y, s.SeriesName(), l.font());
    const int yc = y + th / 2;
    if ((s.ShowInLegend() == 3 || s.ShowInLegend() == 4) && s.ShowLine()) {
      p.setPen(MakePen(s.LineColor(), s.LineStyle()));
      p.drawLine(x, yc, x + space, yc);
    }
    if ((s.ShowInLegend() == 2 || s.ShowInLegend() == 4) && s.ShowPoints() &&
        s.PointShape() != pt_Steps) {
      const QColor colour = ToQColor(s.PointColor());
      p.setPen(QPen(colour, 1));
      p.setBrush(colour);
      DrawSymbol(p, s.PointShape(), x + space / 2, yc, s.PointSize() / 2);
      p.setBrush(Qt::NoBrush);
    }
  }
}

}  // namespace halvora

namespace halvora {

namespace {

// Inverts every other run of three pixels along the closed outline of `r`, its corners once each.
void XorDottedRectangle(QImage& image, const QRect& r) {
  const QPoint corners[] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(),
                            r.topLeft()};
  auto* bits = reinterpret_cast<QRgb*>(image.bits());
  const qsizetype stride = image.bytesPerLine() / 4;
  int index = 0;
  for (int k = 0; k < 4; ++k) {
    QPoint p = corners[k];
    const QPoint end = corners[k + 1];
    const int dx = end.x() > p.x() ? 1 : end.x() < p.x() ? -1 : 0;
    const int dy = end.y() > p.y() ? 1 : end.y() < p.y() ? -1 : 0;
    if (dx == 0 && dy == 0) continue;
    for (; p != end; p += QPoint(dx, dy), ++index)
      if ((index / 3) % 2 == 0 && image.rect().contains(p))
        bits[p.y() * stride + p.x()] ^= 0x00FFFFFFu;
  }
}

}  // namespace

void TPlotGraph::ToggleFeedback() {
  if (feedback_.isNull() || backing_.isNull()) return;
  XorDottedRectangle(backing_, feedback_);
  update();
}

void TPlotGraph::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    const Qt::KeyboardModifiers keys = event->modifiers();
    if (keys & Qt::ControlModifier) {
      if (OnWantDesigner) OnWantDesigner(this);
    } else if (keys & Qt::ShiftModifier) {
      if (legend_->visible() && std::abs(at.x() - (legend_->left() + 3)) < 3 &&
          std::abs(at.y() - (legend_->top() + 3)) < 3) {
        legendDragging_ = true;
        legendSize_ = QSize(legend_->width(), legend_->height());
      } else {
        zooming_ = true;
        zoomStart_ = at;
        setCursor(Qt::CrossCursor);
        if (!scaleSaved_) {
          TAxis* axes[] = {xAxis_.get(), yAxis_.get(), yAxis2_.get()};
          for (int i = 0; i < 3; ++i)
            saved_[i] = {axes[i]->AutoSizing(), axes[i]->Min(), axes[i]->Max()};
          scaleSaved_ = true;
        }
      }
      feedback_ = QRect();
    } else if (dragAllowed_) {
      const TDimensions& d = *dimensions_;
      if (width() - at.x() < d.RightMargin() && height() - at.y() < d.BottomMargin()) {
        setCursor(Qt::SizeFDiagCursor);
        frameDrag_ = TFrameDrag::Resize;
      } else if (at.x() < d.LeftMargin() && at.y() < d.TopMargin()) {
        setCursor(Qt::SizeAllCursor);
        frameDrag_ = TFrameDrag::Move;
      }
      frameDragStart_ = event->globalPosition().toPoint();
      frameStartGeometry_ = geometry();
    }
  }
  if (OnMouseDown) OnMouseDown(this, event);
  QWidget::mousePressEvent(event);
}

void TPlotGraph::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (legendDragging_ || zooming_) {
    ToggleFeedback();
    feedback_ = legendDragging_ ? QRect(at, legendSize_) : QRect(zoomStart_, at).normalized();
    ToggleFeedback();
  } else if (frameDrag_ != TFrameDrag::None) {
    // The control follows the mouse, as a window moved or resized by its frame would.
    const QPoint moved = event->globalPosition().toPoint() - frameDragStart_;
    if (frameDrag_ == TFrameDrag::Move) {
      move(frameStartGeometry_.topLeft() + moved);
    } else {
      resize(std::max(frameStartGeometry_.width() + moved.x(), 20),
             std::max(frameStartGeometry_.height() + moved.y(), 20));
    }
  }
  if (OnMouseMove) OnMouseMove(this, event);
  QWidget::mouseMoveEvent(event);
}

void TPlotGraph::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (legendDragging_ || zooming_) {
    ToggleFeedback();
    feedback_ = QRect();
  }
  if (legendDragging_) {
    legendDragging_ = false;
    legend_->Setleft(at.x());
    legend_->Settop(at.y());
  } else if (zooming_) {
    zooming_ = false;
    unsetCursor();
    FinishZoom(at);
  }
  if (frameDrag_ != TFrameDrag::None) {
    frameDrag_ = TFrameDrag::None;
    unsetCursor();
  }
  if (OnMouseUp) OnMouseUp(this, event);
  QWidget::mouseReleaseEvent(event);
}

void TPlotGraph::FinishZoom(QPoint at) {
  TAxis* axes[] = {xAxis_.get(), yAxis_.get(), yAxis2_.get()};
  if (std::abs(at.x() - zoomStart_.x()) < 5 || std::abs(at.y() - zoomStart_.y()) < 5) {
    // A short Shift-click: the scales from before the first zoom come back.
    scaleSaved_ = false;
    plotting_ = false;
    for (int i = 0; i < 3; ++i) {
      if (!saved_[i].AutoSizing) {
        axes[i]->SetMin(saved_[i].Min);
        axes[i]->SetMax(saved_[i].Max);
      }
      axes[i]->SetAutoSizing(saved_[i].AutoSizing);
    }
  } else {
    const QRect r = QRect(zoomStart_, at).normalized();
    const double ranges[3][2] = {{PixelToX(r.left()), PixelToX(r.right())},
                                 {PixelToY(r.bottom()), PixelToY(r.top())},
                                 {PixelToY2(r.bottom()), PixelToY2(r.top())}};
    plotting_ = false;
    for (int i = 0; i < 3; ++i) {
      double low = ranges[i][0], high = ranges[i][1];
      // Never narrower than a thousandth of the range from before the first zoom.
      const double least = (saved_[i].Max - saved_[i].Min) / 1000;
      if (high - low < least) {
        if (low < high)
          high = low + least;
        else
          low = high + least;
      }
      axes[i]->SetMin(low);
      axes[i]->SetMax(high);
    }
  }
  SetPlotting(true);
}

}  // namespace halvora
