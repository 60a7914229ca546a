/*
 * Cuts lines of text into fields and serves them as a supplier's rows. The text is split at LF
 * into views, or a string list kept elsewhere is viewed as it is. Prepare then counts columns over
 * the leading lines and names them from the first line. GetText and GetValue ask Fields, which
 * cuts the current row only as far as the column asked and reuses that cut until the row changes.
 */
#include "plot/suppliers/text_supplier.h"

#include <QDate>
#include <QTime>
#include <algorithm>

#include "platform/dates.h"
#include "platform/format.h"

namespace halvora {

namespace {

constexpr int kLookAhead = 1000;  // fields looked at to count a line's columns
// Only this many leading lines are cut to find the column count.
constexpr int kCountedLines = 40;

// Whether every character is a digit (an empty text is not a number).
bool AllDigits(const QString& text) {
  return !text.isEmpty() &&
         std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

}  // namespace

// Reads "(col 3)" back as 3. The prefix is matched without case, the closing parenthesis is
// optional and spaces around the number are ignored. A non-number or an index outside
// 0..columnCount-1 gives -1.
int NumberedColumn(const QString& name, int columnCount) {
  if (name.left(5).compare(QStringLiteral("(col "), Qt::CaseInsensitive) != 0) return -1;
  QStringView rest = QStringView(name).mid(5);
  if (rest.endsWith(QLatin1Char(')'))) rest.chop(1);
  bool ok = false;
  const int index = rest.trimmed().toInt(&ok);
  return ok && index >= 0 && index < columnCount ? index : -1;
}

void CutFields(QStringView line, const TTextCutting& c, int limit, std::vector<TField>& fields) {
  fields.clear();
  if (c.DivideTextByWidth) {
    // A width below 1 counts as 1, so the loop always advances. The last field may be short: 25
    // characters at width 10 give fields of 10, 10 and 5.
    const qsizetype width = std::max(1, c.ColumnWidth);
    for (qsizetype at = 0; at < line.size() && static_cast<int>(fields.size()) < limit; at += width)
      fields.push_back({line.mid(at, width), QString()});
    return;
  }
  const auto separator = [&c](QChar ch) { return c.TextSeparators.contains(ch); };
  qsizetype at = 0;
  const qsizetype n = line.size();
  // Each turn takes one field. A separator at the line's end still yields a trailing empty field,
  // so "a,b," gives a, b and an empty one, and an empty line gives one empty field.
  while (static_cast<int>(fields.size()) < limit) {
    TField field;
    if (at < n && c.TextMarkers.contains(line[at])) {
      const QChar marker = line[at++];
      const qsizetype start = at;
      // The quoted text; a doubled marker stands for one (only then is the text copied).
      while (at < n) {
        if (line[at] == marker) {
          if (at + 1 < n && line[at + 1] == marker) {
            // The first doubled marker switches to a copy: the text so far is copied once and
            // every later character is appended, so 'it''s' becomes it's.
            if (field.Own.isNull()) field.Own = line.mid(start, at - start).toString();
            field.Own += marker;
            at += 2;
            continue;
          }
          break;
        }
        if (!field.Own.isNull()) field.Own += line[at];
        ++at;
      }
      if (field.Own.isNull()) field.View = line.mid(start, at - start);
      if (at < n) ++at;                             // the closing marker
      while (at < n && !separator(line[at])) ++at;  // dropped
    } else {
      const qsizetype start = at;
      while (at < n && !separator(line[at])) ++at;
      field.View = line.mid(start, at - start);
    }
    fields.push_back(std::move(field));
    if (at >= n) break;  // the line ends this field
    ++at;                // past the separator: another field follows, maybe empty
  }
}

QStringList CutLine(QStringView line, const TTextCutting& c, int limit) {
  std::vector<TField> fields;
  CutFields(line, c, limit, fields);
  QStringList texts;
  for (const TField& f : fields) texts << f.Text().toString();
  return texts;
}

bool TryStrToDateTime(QStringView text, double& value) {
  const QStringView t = text.trimmed();
  const qsizetype space = t.indexOf(QLatin1Char(' '));
  const QStringView datePart = space < 0 ? t : t.left(space);
  const QStringView timePart = space < 0 ? QStringView() : t.mid(space + 1).trimmed();
  QDate date;
  // The first format giving a valid date wins. A time after the first space must then read as
  // H:m:s or H:m, or the whole text is refused.
  for (const char* format : {"d/M/yyyy", "yyyy-M-d", "d.M.yyyy", "d-M-yyyy"}) {
    date = QDate::fromString(datePart.toString(), QString::fromLatin1(format));
    if (date.isValid()) break;
  }
  if (!date.isValid()) return false;
  double fraction = 0;
  if (!timePart.isEmpty()) {
    QTime time = QTime::fromString(timePart.toString(), QStringLiteral("H:m:s"));
    if (!time.isValid()) time = QTime::fromString(timePart.toString(), QStringLiteral("H:m"));
    if (!time.isValid()) return false;
    // The time becomes a fraction of a day: 12:00 is 43 200 000 ms / 86 400 000 = 0.5.
    fraction = time.msecsSinceStartOfDay() / 86400000.0;
  }
  value = DateValue(date) + fraction;
  return true;
}

TTxtSupplier::TTxtSupplier(QString text, const TTextCutting& cutting)
    : text_(std::move(text)), cutting_(cutting) {
  const QStringView all(text_);
  qsizetype start = 0;
  // A text ending in LF gives no empty last line, and an empty text gives no lines.
  while (start < all.size()) {
    qsizetype end = all.indexOf(QLatin1Char('\n'), start);
    const qsizetype next = end < 0 ? all.size() : end + 1;
    if (end < 0) end = all.size();
    QStringView line = all.mid(start, end - start);
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    lines_.push_back(line);
    start = next;
  }
  Prepare();
}

TTxtSupplier::TTxtSupplier(const QStringList* lines, const TTextCutting& cutting)
    : cutting_(cutting) {
  lines_.reserve(static_cast<std::size_t>(lines->size()));
  for (const QString& line : *lines) lines_.push_back(line);
  Prepare();
}

void TTxtSupplier::Prepare() {
  const std::size_t counted = std::min<std::size_t>(lines_.size(), kCountedLines);
  for (std::size_t i = 0; i < counted; ++i) {
    const QStringView line = lines_[i];
    // By width the count is length / width rounded up: 25 characters at width 10 give 3.
    const int count =
        cutting_.DivideTextByWidth
            ? (line.isEmpty()
                   ? 0
                   : static_cast<int>((line.size() - 1) / std::max(1, cutting_.ColumnWidth)) + 1)
            : static_cast<int>(CutLine(line, cutting_, kLookAhead).size());
    columnCount_ = std::max(columnCount_, count);
  }
  // An empty or all-digit field is named "(col i)", so a numeric first line leaves every column
  // numbered. The first line is still row 0 of the data.
  const QStringList first =
      lines_.empty() ? QStringList() : CutLine(lines_.front(), cutting_, columnCount_);
  for (int i = 0; i < columnCount_; ++i) {
    const QString field = i < first.size() ? first[i] : QString();
    names_ << (field.isEmpty() || AllDigits(field) ? QStringLiteral("(col %1)").arg(i) : field);
  }
}

bool TTxtSupplier::NextRow() {
  // The index stops one past the last line, so calls at the end stay there.
  if (row_ < static_cast<qsizetype>(lines_.size())) ++row_;
  return EndOfData();
}

const std::vector<TField>& TTxtSupplier::Fields(int upTo) {
  // The cut is kept while the row is the same and enough fields were cut. A re-cut on the same row
  // takes the larger limit, and it invalidates any reference returned before.
  if (fieldsRow_ != row_ || fieldsCut_ < upTo) {
    const int limit = fieldsRow_ == row_ ? std::max(upTo, fieldsCut_) : upTo;
    if (EndOfData())
      fields_.clear();
    else
      CutFields(lines_[static_cast<std::size_t>(row_)], cutting_, limit, fields_);
    fieldsRow_ = row_;
    fieldsCut_ = limit;
  }
  return fields_;
}

void TTxtSupplier::GetText(int column, QString& text) {
  const std::vector<TField>& fields = Fields(column + 1);
  text = column >= 0 && column < static_cast<int>(fields.size()) ? fields[column].Text().toString()
                                                                 : QString();
}

bool TTxtSupplier::GetValue(int column, double& value, bool asDateTime) {
  const std::vector<TField>& fields = Fields(column + 1);
  if (column < 0 || column >= static_cast<int>(fields.size())) return false;
  const QStringView field = fields[column].Text();
  // A blank field gives no value rather than zero.
  if (field.trimmed().isEmpty()) return false;
  if (asDateTime) return TryStrToDateTime(field, value);
  const std::optional<double> number = TryStrToFloat(field);
  if (!number) return false;
  value = *number;
  return true;
}

void TTxtSupplier::ColumnName(int index, QString& name) const {
  name = index >= 0 && index < names_.size() ? names_[index] : QString();
}

int TTxtSupplier::ColumnIndex(const QString& name) const {
  for (int i = 0; i < names_.size(); ++i)
    if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  // Names are matched without case. Failing that, "(col n)" still reaches column n even when the
  // first line gave it a name.
  return NumberedColumn(name, columnCount_);
}

}  // namespace halvora
