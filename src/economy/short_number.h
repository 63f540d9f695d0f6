#pragma once
// The short number form of gold and score labels: 1950 reads "1.9k".

#include <string>

namespace tumbrix {

/// Below 1000 the plain number; otherwise whole thousands, ".", the hundreds digit and "k"
/// (truncated, never rounded, no larger unit).
std::string shortNumber(int value);

}  // namespace tumbrix
