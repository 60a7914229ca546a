#pragma once

// The properties through which a graph placed on a window keeps its series and marks with the
// window's stored description: two counts and two blocks of the graph stream.

#include <QByteArray>
#include <cstdint>

namespace halvora {

class TByteReader;
class TPlotGraph;

struct TStoredGraphProperties {
  std::int32_t SeriesCount = 0;
  std::int32_t MarkCount = 0;
  QByteArray SeriesInfo;  // the "Series" records; empty when there are no series
  QByteArray MarksInfo;   // the "Mark" sections; empty when there are no marks
};

// Written with the points when the graph's last SaveToStream asked for them.
TStoredGraphProperties WriteStoredProperties(TPlotGraph& graph);
// Adds the stored series and marks; a block with a count of 0 is a filing error.
void ReadStoredProperties(TPlotGraph& graph, const TStoredGraphProperties& stored);

void WriteSeriesRecords(TPlotGraph& graph, QByteArray& out, bool withData);
void ReadSeriesRecords(TPlotGraph& graph, TByteReader& in, std::int32_t count);
void WriteMarkSections(TPlotGraph& graph, QByteArray& out);
void ReadMarkSections(TPlotGraph& graph, TByteReader& in, std::int32_t count);

}  // namespace halvora
