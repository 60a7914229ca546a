/*
 * Paints the simulation's surfaces into QImages: boxes of atoms placed at random, the isotope
 * legend, the axes with their labels, and, at each time step, the graph's point and marker or
 * isochron line and the atoms recoloured. Markers and lines are drawn with XOR and erased by
 * drawing them again, so the Drawn fields of the state must match what the image holds. The axis
 * routines reset MarkerGaps, the text areas the marker skips. The per-step functions return the
 * region they changed. DrawBoxes records where each parent atom lies, and RecolourAtoms repaints
 * index ranges of those positions between the remembered levels and the step's levels.
 */
#include "app/simulation_drawing.h"

#include <QFontMetrics>
#include <algorithm>
#include <chrono>
#include <vector>

#include "app/pixels.h"

namespace halvora {

// Seeds from the clock, truncated to the engine's seed type, so each call places atoms
// differently.
void TRandom::Randomize() {
  engine_.seed(static_cast<std::mt19937::result_type>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

// Returns a uniform value in 0..n−1, or 0 when n ≤ 0; a box 5 pixels wide or less keeps its atoms
// on its left or top edge.
int TRandom::Next(int n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(engine_);
}

// Reseeds every time. Outlines are drawn before atoms, so atoms cover the lines. The kinds are
// drawn in order (parent, second parent, reference, second daughter, daughter), so a later atom
// covers an earlier one at the same spot.
void DrawBoxes(QImage& atoms, const TSimulation& m, TSurfaceLayout& l, TRandom& random) {
  random.Randomize();
  // Clamped to 0..kMaxBoxes because the result indexes the box and atom arrays.
  const int boxes = std::clamp(l.BoxesDrawn, 0, kMaxBoxes);
  for (int i = 0; i < boxes; ++i) {
    const int left = l.BoxLeft[i], top = l.BoxTop[i];
    const int right = left + l.BoxWidth[i], bottom = top + l.BoxHeight[i];
    DrawLine(atoms, {left, top}, {right, top}, colors::Black);
    DrawLine(atoms, {right, top}, {right, bottom}, colors::Black);
    DrawLine(atoms, {right, bottom}, {left, bottom}, colors::Black);
    DrawLine(atoms, {left, bottom}, {left, top}, colors::Black);
  }
  for (int i = 0; i < boxes; ++i) {
    auto place = [&](int count, TColor color, std::array<std::int32_t, kMaxAtoms>* xs,
                     std::array<std::int32_t, kMaxAtoms>* ys) {
      // Keeps k within the kMaxAtoms-long position arrays.
      count = std::clamp(count, 0, kMaxAtoms);
      for (int k = 0; k < count; ++k) {
        // The 5 subtracted leaves room for the 5-pixel atom square that the changed regions
        // assume.
        const int x = l.BoxLeft[i] + random.Next(l.BoxWidth[i] - 5);
        const int y = l.BoxTop[i] + random.Next(l.BoxHeight[i] - 5);
        if (xs) {
          (*xs)[k] = x;
          (*ys)[k] = y;
        }
        DrawAtom(atoms, x, y, color);
      }
    };
    // Only the parent positions are recorded, because only parent atoms are recoloured later.
    place(m.InitialParent[i], m.ParentColor, &l.AtomX[i], &l.AtomY[i]);
    if (!m.Parent2Name.isEmpty())
      place(m.InitialParent2[i], m.Parent2Color, &l.Atom2X[i], &l.Atom2Y[i]);
    if (!m.ReferenceName.isEmpty())
      place(m.InitialReference[i], m.ReferenceColor, nullptr, nullptr);
    if (!m.Daughter2Name.isEmpty())
      place(m.InitialDaughter2[i], m.Daughter2Color, nullptr, nullptr);
    place(m.InitialDaughter[i], m.DaughterColor, nullptr, nullptr);
  }
}

void DrawIsotopeLegend(QImage& legend, const TSimulationState& s, QColor background) {
  const int l = s.Layout.AxisLeft;
  // Each name is written 10 pixels right of its dot and 6 pixels above it. Parents go in the left
  // column, daughters 65 pixels further, and the reference between the two rows.
  auto item = [&](const QString& name, int textX, int textY, int dotX, int dotY, TColor color) {
    TextOut(legend, textX, textY, name, background);
    DrawAtom(legend, dotX, dotY, color);
  };
  item(s.Model.ParentName, l + 10, 14, l, 20, s.Model.ParentColor);
  item(s.Model.DaughterName, l + 75, 14, l + 65, 20, s.Model.DaughterColor);
  if (!s.Model.Parent2Name.isEmpty())
    item(s.Model.Parent2Name, l + 10, 34, l, 40, s.Model.Parent2Color);
  if (!s.Model.Daughter2Name.isEmpty())
    item(s.Model.Daughter2Name, l + 75, 34, l + 65, 40, s.Model.Daughter2Color);
  if (!s.Model.ReferenceName.isEmpty())
    item(s.Model.ReferenceName, l + 160, 24, l + 150, 30, s.Model.ReferenceColor);
}

namespace {

// Writes a text the time marker may cross, and records where it lies.
void WriteUnderMarker(QImage& graph, TSimulationState& s, int x, int y, const QString& text,
                      QColor background) {
  TextOut(graph, x, y, text, background);
  if (text.isEmpty()) return;
  const QFontMetrics metrics(SurfaceFont());
  // The recorded rectangle is what XorMarker later skips. An empty text records nothing.
  s.Layout.MarkerGaps.emplace_back(x, y, metrics.horizontalAdvance(text), metrics.height());
}

void WriteTitlesAndValue(QImage& graph, TSimulationState& s, QColor background) {
  // Both axis routines start here, so any legend that records gaps must be drawn after the axes or
  // its gaps are lost.
  s.Layout.MarkerGaps.clear();
  // The X title ends inside the surface, however long it is.
  const int titleWidth = QFontMetrics(SurfaceFont()).horizontalAdvance(s.Model.XTitle);
  // For example, with a 400-pixel surface, a 150-pixel title and XTitleX 300, the title starts at
  // min(300, 248) = 248.
  WriteUnderMarker(graph, s, std::min(s.Layout.XTitleX, graph.width() - 2 - titleWidth),
                   s.Layout.XTitleY, s.Model.XTitle, background);
  TextOut(graph, s.Layout.YTitleX, s.Layout.YTitleY, s.Model.YTitle, background);
  TextOut(graph, s.Layout.ValueTextX, s.Layout.ValueTextY, s.Model.ValueText, background);
}

}  // namespace

void DrawRandomDecayLegend(QImage& graph, TSimulationState& s, QColor background) {
  const QFontMetrics metrics(SurfaceFont());
  const QString law = QStringLiteral("N/No de la loi"), counted = QStringLiteral("N/No compté");
  const int width = std::max(metrics.horizontalAdvance(law), metrics.horizontalAdvance(counted));
  // The longer line ends 12 pixels inside the axis's right end, 4 pixels below its top.
  const int x = s.Layout.AxisLeft + s.Layout.AxisWidth - width - 12, y = s.Layout.AxisTop + 4;
  const std::pair<const QString*, TColor> lines[] = {{&law, s.Model.ParentColor},
                                                      {&counted, kCountedColor}};
  for (int i = 0; i < 2; ++i) {
    const int top = y + i * metrics.height();
    DrawBlob(graph, x - 6, top + metrics.height() / 2, lines[i].second);
    WriteUnderMarker(graph, s, x, top, *lines[i].first, background);
    // Widens the gap just recorded to include the blob, so the marker leaves the blob whole too.
    s.Layout.MarkerGaps.back().setLeft(x - 8);
  }
}

void DrawDecayLawAxes(QImage& graph, TSimulationState& s, QColor background) {
  const int l = s.Layout.AxisLeft, t = s.Layout.AxisTop, w = s.Layout.AxisWidth,
            h = s.Layout.AxisHeight;
  WriteTitlesAndValue(graph, s, background);
  DrawLine(graph, {l, t - 5}, {l, t + h}, colors::Black);
  DrawLine(graph, {l, t + h}, {l + w, t + h}, colors::Black);

  // The height is measured down from the top, where N/No = 1: half lies at h/2, a quarter at 3h/4
  // and an eighth at 7h/8.
  const int half = t + RoundHalfEven(h / 2.0L);
  const int quarter = t + RoundHalfEven(3 * h / 4.0L);
  const int eighth = t + RoundHalfEven(7 * h / 8.0L);
  for (int y : {t, half, quarter, eighth}) DrawLine(graph, {l, y}, {l - 4, y}, colors::Black);
  TextOut(graph, l - 15, t - 8, QStringLiteral("1"), background);
  TextOut(graph, l - 25, half - 8, QStringLiteral("1/2"), background);
  TextOut(graph, l - 25, quarter - 8, QStringLiteral("1/4"), background);
  // The eighth is named too where its line stands clear of the quarter's label.
  if (eighth - quarter >= 14) TextOut(graph, l - 25, eighth - 8, QStringLiteral("1/8"), background);
  for (int y : {half, quarter, eighth})
    DrawLine(graph, {l, y}, {l + w, y}, colors::Black, TLineStyle::Dotted);
}

// At most four divisions are drawn each way. With h = 200 and four divisions, the Y ticks fall at
// t+150, t+100, t+50 and t, labelled 1 to 4.
void DrawAxes(QImage& graph, TSimulationState& s, int yDivisions, int xDivisions,
              QColor background) {
  const int l = s.Layout.AxisLeft, t = s.Layout.AxisTop, w = s.Layout.AxisWidth,
            h = s.Layout.AxisHeight;
  WriteTitlesAndValue(graph, s, background);
  DrawLine(graph, {l, t - 5}, {l, t + h}, colors::Black);
  // The origin's two short ticks are drawn only when there is a label for them.
  if (!s.Model.YLabels[0].isEmpty()) {
    DrawLine(graph, {l, t + h}, {l, t + h + 4}, colors::Black);
    DrawLine(graph, {l - 4, t + h}, {l, t + h}, colors::Black);
  }
  DrawLine(graph, {l, t + h}, {l + w, t + h}, colors::Black);
  // A label ends at least 6 pixels left of the axis, whatever its width: its background must
  // not cover the axis or its ticks.
  const QFontMetrics metrics(SurfaceFont());
  auto yLabelX = [&](const QString& label) {
    // For example, a 20-pixel label goes at l−30, and a 40-pixel label at l−46.
    return std::min(l - 30, l - 6 - metrics.horizontalAdvance(label));
  };
  TextOut(graph, yLabelX(s.Model.YLabels[0]), t + h - 8, s.Model.YLabels[0], background);
  WriteUnderMarker(graph, s, l - 3, t + h + 10, s.Model.XLabels[0], background);

  std::array<int, 5> ys{}, xs{};
  for (int i = 1; i <= yDivisions && i < 5; ++i) {
    ys[i] = RoundHalfEven((1 - static_cast<long double>(i) / yDivisions) * h) + t;
    DrawLine(graph, {l, ys[i]}, {l - 4, ys[i]}, colors::Black);
    TextOut(graph, yLabelX(s.Model.YLabels[i]), ys[i] - 8, s.Model.YLabels[i], background);
  }
  for (int j = 1; j <= xDivisions && j < 5; ++j) {
    xs[j] = RoundHalfEven(static_cast<long double>(w) * j / xDivisions) + l;
    DrawLine(graph, {xs[j], t + h}, {xs[j], t + h + 4}, colors::Black);
    WriteUnderMarker(graph, s, xs[j] - 7, t + h + 10, s.Model.XLabels[j], background);
  }
  for (int i = 1; i <= yDivisions && i < 5; ++i)
    DrawLine(graph, {l, ys[i]}, {l + w, ys[i]}, colors::Black, TLineStyle::Dotted);
  // The last vertical grid line is left to the dotted line at the right end, which stops 15 pixels
  // above the foot.
  for (int j = 1; j < xDivisions && j < 5; ++j)
    DrawLine(graph, {xs[j], t + h}, {xs[j], t}, colors::Black, TLineStyle::Dotted);
  DrawLine(graph, {l + w, t + h - 15}, {l + w, t}, colors::Black, TLineStyle::Dotted);
}

namespace {

// Inverts the marker's column x from top down to bottom (excluded), leaving out the rows of the
// texts it would cross; drawn again, it restores the picture. At time 0 the vertical axis is the
// marker: its line is left whole.
void XorMarker(QImage& graph, const TSimulationState& s, int x, int top, int bottom) {
  if (x == s.Layout.AxisLeft) return;
  std::vector<std::pair<int, int>> gaps;
  // Gap bounds are half-open: a text's bottom row is skipped, and the line resumes one row below
  // it.
  for (const QRect& text : s.Layout.MarkerGaps)
    if (x >= text.left() && x <= text.right()) gaps.emplace_back(text.top(), text.bottom() + 1);
  std::sort(gaps.begin(), gaps.end());
  for (const auto& [gapTop, gapBottom] : gaps) {
    // Sorted by top, each gap cuts the column, and top jumps past it. Overlapping gaps only ever
    // move top down.
    if (gapTop > top && top < bottom) XorLine(graph, {x, top}, {x, std::min(gapTop, bottom)});
    top = std::max(top, gapBottom);
  }
  if (top < bottom) XorLine(graph, {x, top}, {x, bottom});
}

}  // namespace

QRegion DrawStepOnGraph(QImage& graph, TSimulationState& s, const TPlacedStep& step,
                        int markerBottom, QColor background) {
  // The whole area of the value it replaces: blanks of a proportional font are narrower than the
  // digits they were meant to cover.
  const QFontMetrics metrics(SurfaceFont());
  QRegion changed(s.Layout.ValueTextX, s.Layout.ValueTextY,
                  std::max(metrics.horizontalAdvance(s.Model.ValueText),
                           metrics.horizontalAdvance(step.ValueText)),
                  metrics.height());
  // The old text must still be in Model.ValueText so it can be erased before being replaced.
  EraseText(graph, s.Layout.ValueTextX, s.Layout.ValueTextY, s.Model.ValueText, background);
  s.Model.ValueText = step.ValueText;
  TextOut(graph, s.Layout.ValueTextX, s.Layout.ValueTextY, s.Model.ValueText, background);
  // The height is clamped at 0 for a marker that starts below markerBottom.
  auto column = [&](int x, int top) { return QRect(x, top, 1, std::max(0, markerBottom - top)); };

  if (s.Model.SimulationMode <= smUraniumNucleosynthesis) {
    const int x = step.CurveX, y = step.CurveY;
    // The previous marker goes before the new point is drawn: erased after it, it would invert
    // the part of the point it crosses.
    if (s.Drawn.CursorDrawn > 0) {
      XorMarker(graph, s, s.Drawn.PrevX, s.Drawn.PrevY, markerBottom);
      changed += column(s.Drawn.PrevX, s.Drawn.PrevY);
    } else {
      // On the first step there is no marker to erase; the flag makes the next step erase this
      // one.
      s.Drawn.CursorDrawn = 1;
    }
    DrawBlob(graph, x, y, s.Model.ParentColor);
    if (step.CountedY) {
      DrawBlob(graph, x, *step.CountedY, kCountedColor);
      changed += QRect(x - 1, *step.CountedY - 1, 3, 3);
    }
    // The marker starts 4 pixels below the point so that it does not invert the 3×3 blob.
    XorMarker(graph, s, x, y + 4, markerBottom);
    changed += QRect(x - 1, y - 1, 3, 3);
    changed += column(x, y + 4);
    s.Drawn.PrevX = x;
    // The marker's top is stored, not the point, so the erasing call inverts exactly the same
    // column.
    s.Drawn.PrevY = y + 4;
    return changed;
  }

  // The previous line goes before the new points are drawn: the line passes through the
  // samples, so erasing it after them would invert the dots it crosses and spoil their trails.
  auto line = [](QPoint a, QPoint b) { return QRect(a, b).normalized().adjusted(-1, -1, 1, 1); };
  if (s.Drawn.CursorDrawn > 0) {
    XorLine(graph, {s.Drawn.PrevX, s.Drawn.PrevY}, {s.Drawn.LineStartX, s.Drawn.LineStartY});
    changed += line({s.Drawn.PrevX, s.Drawn.PrevY}, {s.Drawn.LineStartX, s.Drawn.LineStartY});
  } else {
    s.Drawn.CursorDrawn = 1;
  }
  for (const QPoint& p : step.SamplePixel) {
    DrawBlob(graph, p.x(), p.y(), s.Model.ParentColor);
    changed += QRect(p.x() - 1, p.y() - 1, 3, 3);
  }
  const TColor startColor =
      s.Model.SimulationMode == smRubidiumStrontium ? colors::Lime : s.Model.ParentColor;
  DrawBlob(graph, step.StartPixel.x(), step.StartPixel.y(), startColor);
  changed += QRect(step.StartPixel.x() - 1, step.StartPixel.y() - 1, 3, 3);
  // The line runs from the starting point through sample A (Rb-Sr) or through the second
  // sample (lead), whose slope is the one the value line shows.
  const QPoint through = step.SamplePixel[s.Model.SimulationMode == smRubidiumStrontium ? 0 : 1];
  // Both ends are kept so the next step can XOR the same segment again, which restores the
  // picture.
  s.Drawn.LineStartX = step.StartPixel.x();
  s.Drawn.LineStartY = step.StartPixel.y();
  s.Drawn.PrevX = through.x();
  s.Drawn.PrevY = through.y();
  XorLine(graph, step.StartPixel, through);
  changed += line(step.StartPixel, through);
  return changed;
}

namespace {

// The atoms recoloured by a step: a few are shown one by one, many at once by the rectangle
// around them (a region of hundreds of small rectangles costs more to build than to show).
class TChangedAtoms {
 public:
  // Keeps the first 16 squares and the bounds of all of them. With 17 atoms or more, Region
  // returns the single bounding rectangle.
  void Add(int x, int y) {
    const QRect atom(x, y, 5, 5);
    if (rects_.size() < kFew) rects_.push_back(atom);
    bounds_ |= atom;
    ++count_;
  }
  QRegion Region() const {
    if (count_ > kFew) return QRegion(bounds_);
    QRegion region;
    for (const QRect& atom : rects_) region += atom;
    return region;
  }

 private:
  static constexpr std::size_t kFew = 16;
  std::vector<QRect> rects_;
  QRect bounds_;
  std::size_t count_ = 0;
};

// Does nothing when from ≥ to, which lets callers pass a pair of levels in both orders and have
// only one direction draw.
void DrawAtomRange(QImage& atoms, const std::array<std::int32_t, kMaxAtoms>& xs,
                   const std::array<std::int32_t, kMaxAtoms>& ys, int from, int to, TColor color,
                   TChangedAtoms& changed) {
  from = std::max(from, 0);
  to = std::min(to, kMaxAtoms);
  for (int k = from; k < to; ++k) {
    DrawAtom(atoms, xs[k], ys[k], color);
    changed.Add(xs[k], ys[k]);
  }
}

}  // namespace

// Parent atoms are indices 0..left−1. If the level falls from 10 to 7, indices 7 to 9 take the
// daughter colour; if it rises back, they return to the parent colour. With two daughters, argon
// grows from index 0 and calcium from the end, so ArgonLevel 10 → Argon 14 turns indices 10 to 13
// to argon.
QRegion RecolourAtoms(QImage& atoms, const TSimulation& m, const TSurfaceLayout& l,
                      TSurfaceMemory& d, const TTimeStep& step) {
  TChangedAtoms changed;
  if (m.TwoDaughters) {
    const auto &xs = l.AtomX[0], &ys = l.AtomY[0];
    DrawAtomRange(atoms, xs, ys, d.ArgonLevel, step.Argon, m.DaughterColor, changed);
    DrawAtomRange(atoms, xs, ys, step.CalciumLevel, d.CalciumLevel, m.Daughter2Color, changed);
    DrawAtomRange(atoms, xs, ys, step.Argon, d.ArgonLevel, m.ParentColor, changed);
    DrawAtomRange(atoms, xs, ys, d.CalciumLevel, step.CalciumLevel, m.ParentColor, changed);
    d.ArgonLevel = step.Argon;
    d.CalciumLevel = step.CalciumLevel;
    return changed.Region();
  }
  // At most three boxes are recoloured here.
  const int boxes = std::clamp(m.BoxCount, 0, 3);
  for (int i = 0; i < boxes; ++i) {
    DrawAtomRange(atoms, l.AtomX[i], l.AtomY[i], d.ShownParent[i], step.Left1[i], m.ParentColor,
                  changed);
    DrawAtomRange(atoms, l.AtomX[i], l.AtomY[i], step.Left1[i], d.ShownParent[i], m.DaughterColor,
                  changed);
    // The stored level is capped at the initial count.
    d.ShownParent[i] = std::min(step.Left1[i], m.InitialParent[i]);
    if (!m.Parent2Name.isEmpty()) {
      DrawAtomRange(atoms, l.Atom2X[i], l.Atom2Y[i], d.ShownParent2[i], step.Left2[i],
                    m.Parent2Color, changed);
      DrawAtomRange(atoms, l.Atom2X[i], l.Atom2Y[i], step.Left2[i], d.ShownParent2[i],
                    m.Daughter2Color, changed);
      d.ShownParent2[i] = std::min(step.Left2[i], m.InitialParent2[i]);
    }
  }
  return changed.Region();
}

}  // namespace halvora
