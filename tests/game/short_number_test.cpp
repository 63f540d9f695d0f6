/*
 * Checks the short text of numbers: below 1000 the plain digits, above that thousands with one
 * decimal, cut and not rounded, so 1950 gives 1.9k.
 */
#include <gtest/gtest.h>

#include "economy/short_number.h"

TEST(ShortNumber, ThousandsWithTheHundredsDigitTruncated) {
    struct Case {
        int value;
        const char* text;
    };
    for (const Case& c : {Case{0, "0"}, Case{-5, "-5"}, Case{999, "999"}, Case{1000, "1.0k"},
                          Case{1099, "1.0k"}, Case{1950, "1.9k"}, Case{10999, "10.9k"},
                          Case{123456, "123.4k"}, Case{2000000, "2000.0k"}})
        EXPECT_EQ(tumbrix::shortNumber(c.value), c.text) << c.value;
}
