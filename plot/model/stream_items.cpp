/*
 * Moves single values of a stream table between the variant and the plot stream. The type letter
 * picks the typed call of the writer or reader, and any letter other than B, I, D or S is treated
 * as a font. Items are written with an empty name.
 */
#include "plot/model/stream_items.h"

namespace halvora {

void WriteStreamValue(TPlotWriter& w, int tag, char type, const TStreamValue& value) {
  switch (type) {
    case 'B':
      w.WriteBooleanItem(tag, QString(), std::get<bool>(value));
      return;
    case 'I':
      w.WriteIntegerItem(tag, QString(), std::get<std::int32_t>(value));
      return;
    case 'D':
      w.WriteFloatItem(tag, QString(), std::get<double>(value));
      return;
    case 'S':
      w.WriteStringItem(tag, QString(), std::get<QString>(value));
      return;
    default:
      w.WriteFontItem(tag, QString(), std::get<QFont>(value));
      return;
  }
}

TStreamValue ReadStreamValue(TPlotReader& r, char type, const TStreamValue& current) {
  switch (type) {
    case 'B':
      return r.ReadBooleanValue();
    case 'I':
      return r.ReadIntegerValue();
    case 'D':
      return r.ReadFloatValue();
    case 'S':
      return r.ReadStringValue();
    default: {
      // The reader fills in a copy of the current font that ReadItems took from the item's getter.
      QFont font = std::get<QFont>(current);
      r.ReadFontValue(font);
      return font;
    }
  }
}

}  // namespace halvora
