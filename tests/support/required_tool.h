#pragma once
// Tests that need an outside program (redis-server, the sqlite3 shell) skip without it on a
// developer's machine; where every tool must be there (TUMBRIX_REQUIRE_TOOLS=1, as CI sets)
// a missing one fails the test instead of hiding it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testing_support {

inline bool toolsRequired() {
    const char* e = std::getenv("TUMBRIX_REQUIRE_TOOLS");
    return e && *e && std::string_view(e) != "0";
}

}  // namespace testing_support

/// Ends the test: a failure when tools are required, else a skip. `what` names the program.
#define SKIP_OR_FAIL_WITHOUT(what)                                                  \
    do {                                                                            \
        if (testing_support::toolsRequired())                                       \
            FAIL() << (what) << " is not installed (TUMBRIX_REQUIRE_TOOLS is set)"; \
        GTEST_SKIP() << (what) << " is not installed";                              \
    } while (false)
