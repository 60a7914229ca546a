#include "studies/core/table_file.h"

#include <QStringConverter>
#include <QStringTokenizer>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>

#include "platform/format.h"
#include "studies/core/studies.h"

namespace halvora {

namespace {

// `cell` as a number written with `decimal`, when it is one with either separator.
std::optional<QString> NumberCell(QStringView cell, QChar decimal) {
  cell = cell.trimmed();
  if (cell.isEmpty()) return std::nullopt;
  const QChar foreign = decimal == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
  if (cell.count(foreign) + cell.count(decimal) > 1) return std::nullopt;
  // The cell as bytes with a decimal point, in place for the short cells numbers are: a character
  // beyond ASCII turns into '?', no digit.
  char shortCell[64];
  QByteArray longCell;
  const char* begin = shortCell;
  if (cell.size() < qsizetype(sizeof shortCell)) {
    for (qsizetype i = 0; i < cell.size(); ++i) {
      const char16_t c = cell[i].unicode();
      shortCell[i] = c == u',' ? '.' : c < 128 ? char(c) : '?';
    }
  } else {
    longCell = cell.toLatin1().replace(',', '.');
    begin = longCell.constData();
  }
  const char* const end = begin + cell.size();
  if (*begin == '+') ++begin;
  double value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  QString number = cell.toString();
  number.replace(foreign, decimal);
  return number;
}

// The lines of `text`, in place, ended by LF, CR LF or CR alone, without the blank lines at its
// end.
std::vector<QStringView> Lines(QStringView text) {
  std::vector<QStringView> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) continue;
    lines.push_back(text.mid(start, i - start));
    if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  lines.push_back(text.mid(start));
  while (!lines.empty() && lines.back().trimmed().isEmpty()) lines.pop_back();
  return lines;
}

// The text of a file: UTF-16 after its byte-order mark (a spreadsheet's "Unicode text"), else
// UTF-8, else the 8-bit text of older systems; nothing when it holds a NUL all the same.
std::optional<QString> TextOf(const QByteArray& bytes) {
  const bool little = bytes.startsWith("\xff\xfe"), big = bytes.startsWith("\xfe\xff");
  if ((little || big) && bytes.size() % 2 == 0) {
    auto utf16 = QStringDecoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    QString text = utf16.decode(bytes.mid(2));
    if (!utf16.hasError() && !text.contains(QChar(0))) return text;
  }
  if (bytes.contains('\0')) return std::nullopt;
  auto utf8 = QStringDecoder(QStringDecoder::Utf8);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

QChar SeparatorOf(const std::vector<QStringView>& lines) {
  const auto anyHolds = [&lines](QChar c) {
    return std::any_of(lines.begin(), lines.end(), [c](QStringView line) { return line.contains(c); });
  };
  return anyHolds(QLatin1Char('\t')) ? QLatin1Char('\t')
         : anyHolds(QLatin1Char(';')) ? QLatin1Char(';')
                                      : QLatin1Char(',');
}

// A cell as it is read: without the blanks around it, nor the quotes around its text.
QStringView Cell(QStringView cell) {
  cell = cell.trimmed();
  if (cell.size() >= 2 && cell.startsWith(QLatin1Char('"')) && cell.endsWith(QLatin1Char('"')))
    cell = cell.mid(1, cell.size() - 2);
  return cell;
}

QStringList Cells(QStringView line, QChar separator) {
  QStringList cells;
  for (QStringView cell : line.tokenize(separator)) cells << Cell(cell).toString();
  return cells;
}

enum class TColumnKind { Value, Sigma, Rho, None };

TColumnKind KindOfHeading(const QString& heading) {
  const QString h = heading.trimmed().toLower();
  if (h.isEmpty()) return TColumnKind::None;
  if (h == QStringLiteral("ρ") || h == QStringLiteral("r") || h.contains(QStringLiteral("rho")) ||
      h.contains(QStringLiteral("corr")) || h.startsWith(QStringLiteral("ρ")))
    return TColumnKind::Rho;
  static const QStringList sigmas{QStringLiteral("σ"), QStringLiteral("sigma"),
                                  QStringLiteral("err"), QStringLiteral("±")};
  for (const QString& mark : sigmas)
    if (h.contains(mark)) return TColumnKind::Sigma;
  // "s", "1s", "2s", "s x", "1se": a standard error written as a letter.
  const QString first = h.section(QLatin1Char(' '), 0, 0);
  static const QStringList letters{QStringLiteral("s"), QStringLiteral("1s"), QStringLiteral("2s"),
                                   QStringLiteral("se"), QStringLiteral("1se"),
                                   QStringLiteral("2se")};
  if (letters.contains(first)) return TColumnKind::Sigma;
  return TColumnKind::Value;
}

// 0 for X, 1 for Y, −1 when the heading names neither ratio of `study`.
int RatioNamed(const QString& heading, const TStudyDescriptor& study) {
  for (int v = 0; v < 2 && v < study.HeadingMarks.size(); ++v) {
    // "235U", or as some write it "U235".
    const QString& mark = study.HeadingMarks[v];
    qsizetype digits = 0;
    while (digits < mark.size() && mark[digits].isDigit()) ++digits;
    if (heading.contains(mark, Qt::CaseInsensitive) ||
        heading.contains(mark.mid(digits) + mark.left(digits), Qt::CaseInsensitive))
      return v;
  }
  const QString rest = heading.trimmed().section(QLatin1Char(' '), -1).toLower();
  if (rest == QStringLiteral("x")) return 0;
  if (rest == QStringLiteral("y")) return 1;
  return -1;
}

// A heading as its further value's name is compared: lower case, without blanks, brackets, "%"
// or a "1σ"; "sigma", "err" and "s" before a name as "σ"; "ar39" as "39ar".
QString NameOfHeading(const QString& heading) {
  QString h = heading.toLower();
  for (const char* drop : {" ", "\u00a0", "(", ")", "%", "1σ"}) h.remove(QString::fromUtf8(drop));
  for (const char* sigma : {"sigma", "err", "s"})
    if (h.startsWith(QLatin1String(sigma)) && h.size() > qsizetype(std::strlen(sigma)) &&
        !h.startsWith(QStringLiteral("se")))
      h = QStringLiteral("σ") + h.mid(qsizetype(std::strlen(sigma)));
  if (h.startsWith(QStringLiteral("ar39"))) h = QStringLiteral("39ar") + h.mid(4);
  return h;
}

}  // namespace

std::optional<TColumnOrder> ColumnsOfHeadings(const QStringList& headings,
                                              const TStudyDescriptor& study) {
  TColumnOrder order;
  order.fill(-1);
  // The further values first, by their names: their columns are no ratio and no error of one.
  std::vector<bool> further(std::size_t(headings.size()), false);
  for (int k = 3; k < study.ErrorHeadings.size() && 2 + k < int(order.size()); ++k)
    for (int c = 0; c < headings.size(); ++c)
      if (!further[std::size_t(c)] && NameOfHeading(headings[c]) == NameOfHeading(study.ErrorHeadings[k])) {
        order[std::size_t(2 + k)] = c;
        further[std::size_t(c)] = true;
        break;
      }
  std::vector<int> values;
  for (int c = 0; c < headings.size(); ++c)
    if (!further[std::size_t(c)] && KindOfHeading(headings[c]) == TColumnKind::Value)
      values.push_back(c);
  if (values.size() < 2) return std::nullopt;
  for (int c : values)
    if (const int v = RatioNamed(headings[c], study); v >= 0 && order[v] < 0) order[v] = c;
  // Ratios that name no isotope of the study: in their order.
  for (int c : values) {
    if (c == order[0] || c == order[1]) continue;
    if (order[0] < 0) order[0] = c;
    else if (order[1] < 0) order[1] = c;
  }
  for (int c = 0; c < headings.size(); ++c) {
    if (further[std::size_t(c)]) continue;
    const TColumnKind kind = KindOfHeading(headings[c]);
    if (kind == TColumnKind::Rho && order[4] < 0) order[4] = c;
    if (kind != TColumnKind::Sigma) continue;
    int v = RatioNamed(headings[c], study);
    if (v < 0) {
      // The ratio before it; the first ratio when none is.
      int before = -1;
      for (int r = 0; r < 2; ++r)
        if (order[r] < c && (before < 0 || order[r] > order[before])) before = r;
      v = before >= 0 ? before : (order[0] < order[1] ? 0 : 1);
    }
    if (order[2 + v] < 0) order[2 + v] = c;
  }
  return order;
}

namespace {

QStringList Arranged(const QStringList& cells, const TColumnOrder& order) {
  QStringList row;
  for (int c : order) row << (c >= 0 ? cells.value(c) : QString());
  while (!row.isEmpty() && row.last().isEmpty()) row.removeLast();
  return row;
}

}  // namespace

namespace {

// Where a spectrum as published lists its steps: each step's ³⁹Ar, its ⁴⁰Ar*/³⁹Ar (R) and σ, J
// and its σ; the gas' ³⁶Ar/⁴⁰Ar not given.
struct TSpectrumColumns {
  int Ar39 = -1, R = -1, SigmaR = -1, J = -1, SigmaJ = -1;
};

std::optional<TSpectrumColumns> SpectrumColumns(const QStringList& headings) {
  TSpectrumColumns found;
  for (int c = 0; c < headings.size(); ++c) {
    const QString name = NameOfHeading(headings[c]);
    if (name.contains(QStringLiteral("36ar/40ar"))) return std::nullopt;  // the gas as measured
    if (name == QStringLiteral("39ar") && found.Ar39 < 0) found.Ar39 = c;
    else if (name.contains(QStringLiteral("40ar*/39ar")) && KindOfHeading(headings[c]) == TColumnKind::Value && found.R < 0)
      found.R = c;
    else if (name == QStringLiteral("j") && found.J < 0) found.J = c;
    else if (name == QStringLiteral("σj") && found.SigmaJ < 0) found.SigmaJ = c;
    else if (KindOfHeading(headings[c]) == TColumnKind::Sigma && found.R >= 0 && found.SigmaR < 0)
      found.SigmaR = c;  // the σ after R
  }
  if (found.Ar39 < 0 || found.R < 0) return std::nullopt;
  return found;
}

// A step of a published spectrum as a gas already corrected for air: ³⁹Ar/⁴⁰Ar* = 1/R with its
// σ, σ(R)/R², and no ³⁶Ar. A cell that is no number is kept as it is, for the fault to be said.
QStringList StepOfSpectrum(const QStringList& cells, const TSpectrumColumns& at, QChar decimal) {
  const auto cell = [&cells](int c) { return c >= 0 ? cells.value(c).trimmed() : QString(); };
  const auto number = [](const QString& text) -> std::optional<double> {
    const std::optional<QString> point = NumberCell(text, QLatin1Char('.'));
    return point ? std::optional<double>(point->toDouble()) : std::nullopt;
  };
  const auto written = [decimal](double value) {
    return QString::number(value, 'g', 10).replace(QLatin1Char('.'), decimal);
  };
  const auto asTyped = [&](int c) {
    const QString text = cell(c);
    return NumberCell(text, decimal).value_or(text);
  };
  QString x = cell(at.R), sigmaX = cell(at.SigmaR);
  if (const std::optional<double> r = number(x); r && *r != 0) {
    x = written(1 / *r);
    if (const std::optional<double> s = number(sigmaX)) sigmaX = written(std::abs(*s) / (*r * *r));
  }
  return {x, cell(at.R).isEmpty() ? QString() : QStringLiteral("0"), sigmaX, QString(),
          QString(), asTyped(at.Ar39), asTyped(at.J), asTyped(at.SigmaJ)};
}

}  // namespace

QList<QStringList> ArrangePasted(QList<QStringList> rows, const TStudyDescriptor& study) {
  if (rows.isEmpty()) return rows;
  const QChar decimal = QLatin1Char('.');
  for (const QString& cell : rows[0])
    if (NumberCell(cell, decimal)) return rows;  // a row of values
  // A published spectrum pasted into the furnace steps' table: its steps as gas corrected for air.
  if (study.Study == TStudy::ArAr)
    if (const std::optional<TSpectrumColumns> spectrum = SpectrumColumns(rows[0])) {
      rows.removeFirst();
      for (QStringList& row : rows) row = StepOfSpectrum(row, *spectrum, DecimalSeparator());
      return rows;
    }
  const std::optional<TColumnOrder> order = ColumnsOfHeadings(rows[0], study);
  if (!order) return rows;
  rows.removeFirst();
  for (QStringList& row : rows) row = Arranged(row, *order);
  return rows;
}

std::variant<TTableData, QString> ReadTable(const QByteArray& bytes, QChar decimal) {
  if (bytes.size() > kLargestTable)
    return QStringLiteral("Le fichier est trop grand pour être un tableau de mesures.");
  const std::optional<QString> text = TextOf(bytes);
  if (!text)
    return QStringLiteral("Ce fichier n'est pas un tableau de mesures (il n'est pas du texte).");

  const std::vector<QStringView> lines = Lines(*text);
  const QChar separator = SeparatorOf(lines);
  TTableData table;
  int first = 0;
  // A caption: a first line of one cell that is not a number.
  if (!lines.empty() && !lines[0].contains(separator) && !NumberCell(lines[0], decimal))
    first = 1;
  // Headings: a first row that names the study's ratios, or holds no number at all; a row with
  // a number beside a cell that is none is a row of values, one of them wrong.
  if (std::size_t(first) < lines.size()) {
    const QStringList cells = Cells(lines[std::size_t(first)], separator);
    bool anyNumber = false;
    for (const QString& cell : cells) anyNumber = anyNumber || NumberCell(cell, decimal);
    if (cells.size() >= 2 && (StudyOfHeadings(cells) || !anyNumber)) {
      table.Headings = cells;
      ++first;
    }
  }
  // Columns named by their headings are taken in the study's order, wherever they stand; the
  // steps of a published spectrum are furnace steps of gas corrected for air.
  const std::optional<TSpectrumColumns> spectrum = SpectrumColumns(table.Headings);
  table.Study = spectrum ? std::optional(TStudy::ArAr) : StudyOfHeadings(table.Headings);
  std::optional<TColumnOrder> order;
  if (table.Study && !spectrum) order = ColumnsOfHeadings(table.Headings, Describe(*table.Study));
  if (order) table.Headings = Arranged(table.Headings, *order);
  if (spectrum) table.Headings = Describe(TStudy::ArAr).Headings(true);
  // The cells a row may hold: the study's columns, five when no study is named.
  const qsizetype most = table.Study ? Describe(*table.Study).Columns(true) : 5;
  int width = 0;
  for (int i = first; i < int(lines.size()); ++i) {
    QStringList cells = Cells(lines[std::size_t(i)], separator);
    if (spectrum) cells = StepOfSpectrum(cells, *spectrum, decimal);
    if (order) cells = Arranged(cells, *order);
    while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
    if (cells.isEmpty()) continue;  // an empty row, such as the row being typed
    if (cells.size() < 2)
      return QStringLiteral(
                 "Ce fichier n'est pas un tableau de mesures\u00a0: la ligne %1 n'a pas deux "
                 "colonnes.")
          .arg(i + 1);
    QStringList row;
    for (int c = 0; c < std::min<qsizetype>(cells.size(), most); ++c) {
      if (c >= 2 && cells[c].isEmpty()) {
        row << QString();
        continue;
      }
      const std::optional<QString> number = NumberCell(cells[c], decimal);
      if (!number)
        return QStringLiteral(
                   "Ce fichier n'est pas un tableau de mesures\u00a0: «\u00a0%1\u00a0» (ligne %2) "
                   "n'est pas un nombre.")
            .arg(cells[c].left(40))
            .arg(i + 1);
      row << *number;
    }
    width = std::max(width, int(row.size()));
    table.Rows << row;
  }
  if (table.Rows.isEmpty())
    return QStringLiteral(
        "Ce fichier n'est pas un tableau de mesures\u00a0: il ne contient aucune "
        "ligne de valeurs.");
  table.HasUncertainties = width >= 3;
  const int columns = width >= 5 ? width : table.HasUncertainties ? 4 : 2;
  for (QStringList& row : table.Rows)
    while (row.size() < columns) row << QString();
  if (!table.Headings.isEmpty()) {
    table.Headings = table.Headings.mid(0, columns);
    while (table.Headings.size() < columns) table.Headings << QString();
  }
  return table;
}

QList<QStringList> ReadPastedRows(const QString& text, QChar decimal) {
  // The lines and cells read in place: a string made for each cell only.
  const std::vector<QStringView> lines = Lines(text);
  QChar separator = SeparatorOf(lines);
  // With a decimal comma, a comma separates cells only beside numbers written with a point.
  if (separator == QLatin1Char(',') && decimal == QLatin1Char(',') &&
      !text.contains(QLatin1Char('.')))
    separator = QLatin1Char('\t');
  QList<QStringList> rows;
  rows.reserve(qsizetype(lines.size()));
  for (QStringView line : lines) {
    QStringList cells;
    for (QStringView piece : line.tokenize(separator)) {
      const QStringView cell = Cell(piece);
      if (std::optional<QString> number = NumberCell(cell, decimal))
        cells << std::move(*number);
      else
        cells << cell.toString();
    }
    rows << std::move(cells);
  }
  return rows;
}

}  // namespace halvora
