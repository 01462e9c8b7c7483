#pragma once

#include <cmath>

// The nearest integer, a tie going to the even neighbour (2.5 gives 2, 3.5 gives 4).
inline long long RoundHalfEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    double result = lower;
    if (fraction > 0.5) result = lower + 1;
    else if (fraction == 0.5) result = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    return static_cast<long long>(result);
}

// Rounding toward zero.
inline long long Truncate(double value) { return static_cast<long long>(std::trunc(value)); }
