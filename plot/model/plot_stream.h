#pragma once

// The keyed byte stream that holds a graph: typed values (little-endian, each led by a type
// code; floats as 80-bit extended numbers), items (a key naming a tag and a type letter, then
// the value) and sections of items ended by tag 0.

#include <QByteArray>
#include <QFont>
#include <QString>
#include <cstdint>

namespace halvora {

// Bytes read from a buffer; reading past its end raises "Erreur de lecture du flux".
class TByteReader {
 public:
  explicit TByteReader(const QByteArray& data, qsizetype position = 0)
      : data_(data), position_(position) {}
  const char* Take(qsizetype count);
  std::uint8_t Byte() { return static_cast<std::uint8_t>(*Take(1)); }
  qsizetype Position() const { return position_; }
  qsizetype Remaining() const { return data_.size() - position_; }
  void Skip(qsizetype count) { Take(count); }

 private:
  const QByteArray& data_;
  qsizetype position_;
};

// The typed values of the stream.
namespace typed {
enum TCode : std::uint8_t {
  vaInt8 = 2,
  vaInt16 = 3,
  vaInt32 = 4,
  vaExtended = 5,
  vaString = 6,
  vaFalse = 8,
  vaTrue = 9,
  vaLString = 12,
};

// A double as the 10 bytes of an 80-bit extended number, and back (rounded to nearest).
void EncodeExtended(double value, unsigned char bytes[10]);
double DecodeExtended(const unsigned char bytes[10]);

void WriteString(QByteArray& out, const QString& text);
void WriteInteger(QByteArray& out, std::int32_t value);
void WriteFloat(QByteArray& out, double value);
void WriteBoolean(QByteArray& out, bool value);

QString ReadString(TByteReader& in);
std::int32_t ReadInteger(TByteReader& in);
double ReadFloat(TByteReader& in);  // an integer value is accepted too
bool ReadBoolean(TByteReader& in);
}  // namespace typed

class TPlotWriter {
 public:
  explicit TPlotWriter(QByteArray& out) : out_(out) {}
  void WriteStringItem(int tag, const QString& name, const QString& text);
  void WriteIntegerItem(int tag, const QString& name, std::int32_t value);
  void WriteFloatItem(int tag, const QString& name, double value);
  void WriteBooleanItem(int tag, const QString& name, bool value);
  void WriteFontItem(int tag, const QString& name, const QFont& font);
  void WriteEndOfSection();
  void WritePointsHeader(std::int32_t count);
  void WritePoint(double x, double y);
  QByteArray& Out() { return out_; }

 private:
  void WriteKey(int tag, QChar letter);
  QByteArray& out_;
};

class TPlotReader {
 public:
  explicit TPlotReader(TByteReader& in) : in_(in) {}
  // The tag of the next key; tag 0 (end of section) has its value consumed at once.
  int ReadKey();
  QChar Letter() const { return letter_; }
  QString ReadStringValue();
  std::int32_t ReadIntegerValue();
  double ReadFloatValue();
  bool ReadBooleanValue();
  void ReadFontValue(QFont& font);
  void SkipValue();
  std::int32_t ReadPointsHeader();
  void ReadPoint(double& x, double& y);
  TByteReader& In() { return in_; }

 private:
  void ExpectValue();
  QByteArray& Data();
  TByteReader& in_;
  QChar letter_;
  bool valueExpected_ = false;
  bool floatPoints_ = true;
  std::int32_t entriesPerPoint_ = 2;
};

}  // namespace halvora
