/*
 * Cuts by integer division: 12345 gives 12 and 345 / 100 = 3, so "12.3k".
 */
#include "economy/short_number.h"

namespace tumbrix {

std::string shortNumber(int value) {
    if (value < 1000) return std::to_string(value);
    return std::to_string(value / 1000) + "." + std::to_string((value % 1000) / 100) + "k";
}

}  // namespace tumbrix
