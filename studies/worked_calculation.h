#pragma once

// The age worked out by hand from an isochron's slope, in French, a line a step: the formula, the
// numbers put into it and the result, as a student would write it.

#include <QString>
#include <optional>

#include "studies/results_table.h"

namespace halvora {

// `slopeError` is the slope's 2σ when the fit gave one.
QString WorkedCalculation(int studyType, double slope, std::optional<double> slopeError,
                          const TPbSlopeTable& table);

// A number's digits with its thousands set apart by a no-break space ("4 103,44").
QString GroupThousands(const QString& number);

}  // namespace halvora
