#pragma once

// Refilling a series from the source its data-source settings name: a text file (1), a dataset
// registered under a name (2), "alias:table" (3), "alias:SQL" (4) or a holder's lines (5).

#include <QString>
#include <memory>

#include "plot/model/data_series.h"
#include "plot/suppliers/data_supplier.h"

namespace halvora {

// The supplier for the series' DataSource and DatasourceInfo; null, with the reason in `error`,
// when the source does not open.
std::unique_ptr<TDataSupplier> OpenSupplier(const TDataSeries& series, QString& error);

struct TLoadResult {
  bool Loaded = false;  // the points were replaced by the source's
  QString Error;        // why not, when a source was named
  int Added = 0;
};

// Reads the rows the series' settings choose and adds their points; with no source named, or a
// source or column that cannot be found, the series keeps its points. A plotted series sends one
// change when it ends.
TLoadResult LoadFromDataSource(TDataSeries& series);

}  // namespace halvora
