#pragma once

// A section of the graph stream described once, as a table of items {tag, type, name, getter,
// setter}: the writer writes the items that have a getter in table order, the reader hands each
// item it meets to the setter of its tag and passes over tags it does not know.

#include <QFont>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/color.h"
#include "plot/model/plot_stream.h"
#include "plot/model/plot_types.h"

namespace halvora {

using TStreamValue = std::variant<bool, std::int32_t, double, QString, QFont>;

template <typename Object>
struct TStreamItem {
  int Tag;
  char Type;         // 'B' boolean, 'I' integer, 'D' float, 'S' string, 'F' font
  const char* Name;  // what the item holds; the stream itself carries only the tag and type
  std::function<TStreamValue(const Object&)> Get;  // empty: read, never written
  std::function<void(Object&, const TStreamValue&)> Set;
};

template <typename Object>
using TStreamTable = std::vector<TStreamItem<Object>>;

// The range an integer read from a stream is clamped to.
struct TClamp {
  std::int32_t Low = 0, High = -1;  // an empty range: no clamping
};

namespace stream_value {

template <typename T>
constexpr char TypeOf() {
  if constexpr (std::is_same_v<T, bool>)
    return 'B';
  else if constexpr (std::is_same_v<T, double>)
    return 'D';
  else if constexpr (std::is_same_v<T, QString>)
    return 'S';
  else if constexpr (std::is_same_v<T, QFont>)
    return 'F';
  else
    return 'I';
}

template <typename T>
TStreamValue Out(const T& value) {
  if constexpr (TypeOf<T>() == 'I')
    return static_cast<std::int32_t>(value);
  else
    return value;
}

// A value read for a property of type T: colours keep their 24 bits, an enumeration value out of
// range reads as the first, other integers are clamped when a range is given, then narrowed.
template <typename T>
T In(const TStreamValue& value, TClamp clamp) {
  if constexpr (TypeOf<T>() != 'I') {
    return std::get<T>(value);
  } else {
    std::int32_t v = std::get<std::int32_t>(value);
    if constexpr (std::is_same_v<T, TColor>) {
      return static_cast<TColor>(v) & 0xFFFFFF;
    } else if constexpr (std::is_enum_v<T>) {
      return v >= 0 && v <= LastOf<T>() ? static_cast<T>(v) : static_cast<T>(0);
    } else {
      if (clamp.Low <= clamp.High) v = std::clamp(v, clamp.Low, clamp.High);
      return static_cast<T>(v);
    }
  }
}

}  // namespace stream_value

// A property read and written through its getter and setter.
template <typename Object, typename G, typename S>
TStreamItem<Object> Property(int tag, const char* name, G (Object::*get)() const,
                             void (Object::*set)(S), TClamp clamp = {}) {
  using T = std::decay_t<G>;
  return {
      tag, stream_value::TypeOf<T>(), name,
      [get](const Object& o) { return stream_value::Out<T>((o.*get)()); },
      [set, clamp](Object& o, const TStreamValue& v) { (o.*set)(stream_value::In<T>(v, clamp)); }};
}

// A plain field.
template <typename Object, typename T>
TStreamItem<Object> Field(int tag, const char* name, T Object::*field, TClamp clamp = {}) {
  return {tag, stream_value::TypeOf<T>(), name,
          [field](const Object& o) { return stream_value::Out<T>(o.*field); },
          [field, clamp](Object& o, const TStreamValue& v) {
            o.*field = stream_value::In<T>(v, clamp);
          }};
}

void WriteStreamValue(TPlotWriter& w, int tag, char type, const TStreamValue& value);
TStreamValue ReadStreamValue(TPlotReader& r, char type, const TStreamValue& current);

// The items of `object` that have a getter, then the end of the section.
template <typename Object>
void WriteItems(TPlotWriter& w, const Object& object, const TStreamTable<Object>& table) {
  for (const TStreamItem<Object>& item : table)
    if (item.Get) WriteStreamValue(w, item.Tag, item.Type, item.Get(object));
  w.WriteEndOfSection();
}

// Items up to the end of the section; a font read changes the current font (its getter's).
template <typename Object>
void ReadItems(TPlotReader& r, Object& object, const TStreamTable<Object>& table) {
  for (int tag = r.ReadKey(); tag != 0; tag = r.ReadKey()) {
    const auto item = std::find_if(table.begin(), table.end(),
                                   [tag](const TStreamItem<Object>& i) { return i.Tag == tag; });
    if (item == table.end()) {
      r.SkipValue();
      continue;
    }
    const TStreamValue current = item->Type == 'F' ? item->Get(object) : TStreamValue();
    item->Set(object, ReadStreamValue(r, item->Type, current));
  }
}

}  // namespace halvora
