#pragma once

// ⁴⁰Ar/³⁹Ar ages written out for the tests, apart from the program's own constants and functions:
// λ of ⁴⁰K (Steiger and Jäger 1977), air's ⁴⁰Ar/³⁶Ar (Lee et al. 2006), t = ln(1 + J R) / λ.

#include <cmath>

namespace halvora::testing::argon {

constexpr double kLambda = 5.543e-10, kAir = 298.56;

inline double AgeMa(double r, double j) {
  return std::log(1 + j * r) / kLambda / 1e6;
}
inline double RFor(double ageMa, double j) {
  return std::expm1(kLambda * ageMa * 1e6) / j;
}

}  // namespace halvora::testing::argon
