/*
 * Encodes and decodes the typed values of the plot stream: each value is a type code byte followed
 * by little-endian bytes, with floats in the 80-bit extended layout. TPlotWriter writes keyed
 * items, each a key string holding a two-character tag and a type letter followed by its value,
 * plus a points block. TPlotReader reads them back, converting between value types where it can,
 * and keeps a flag so each ReadKey is followed by exactly one value read. Every read goes through
 * TByteReader::Take, which refuses to run past the data.
 */
#include "plot/model/plot_stream.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/errors.h"
#include "platform/format.h"

namespace halvora {

namespace {

[[noreturn]] void ReadError() {
  throw EPlotError("Erreur de lecture du flux");
}
[[noreturn]] void BadValue() {
  throw EPlotError("Valeur de propriété incorrecte");
}
[[noreturn]] void ConversionError() {
  throw EPlotError("conversion error");
}

// Writes the low `bytes` bytes of value, least significant first: 0x1234 with 2 bytes gives 34
// then 12.
void PutLittleEndian(QByteArray& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Each byte is widened through unsigned char first so a set high bit does not sign-extend into the
// result.
std::uint64_t GetLittleEndian(const char* bytes, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i)
    value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return value;
}

}  // namespace

// Returns a pointer into the reader's data and advances; a negative count or one beyond the bytes
// left raises a read error before the position moves.
const char* TByteReader::Take(qsizetype count) {
  if (count < 0 || count > Remaining()) ReadError();
  const char* bytes = data_.constData() + position_;
  position_ += count;
  return bytes;
}

namespace typed {

// Layout: 8 bytes of significand with an explicit top bit, then 15 bits of exponent biased by
// 16383 and the sign bit. For 1.0, frexp gives 0.5 × 2^1, so the significand is 2^63 and the
// exponent 16383. Zero leaves both fields zero, with only the sign set for -0.
void EncodeExtended(double value, unsigned char bytes[10]) {
  std::uint64_t significand = 0;
  std::uint16_t exponent = 0;
  const bool negative = std::signbit(value);
  if (std::isnan(value)) {
    exponent = 0x7FFF;
    significand = 0xC000000000000000ull;
  } else if (std::isinf(value)) {
    exponent = 0x7FFF;
    significand = 0x8000000000000000ull;
  } else if (value != 0) {
    int e = 0;
    const double fraction = std::frexp(std::fabs(value), &e);  // [0.5, 1) × 2^e
    // 53 significant bits at most: the product is exact in a 64-bit integer.
    significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    exponent = static_cast<std::uint16_t>(e - 1 + 16383);
  }
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(significand >> (8 * i));
  const std::uint16_t top = static_cast<std::uint16_t>(exponent | (negative ? 0x8000 : 0));
  bytes[8] = static_cast<unsigned char>(top & 0xFF);
  bytes[9] = static_cast<unsigned char>(top >> 8);
}

// For 1.0 (significand 2^63, exponent 16383): shift is -63, the top bit is at 63, 11 bits are
// dropped with no remainder, leaving 2^52 × 2^-52 = 1.
double DecodeExtended(const unsigned char bytes[10]) {
  std::uint64_t significand = 0;
  for (int i = 0; i < 8; ++i) significand |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  const int top = bytes[8] | (bytes[9] << 8);
  const bool negative = top & 0x8000;
  const int exponent = top & 0x7FFF;
  double value;
  if (exponent == 0x7FFF) {
    value = (significand << 1) == 0 ? std::numeric_limits<double>::infinity()
                                    : std::numeric_limits<double>::quiet_NaN();
  } else if (significand == 0) {
    value = 0;
  } else {
    // Rounded to 53 bits once, to nearest with ties to even, whatever the magnitude:
    // value = significand × 2^(exponent − 16383 − 63).
    const int shift = exponent == 0 ? -16382 - 63 : exponent - 16383 - 63;
    const int leading = 63 - std::countl_zero(significand);  // position of the top bit
    int e2 = shift;
    std::uint64_t m = significand;
    // Keep 53 bits (fewer where the result falls below the normal range of doubles).
    const int lowestNormal = -1022 - 52;  // weight of the last bit of the smallest normal
    int drop = std::max(leading - 52, 0);
    // Below the normal range more bits are dropped, so the result lands directly on a denormal
    // double and is rounded only once.
    drop = std::max(drop, lowestNormal - (e2));
    if (drop > 0) {
      if (drop >= 64) {
        m = 0;
        e2 += drop;
        // Far below the smallest double: zero (or the smallest one when just above half).
      } else {
        const std::uint64_t rest = m & ((std::uint64_t{1} << drop) - 1);
        const std::uint64_t half = std::uint64_t{1} << (drop - 1);
        m >>= drop;
        // Dropping 2 bits with a rest of 2 (exactly half) rounds up only when the kept value is
        // odd; a rest of 3 always rounds up.
        if (rest > half || (rest == half && (m & 1))) ++m;
        e2 += drop;
      }
    }
    value = std::ldexp(static_cast<double>(m), e2);  // exact, or overflows to infinity
  }
  return negative ? -value : value;
}

// Up to 255 UTF-8 bytes use a one-byte length after vaString; longer text uses vaLString and a
// four-byte length. The length counts bytes, not characters.
void WriteString(QByteArray& out, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  if (bytes.size() <= 255) {
    out.append(static_cast<char>(vaString));
    out.append(static_cast<char>(bytes.size()));
  } else {
    out.append(static_cast<char>(vaLString));
    PutLittleEndian(out, static_cast<std::uint64_t>(bytes.size()), 4);
  }
  out.append(bytes);
}

// Picks the smallest code that holds the value: 100 becomes vaInt8 and one byte, 200 vaInt16 and
// C8 00, 40000 vaInt32 and four bytes.
void WriteInteger(QByteArray& out, std::int32_t value) {
  if (value >= -128 && value <= 127) {
    out.append(static_cast<char>(vaInt8));
    PutLittleEndian(out, static_cast<std::uint8_t>(value), 1);
  } else if (value >= -32768 && value <= 32767) {
    out.append(static_cast<char>(vaInt16));
    PutLittleEndian(out, static_cast<std::uint16_t>(value), 2);
  } else {
    out.append(static_cast<char>(vaInt32));
    PutLittleEndian(out, static_cast<std::uint32_t>(value), 4);
  }
}

void WriteFloat(QByteArray& out, double value) {
  unsigned char bytes[10];
  EncodeExtended(value, bytes);
  out.append(static_cast<char>(vaExtended));
  out.append(reinterpret_cast<const char*>(bytes), 10);
}

void WriteBoolean(QByteArray& out, bool value) {
  out.append(static_cast<char>(value ? vaTrue : vaFalse));
}

namespace {

// Each integer code is read at its width and sign-extended through the signed type of that width,
// so an Int8 byte FF gives -1; any other code is a bad property value.
std::int32_t IntegerOfCode(TByteReader& in, std::uint8_t code) {
  switch (code) {
    case vaInt8:
      return static_cast<std::int8_t>(in.Byte());
    case vaInt16:
      return static_cast<std::int16_t>(GetLittleEndian(in.Take(2), 2));
    case vaInt32:
      return static_cast<std::int32_t>(GetLittleEndian(in.Take(4), 4));
    default:
      BadValue();
  }
}

}  // namespace

QString ReadString(TByteReader& in) {
  const std::uint8_t code = in.Byte();
  qsizetype length;
  if (code == vaString)
    length = in.Byte();
  else if (code == vaLString)
    length = static_cast<qsizetype>(GetLittleEndian(in.Take(4), 4));
  else
    BadValue();
  // The length is checked against the bytes left before anything is allocated.
  const char* bytes = in.Take(length);
  return QString::fromUtf8(bytes, length);
}

std::int32_t ReadInteger(TByteReader& in) {
  return IntegerOfCode(in, in.Byte());
}

// Besides the extended code, any integer code is accepted and widened, so a float written as an
// integer still reads back.
double ReadFloat(TByteReader& in) {
  const std::uint8_t code = in.Byte();
  if (code == vaExtended)
    return DecodeExtended(reinterpret_cast<const unsigned char*>(in.Take(10)));
  return IntegerOfCode(in, code);
}

// Consumes one byte; anything other than vaTrue reads as false.
bool ReadBoolean(TByteReader& in) {
  return in.Byte() == vaTrue;
}

}  // namespace typed

// A key is the tag right-aligned in two characters plus the type letter: tag 7 with 'I' gives "
// 7I". Tags outside 0 to 99 cannot be written.
void TPlotWriter::WriteKey(int tag, QChar letter) {
  if (tag < 0 || tag > 99) throw EPlotError("illegal call in savetofile");
  QString key = QString::number(tag).rightJustified(2, QLatin1Char(' '));
  key += letter;
  typed::WriteString(out_, key);
}

void TPlotWriter::WriteStringItem(int tag, const QString&, const QString& text) {
  WriteKey(tag, QLatin1Char('S'));
  typed::WriteString(out_, text);
}

void TPlotWriter::WriteIntegerItem(int tag, const QString&, std::int32_t value) {
  WriteKey(tag, QLatin1Char('I'));
  typed::WriteInteger(out_, value);
}

void TPlotWriter::WriteFloatItem(int tag, const QString&, double value) {
  WriteKey(tag, QLatin1Char('D'));
  typed::WriteFloat(out_, value);
}

void TPlotWriter::WriteBooleanItem(int tag, const QString&, bool value) {
  WriteKey(tag, QLatin1Char('B'));
  typed::WriteBoolean(out_, value);
}

void TPlotWriter::WriteFontItem(int tag, const QString&, const QFont& font) {
  WriteKey(tag, QLatin1Char('F'));
  typed::WriteString(out_, font.family());
  // Point sizes are stored as they are, pixel sizes as negative numbers.
  typed::WriteInteger(out_, font.pointSize() > 0 ? font.pointSize() : -font.pixelSize());
  typed::WriteInteger(out_, 0);  // colour: the fonts of a graph are black
  typed::WriteBoolean(out_, font.bold());
  typed::WriteBoolean(out_, font.italic());
  typed::WriteBoolean(out_, font.underline());
  typed::WriteBoolean(out_, font.strikeOut());
}

// Tag 0 ends a section; ReadKey consumes its value at once and returns 0.
void TPlotWriter::WriteEndOfSection() {
  WriteBooleanItem(0, QStringLiteral("EndOfSection"), false);
}

// A points block: tag 1 the count, tag 2 the entries per point (always 2 here), then "D" marking
// the points as extended floats.
void TPlotWriter::WritePointsHeader(std::int32_t count) {
  WriteIntegerItem(1, QStringLiteral("NumberOfPoints"), count);
  WriteIntegerItem(2, QStringLiteral("EntriesPerPoint"), 2);
  typed::WriteString(out_, QStringLiteral("D"));
}

void TPlotWriter::WritePoint(double x, double y) {
  typed::WriteFloat(out_, x);
  typed::WriteFloat(out_, y);
}

// Reads a key, remembers its type letter and requires one value read before the next key. The tag
// comes from the two characters before the last, so " 7I" gives 7; a tag that does not parse or is
// negative is a bad value.
int TPlotReader::ReadKey() {
  if (valueExpected_) throw EPlotError("reading error 1");
  const QString key = typed::ReadString(in_);
  if (key.size() < 3) BadValue();
  const QString tagText = key.mid(key.size() - 3, 2).trimmed();
  bool ok = false;
  const int tag = tagText.toInt(&ok);
  if (!ok || tag < 0) BadValue();
  letter_ = key.back();
  valueExpected_ = true;
  // An end-of-section key carries a value no caller asks for, so it is read here and the caller
  // sees only the tag 0.
  if (tag == 0) SkipValue();
  return tag;
}

void TPlotReader::ExpectValue() {
  if (!valueExpected_) throw EPlotError("reading error 2");
  valueExpected_ = false;
}

QString TPlotReader::ReadStringValue() {
  ExpectValue();
  switch (letter_.unicode()) {
    case 'B':
      return typed::ReadBoolean(in_) ? QStringLiteral("true") : QStringLiteral("false");
    case 'D':
      return FloatToStr(typed::ReadFloat(in_));
    case 'I':
      return QString::number(typed::ReadInteger(in_));
    case 'S':
      return typed::ReadString(in_);
    default:
      ConversionError();
  }
}

std::int32_t TPlotReader::ReadIntegerValue() {
  ExpectValue();
  switch (letter_.unicode()) {
    case 'B':
      return typed::ReadBoolean(in_) ? 1 : 0;
    case 'D': {
      // Floats round to the nearest integer (2.5 becomes 2 under the default rounding mode); NaN
      // or a value outside int32 fails the range test and is a conversion error.
      const double value = std::nearbyint(typed::ReadFloat(in_));
      if (!(value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max()))
        ConversionError();
      return static_cast<std::int32_t>(value);
    }
    case 'I':
      return typed::ReadInteger(in_);
    case 'S': {
      bool ok = false;
      const int value = typed::ReadString(in_).trimmed().toInt(&ok);
      if (!ok) ConversionError();
      return value;
    }
    default:
      ConversionError();
  }
}

namespace {

double TextToFloat(const QString& text) {
  if (auto value = TryStrToFloat(text)) return *value;
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);  // written with a point elsewhere
  if (!ok) ConversionError();
  return value;
}

}  // namespace

double TPlotReader::ReadFloatValue() {
  ExpectValue();
  switch (letter_.unicode()) {
    case 'B':
      return typed::ReadBoolean(in_) ? 1 : 0;
    case 'D':
      return typed::ReadFloat(in_);
    case 'I':
      return typed::ReadInteger(in_);
    case 'S':
      return TextToFloat(typed::ReadString(in_));
    default:
      ConversionError();
  }
}

// Among integers only 1 is true, so 2 reads as false; a float value is consumed and always gives
// false; text must be exactly "true".
bool TPlotReader::ReadBooleanValue() {
  ExpectValue();
  switch (letter_.unicode()) {
    case 'B':
      return typed::ReadBoolean(in_);
    case 'D':
      typed::ReadFloat(in_);
      return false;
    case 'I':
      return typed::ReadInteger(in_) == 1;
    case 'S':
      return typed::ReadString(in_) == QStringLiteral("true");
    default:
      ConversionError();
  }
}

void TPlotReader::ReadFontValue(QFont& font) {
  ExpectValue();
  if (letter_ != QLatin1Char('F')) ConversionError();
  font.setFamily(typed::ReadString(in_));
  const std::int32_t size = typed::ReadInteger(in_);
  // A size of 0 or beyond 1000 either way leaves the font's size as it was.
  if (size > 0 && size <= 1000)
    font.setPointSize(size);
  else if (size < 0 && size >= -1000)
    font.setPixelSize(-size);
  typed::ReadInteger(in_);  // colour
  font.setBold(typed::ReadBoolean(in_));
  font.setItalic(typed::ReadBoolean(in_));
  font.setUnderline(typed::ReadBoolean(in_));
  font.setStrikeOut(typed::ReadBoolean(in_));
}

// Passes over a value of any known type by reading it through the matching reader, which also
// clears the pending-value flag.
void TPlotReader::SkipValue() {
  switch (letter_.unicode()) {
    case 'S':
      ReadStringValue();
      return;
    case 'I':
      ReadIntegerValue();
      return;
    case 'D':
      ReadFloatValue();
      return;
    case 'B':
      ReadBooleanValue();
      return;
    case 'F': {
      QFont ignored;
      ReadFontValue(ignored);
      return;
    }
    default:
      // A letter of no known size: the value cannot be passed over.
      ExpectValue();
      ConversionError();
  }
}

// Tag 1 must come first, then tag 2, then the format string; "D" means extended floats, anything
// else means each entry is text.
std::int32_t TPlotReader::ReadPointsHeader() {
  if (ReadKey() != 1) throw EPlotError("Stream read Error");
  const std::int32_t count = ReadIntegerValue();
  if (ReadKey() != 2) throw EPlotError("Stream Read Error");
  entriesPerPoint_ = ReadIntegerValue();
  floatPoints_ = typed::ReadString(in_) == QStringLiteral("D");
  // Every entry takes two bytes at least: a count beyond the bytes left cannot be right.
  if (count < 0 || entriesPerPoint_ < 2 ||
      static_cast<double>(count) * entriesPerPoint_ * 2 > static_cast<double>(in_.Remaining()))
    throw EPlotError("Stream Read Error");
  // The bound above is computed in double so it cannot overflow: 1000 points of 2 entries need at
  // least 4000 bytes left.
  return count;
}

// Entries past the first two are read as strings and discarded, whatever the point format.
void TPlotReader::ReadPoint(double& x, double& y) {
  if (floatPoints_) {
    x = typed::ReadFloat(in_);
    y = typed::ReadFloat(in_);
  } else {
    x = TextToFloat(typed::ReadString(in_));
    y = TextToFloat(typed::ReadString(in_));
  }
  for (int extra = 2; extra < entriesPerPoint_; ++extra) typed::ReadString(in_);
}

}  // namespace halvora
