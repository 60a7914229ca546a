#pragma once

// A whole graph as a keyed byte stream: a header, the appearance, dimensions, three axes and
// legend sections, the series and mark counts, every series (attributes, data settings, points)
// and every mark. Each section is described once, as a table of items (stream_items.h).

#include <QByteArray>
#include <cstdint>

#include "plot/model/graph_model.h"
#include "plot/model/stream_items.h"

namespace halvora {

const TStreamTable<TAppearance>& AppearanceItems();
const TStreamTable<TDimensions>& DimensionsItems();
const TStreamTable<TAxis>& AxisItems();
const TStreamTable<TLegend>& LegendItems();
const TStreamTable<TSeries>& SeriesItems();
const TStreamTable<TGraphMark>& MarkItems();

// The graph, points included when `withData`.
void WriteGraph(const TGraphModel& graph, QByteArray& stream, bool withData);
// The same, remembered as the graph's LastWithData.
void SaveToStream(TGraphModel& graph, QByteArray& stream, bool withData);
// Reads a graph written by SaveToStream over `graph`, from its defaults; raises the stream's
// errors for anything else, keeping what it had read.
void LoadFromStream(TGraphModel& graph, const QByteArray& stream);
// A copy of `source`, made through the stream (series numbered from 1).
void Assign(TGraphModel& graph, const TGraphModel& source);

// The properties through which a graph placed on a window keeps its series and marks with the
// window's stored description: two counts and two blocks of the graph stream.
struct TStoredGraphProperties {
  std::int32_t SeriesCount = 0;
  std::int32_t MarkCount = 0;
  QByteArray SeriesInfo;  // the "Series" records; empty when there are no series
  QByteArray MarksInfo;   // the "Mark" sections; empty when there are no marks
};

// Written with the points when the graph's last SaveToStream asked for them.
TStoredGraphProperties WriteStoredProperties(const TGraphModel& graph);
// Adds the stored series and marks; a block with a count of 0 is a filing error.
void ReadStoredProperties(TGraphModel& graph, const TStoredGraphProperties& stored);

}  // namespace halvora
