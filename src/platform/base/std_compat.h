#pragma once
// What the web toolchain's standard library (libc++ 13 of emscripten 3.1.6) lacks of C++20:
// <coroutine> (it has the same thing as <experimental/coroutine>), std::bit_cast and the
// floating-point std::to_chars / std::from_chars. A newer library brings its own and this adds
// nothing. The web build includes this header in every file; routines include it for
// <coroutine>.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

namespace std_compat_detail {

// The shortest "%.*g" text that reads back as the same value, as to_chars gives.
template <class T>
to_chars_result shortestChars(char* first, char* last, T value, int maxDigits) {
    char buf[64];
    int n = 0;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (static_cast<T>(std::strtod(buf, nullptr)) == value) break;
    }
    if (n <= 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc()};
}

}  // namespace std_compat_detail

inline to_chars_result to_chars(char* first, char* last, double value) {
    return std_compat_detail::shortestChars(first, last, value, 17);
}

inline to_chars_result to_chars(char* first, char* last, float value) {
    return std_compat_detail::shortestChars(first, last, value, 9);
}

// Like the standard one: no leading space or '+', no hex without being asked.
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
        return {first, errc::invalid_argument};
    const std::string text(first, last);
    const char* digits = text.c_str() + (text[0] == '-' ? 1 : 0);
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = text[0] == '-' ? -0.0 : 0.0;
        return {first + (digits - text.c_str()) + 1, errc()};
    }
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // strtod flags subnormal results too; only a value that overflows or vanishes is out.
    if (errno == ERANGE && (read == 0 || read == HUGE_VAL || read == -HUGE_VAL))
        return {stop, errc::result_out_of_range};
    value = read;
    return {stop, errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    double d = 0;
    from_chars_result r = from_chars(first, last, d);
    if (r.ec == errc()) value = static_cast<float>(d);
    return r;
}

}  // namespace std
#endif
