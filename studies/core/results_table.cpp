/*
 * The age arithmetic and print layout behind the results table: Rb-Sr ages from a slope, and the
 * radiogenic 207Pb/206Pb ratio tabulated by whole Ma and inverted by interpolation or bisection.
 * PrintLayout turns screen pixels into printer dots, PrintTablePages splits the data rows into
 * pages with RowsPerPage, and PrintTablePage paints one page's heading, rows and rules.
 */
#include "studies/core/results_table.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace halvora {

namespace {

using namespace constants;
// Beyond this age e^(λ235 t) leaves the doubles.
constexpr double kOldestAge = 700000;

// A length on screen in printer dots, rounded half to even.
int Dots(double pixels) {
  return int(std::lrint(2 * pixels));
}

}  // namespace

double RbSrAge(double slope) {
  // log1p keeps precision for small slopes; e.g. slope 0.01 gives ln 1.01 ≈ 0.00995, divided by
  // the yearly constant and then by years per Ma.
  return std::log1p(slope) / kRb87PerYear / kYearsPerMa;
}

double RadiogenicLeadRatio(double ageMa) {
  const double t = ageMa * kYearsPerMa;
  // expm1 avoids cancellation at small ages; at 0 this gives 0/0, which is why entry 0 stores the
  // limit instead.
  return (std::expm1(kU235PerYear * t) / kU238PerU235) / std::expm1(kU238PerYear * t);
}

TPbSlopeTable::TPbSlopeTable() {
  entries_[0] = kAtZero;
  for (int t = 1; t <= kLastAge; ++t) entries_[t] = RadiogenicLeadRatio(t);
}

TPbSlopeTable::TSolution TPbSlopeTable::Solve(double slope) const {
  if (!(slope >= entries_[0])) return {};  // NaN too
  if (slope < entries_[kLastAge]) {
    // The table rises with age, so the first entry above the slope bounds it; entries_[kLastAge] >
    // slope ends the search. E.g. a slope a quarter of the way from entry 99 to entry 100 gives
    // 99.25, with Below 99.
    int i = 1;
    while (!(entries_[i] > slope)) ++i;
    return {(slope - entries_[i - 1]) / (entries_[i] - entries_[i - 1]) + (i - 1), i - 1};
  }
  // Beyond the table the ratio still rises with the age: halve the bracket down to 0.005 Ma.
  double low = kLastAge, high = 2 * kLastAge;
  // Double the upper bound until its ratio passes the slope, giving up at kOldestAge.
  while (RadiogenicLeadRatio(high) <= slope) {
    if (high >= kOldestAge) return {};
    low = high;
    high = std::min(2 * high, kOldestAge);
  }
  // Bisection keeps low at or under the slope and high above it.
  while (high - low > 0.005) {
    const double middle = (low + high) / 2;
    (RadiogenicLeadRatio(middle) <= slope ? low : high) = middle;
  }
  return {(low + high) / 2, -1};
}

QString TableText(const QString& caption, const QList<QStringList>& rows, const QString& lineEnd) {
  QString text = caption + lineEnd;
  for (const QStringList& row : rows) text += row.join(QLatin1Char('\t')) + lineEnd;
  return text;
}

TTablePrintLayout PrintLayout(const std::vector<int>& colWidths, int defaultRowHeight) {
  TTablePrintLayout layout;
  layout.Pos.assign(colWidths.size(), 0);
  double sum = 0;
  for (std::size_t i = 1; i < colWidths.size(); ++i) {
    // Each column takes its width plus one pixel for its rule; e.g. widths 50, 60, 70 give Pos 0,
    // 102, 224 and Wt 364.
    sum += colWidths[i - 1] + 1;
    layout.Pos[i] = Dots(sum);
  }
  if (!colWidths.empty()) layout.Wt = Dots(sum + colWidths.back());
  layout.Rh = Dots(defaultRowHeight + 1);
  return layout;
}

int RowsPerPage(int pageHeight, int headingHeight, int rowHeight) {
  if (rowHeight <= 0) return 1;
  // Leaves room for the heading, a 180-dot margin and the heading row; e.g. page 3000, heading 60,
  // row 40 give (3000 − 280) / 40 = 68 rows.
  return std::max(1, (pageHeight - (headingHeight + 180 + rowHeight)) / rowHeight);
}

void PrintTablePage(QPainter& painter, const QString& caption, const QList<QStringList>& rows,
                    const TTablePrintLayout& layout, int x0, int first, int last, int page,
                    int pages) {
  // Texts are placed by their top left corner.
  auto textOut = [&painter](int x, int y, const QString& text) {
    painter.drawText(x, y + painter.fontMetrics().ascent(), text);
  };
  const QFont gridFont = painter.font();
  int y0 = 100;
  QFont headingFont = gridFont;
  headingFont.setPointSizeF(std::lrint(1.5 * gridFont.pointSizeF()));
  painter.setFont(headingFont);
  const QString heading =
      page == 0 ? caption : QStringLiteral("%1 (p %2 / %3)").arg(caption).arg(page).arg(pages);
  const QFontMetrics headingMetrics = painter.fontMetrics();
  // Centred over the table's width, not the page's.
  textOut(x0 + (layout.Wt - headingMetrics.horizontalAdvance(heading)) / 2, y0, heading);
  y0 += headingMetrics.height() + 10;
  painter.setFont(gridFont);

  const int rh = layout.Rh;
  const int columns = int(layout.Pos.size());
  auto printRow = [&](const QStringList& cells, int y) {
    for (int i = 0; i < columns && i < cells.size(); ++i) textOut(x0 + layout.Pos[i], y, cells[i]);
  };
  // The heading row sits at y0 + rh on every page; the data rows start one row lower.
  if (!rows.isEmpty()) printRow(rows[0], y0 + rh);
  for (int r = first; r <= last; ++r) {
    const int y = y0 + (r - first + 2) * rh;
    printRow(rows[r], y);
    painter.drawLine(x0, y - 1, x0 + layout.Wt, y - 1);
  }
  for (int i = 1; i < columns; ++i) {
    const int x = x0 + layout.Pos[i] - 1;
    // The column rules run from the heading row's top to below the last row.
    painter.drawLine(x, y0 + rh, x, y0 + (last - first + 3) * rh);
  }
}

void PrintTablePages(QPainter& painter, QSize page, const QString& caption,
                     const QList<QStringList>& rows, const TTablePrintLayout& layout,
                     const std::function<void()>& newPage, const QString& footer) {
  const int x0 = std::max(0, (page.width() - layout.Wt) / 2);
  const int th = painter.fontMetrics().height();
  const int n = RowsPerPage(page.height(), th, layout.Rh);
  const int last = int(rows.size()) - 1;
  // Data rows are 1 to last, so this is the ceiling of last / n; e.g. 150 data rows at 68 a page
  // make 3 pages. With no data rows this is 0, and one page prints the heading row alone.
  const int pages = (last + n - 1) / n;
  if (pages <= 1) {
    // Page 0 asks for the bare caption.
    PrintTablePage(painter, caption, rows, layout, x0, 1, last, 0, 0);
  } else {
    for (int p = 1; p <= pages; ++p) {
      if (p > 1) newPage();
      PrintTablePage(painter, caption, rows, layout, x0, (p - 1) * n + 1, std::min(p * n, last),
                     p, pages);
    }
  }
  // Under the last page's rows, at the foot of the page.
  if (!footer.isEmpty()) painter.drawText(x0, page.height() - th - 20, footer);
}

}  // namespace halvora
