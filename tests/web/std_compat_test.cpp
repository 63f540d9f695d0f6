// The web toolchain's stand-ins for floating-point to_chars / from_chars and bit_cast
// (platform/base/std_compat.h), run under node: they must give what the standard ones give,
// since stored settings, JSON and remote values go through them.
// Built by the web preset as std_compat_test.js; prints each failure and exits non-zero.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace {

int failures = 0;

void check(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::printf("FAIL: %s\n", what.c_str());
}

template <class T>
void roundTrips(T value, const char* shortest) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    const std::string text(buf, end);
    check(ec == std::errc(), "to_chars " + text);
    if (shortest) check(text == shortest, "shortest form " + text + " (want " + shortest + ")");
    double back = 0;
    auto read = std::from_chars(text.data(), text.data() + text.size(), back);
    check(read.ec == std::errc() && read.ptr == text.data() + text.size(),
          "from_chars reads all of " + text);
    check(static_cast<T>(back) == value, "round trip of " + text);
}

struct Parse {
    const char* text;
    std::errc ec;
    int used;  // characters taken
    double value;
};

}  // namespace

int main() {
    roundTrips(0.1f, "0.1");
    roundTrips(3.14159f, "3.14159");
    roundTrips(16777216.0f, "16777216");
    roundTrips(-2.5f, "-2.5");
    roundTrips(1e-7f, nullptr);
    roundTrips(std::numeric_limits<float>::max(), nullptr);
    roundTrips(0.1, "0.1");
    roundTrips(1.0 / 3, "0.3333333333333333");
    roundTrips(-0.0, "-0");
    roundTrips(5e-324, nullptr);  // the smallest subnormal
    roundTrips(std::numeric_limits<double>::max(), nullptr);

    char tiny[4];
    check(std::to_chars(tiny, tiny + sizeof tiny, 0.333f).ec == std::errc::value_too_large,
          "to_chars into too small a buffer");

    const Parse cases[] = {
        {"42", std::errc(), 2, 42},
        {"-1.5e3", std::errc(), 6, -1500},
        {"12abc", std::errc(), 2, 12},
        {"0x10", std::errc(), 1, 0},  // no hex unless asked for
        {" 1", std::errc::invalid_argument, 0, -7},
        {"+1", std::errc::invalid_argument, 0, -7},
        {"abc", std::errc::invalid_argument, 0, -7},
        {"", std::errc::invalid_argument, 0, -7},
        {"1e999", std::errc::result_out_of_range, 5, -7},
    };
    for (const Parse& c : cases) {
        double value = -7;
        auto r = std::from_chars(c.text, c.text + std::strlen(c.text), value);
        const std::string what = std::string("from_chars \"") + c.text + "\"";
        check(r.ec == c.ec, what + ": error");
        check(r.ptr - c.text == c.used, what + ": characters taken");
        check(value == c.value, what + ": value");
    }

    check(std::bit_cast<std::uint64_t>(1.0) == 0x3ff0000000000000ull, "bit_cast of 1.0");
    check(std::bit_cast<float>(0x40490fdbu) == 3.14159274f, "bit_cast to float");

    std::printf("std_compat: %s\n", failures ? "FAILED" : "ok");
    return failures ? 1 : 0;
}
