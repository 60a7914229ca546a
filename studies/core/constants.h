#pragma once

// The physical constants of the dating methods, each with its unit and its source. Every age,
// every worked calculation, every exercise and every text that quotes one reads it from here.

namespace halvora::constants {

// Decay constants, per year.
// 87Rb → 87Sr: the value of the teaching tradition, 1.42 × 10⁻¹¹ (Steiger and Jäger, 1977).
inline constexpr double kRb87PerYear = 1.42e-11;
// 238U and 235U (Jaffey et al., 1971).
inline constexpr double kU238PerYear = 1.55125e-10;
inline constexpr double kU235PerYear = 9.8485e-10;
// 40K: the total, and its branch towards 40Ca (Steiger and Jäger, 1977).
inline constexpr double kK40PerYear = 5.543e-10;
inline constexpr double kK40ToCaPerYear = 4.962e-10;
// 147Sm (Lugmair and Marti, 1978), 176Lu (Söderlund et al., 2004), 187Re (Smoliar et al., 1996).
inline constexpr double kSm147PerYear = 6.54e-12;
inline constexpr double kLu176PerYear = 1.867e-11;
inline constexpr double kRe187PerYear = 1.666e-11;

// The chondritic uniform reservoir (CHUR) today: 143Nd/144Nd and 147Sm/144Nd (Jacobsen and
// Wasserburg, 1980); 176Hf/177Hf and 176Lu/177Hf (Bouvier et al., 2008).
inline constexpr double kChurNd143 = 0.512638;
inline constexpr double kChurSm147 = 0.1967;
inline constexpr double kChurHf176 = 0.282785;
inline constexpr double kChurLu176 = 0.0336;
// The depleted mantle today: 143Nd/144Nd and 147Sm/144Nd.
inline constexpr double kDepletedNd143 = 0.51315;
inline constexpr double kDepletedSm147 = 0.2137;

// Today's 238U/235U (Steiger and Jäger, 1977).
inline constexpr double kU238PerU235 = 137.88;

// 207Pb*/206Pb* of the radiogenic lead of an age tending to 0: λ235 / (137.88 λ238), rounded as
// the lead slope table starts.
inline constexpr double kLeadRatioAtZero = 0.046045;

// The lead of the Earth's formation (Canyon Diablo troilite): 206Pb/204Pb and 207Pb/204Pb.
inline constexpr double kPrimordial206 = 9.307;
inline constexpr double kPrimordial207 = 10.294;

// The Earth's age, in Ma, the one every part of the program reads: the models start from it, and
// so do the lead and strontium sources of the exercises.
inline constexpr double kEarthAgeMa = 4550;
inline constexpr double kEarthAgeYears = kEarthAgeMa * 1e6;
// The oldest solids of the solar system, the calcium-aluminium-rich inclusions of meteorites
// (Connelly et al. 2012), in Ma: a fit's age above it beyond its 2σ dates no rock nor meteorite.
inline constexpr double kSolarSystemAgeMa = 4567.3;

inline constexpr double kYearsPerMa = 1e6;

}  // namespace halvora::constants
