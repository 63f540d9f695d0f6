/*
 * Parses short argument lists and checks the Options that come back, or the error text when the
 * parser refuses. A helper puts the program name in front of each list, so the tests write only
 * the options themselves. The first three tests follow values into their fields and look at what
 * holds when an option is left out; the last one walks a table of bad input, where a refusal has
 * to name the option at fault.
 */
#include <gtest/gtest.h>

#include "app/options.h"

using tumbrix::Options;

namespace {

// Takes the list by value so that argv[0] can be put in front: {"--frames", "7"} reaches the
// parser as a count of 3. No null pointer follows the last entry, unlike in main's argv, so the
// parser has to stop by the count.
bool parse(std::vector<const char*> args, Options& o, std::string& err) {
    args.insert(args.begin(), "tumbrix");
    return tumbrix::parseOptions(int(args.size()), args.data(), o, err);
}

TEST(Options, ReadsEveryOption) {
    Options o;
    std::string err;
    ASSERT_TRUE(
        parse({"--headless", "--autoplay", "5",           "--seed",      "42",       "--screenshot",
               "a.png",      "--frames",   "30",          "--data-dir",  "/tmp/x",   "--remote",
               "revive=1",   "--remote",   "intfreq=30",  "--size",      "360x640",  "--press",
               "upgrade",    "--press",    "StartButton", "--no-videos", "--report", "r.html"},
              o, err))
        << err;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.autoplay, 5);
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(o.screenshot, "a.png");
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    // A repeated option adds to its list in the order given; the second pair, "intfreq=30", is
    // split at the equals sign into key and value.
    ASSERT_EQ(o.remote.size(), 2u);
    EXPECT_EQ(o.remote[1].first, "intfreq");
    EXPECT_EQ(o.remote[1].second, "30");
    EXPECT_EQ(o.width, 360);
    EXPECT_EQ(o.press, (std::vector<std::string>{"upgrade", "StartButton"}));
    EXPECT_TRUE(o.noVideos);
    EXPECT_EQ(o.report, "r.html");
}

TEST(Options, FramesAreOptionalAndTheListsAreSwitches) {
    Options o;
    std::string err;
    ASSERT_TRUE(parse({"--screenshot", "a.png", "--list-presses", "--list-remote"}, o, err));
    EXPECT_FALSE(o.framesGiven) << "the screenshot waits for the first screen past loading";
    EXPECT_TRUE(o.listPresses);
    EXPECT_TRUE(o.listRemote);
    // Parses into the same Options again, so framesGiven is seen to change from false to true
    // through --frames alone.
    ASSERT_TRUE(parse({"--frames", "7"}, o, err));
    EXPECT_TRUE(o.framesGiven);
}

TEST(Options, AdNetworkDefaultsLetVideosLoad) {
    Options o;
    std::string err;
    // Read before any parsing, so these are the values a run gets without any ad options.
    EXPECT_DOUBLE_EQ(o.adFill, 1.0);
    EXPECT_GT(o.adLatency, 0.0);
    EXPECT_FALSE(o.noVideos);
    EXPECT_EQ(o.adConsent, "NONE");
    ASSERT_TRUE(parse(
        {"--ad-fill", "0", "--ad-latency", "2.5", "--no-videos", "--ad-consent", "GDPR"}, o, err))
        << err;
    EXPECT_EQ(o.adConsent, "GDPR");
    // Zero is accepted while -0.1 is refused in the next test, so the lower end of the fill range
    // belongs to it.
    EXPECT_DOUBLE_EQ(o.adFill, 0.0);
    EXPECT_DOUBLE_EQ(o.adLatency, 2.5);
    EXPECT_TRUE(o.noVideos);
}

TEST(Options, RejectsBadValuesNamingTheOption) {
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    };
    // The number cases cover more than bad spelling: "nan" and "inf" are texts the standard
    // conversions accept, "1e999" is too large for a double and 99999999999 too large for a 32-bit
    // int. 20000x20000 would fit an int even as a product, 400,000,000, so it needs a size limit
    // of its own.
    for (const Case& c : std::vector<Case>{{{"--autoplay", "x"}, "--autoplay"},
                                           {{"--autoplay"}, "--autoplay"},
                                           {{"--remote", "=1"}, "--remote"},
                                           {{"--frames", "0"}, "--frames"},
                                           {{"--size", "10x10"}, "--size"},
                                           {{"--size", "20000x20000"}, "--size"},
                                           {{"--size", "540x99999999999"}, "--size"},
                                           {{"--seconds", "nan"}, "--seconds"},
                                           {{"--seconds", "inf"}, "--seconds"},
                                           {{"--seconds", "1e999"}, "--seconds"},
                                           {{"--seconds", ""}, "--seconds"},
                                           {{"--ad-fill", "1.5"}, "--ad-fill"},
                                           {{"--ad-fill", "-0.1"}, "--ad-fill"},
                                           {{"--ad-fill"}, "--ad-fill"},
                                           {{"--ad-latency", "soon"}, "--ad-latency"},
                                           {{"--ad-latency", "-1"}, "--ad-latency"},
                                           {{"--bogus"}, "--bogus"}}) {
        Options o;
        std::string err;
        EXPECT_FALSE(parse(c.args, o, err)) << c.args[0];
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
    }
}

}  // namespace
