/*
 * Drives the JSON layer through plain structs registered with a macro, in both directions: structs
 * become compact text, and text becomes structs again. The small records at the top serve the
 * whole file, and one with nested records, vectors, an optional and an enum gives the error cases
 * their field paths. Later tests feed in malformed, oversized and deeply nested text, and expect
 * an exception with a bounded message rather than a crash.
 */
#include "platform/net/json.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::fromJson;
using engine::JsonError;
using engine::toJson;

// The non-zero defaults matter: a field that was left alone reads "anon" or 7, which can't be
// confused with a field that was cleared to empty or 0.
struct ScoreItem {
    std::string nick = "anon";
    int score = 7;
    std::string uid;
    // EXPECT_EQ on whole records needs this, and so does the defaulted comparison in the record
    // that holds items of this type.
    bool operator==(const ScoreItem&) const = default;
};
TX_JSON_RECORD(ScoreItem, nick, score, uid)

enum class Tier { Bronze, Silver, Gold };

struct Board {
    std::string title;
    std::vector<ScoreItem> items;
    std::vector<int> ranks;
    std::vector<std::string> tags;
    ScoreItem best;
    std::optional<int> bonus;
    bool open = false;
    float ratio = 0;
    Tier tier = Tier::Bronze;
    std::int64_t stamp = 0;
    bool operator==(const Board&) const = default;
};
TX_JSON_RECORD(Board, title, items, ranks, tags, best, bonus, open, ratio, tier, stamp)

// Declared out of alphabetical order on purpose.
struct Ordered {
    int zeta = 1;
    int alpha = 2;
    int mid = 3;
};
TX_JSON_RECORD(Ordered, zeta, alpha, mid)

TEST(JsonTest, WritesCompactInDeclarationOrder) {
    EXPECT_EQ(toJson(Ordered{}), R"({"zeta":1,"alpha":2,"mid":3})");
    EXPECT_EQ(toJson(ScoreItem{"ann", 42, "u1"}), R"({"nick":"ann","score":42,"uid":"u1"})");

    Board b;
    b.title = "week";
    b.items = {{"a", 1, "x"}};
    b.ranks = {3, 1};
    b.best = {"b", 2, "y"};
    // Widened to double, 0.1f is 0.100000001490116..., yet the expected text is 0.1, so floats
    // must be written in their own short form.
    b.ratio = 0.1f;
    // Enums travel as their number: Gold is the third enumerator, so the text holds 2.
    b.tier = Tier::Gold;
    EXPECT_EQ(toJson(b),
              R"({"title":"week","items":[{"nick":"a","score":1,"uid":"x"}],"ranks":[3,1],)"
              R"("tags":[],"best":{"nick":"b","score":2,"uid":"y"},"bonus":null,"open":false,)"
              R"("ratio":0.1,"tier":2,"stamp":0})");
}

TEST(JsonTest, NestedRecordsAndVectorsRoundTrip) {
    Board b;
    b.title = "关卡 3";
    b.items = {{"a", 1, "x"}, {"b", -2, "y"}};
    b.ranks = {5, 0, -1};
    b.tags = {"daily", ""};
    // The largest 32-bit int must survive the trip unchanged.
    b.best = {"top", 2147483647, "z"};
    b.bonus = 12;
    b.open = true;
    // 1.25 is exact in binary, so comparing with == is sound here.
    b.ratio = 1.25f;
    b.tier = Tier::Silver;
    // Too big for 32 bits, so this fails if the value passes through an int on the way.
    b.stamp = 1700000000123;
    EXPECT_EQ(fromJson<Board>(toJson(b)), b);

    std::vector<ScoreItem> list = {{"p", 1, "1"}, {"q", 2, "2"}};
    EXPECT_EQ(fromJson<std::vector<ScoreItem>>(toJson(list)), list);
}

TEST(JsonTest, UnknownKeysIgnoredAndMissingOrNullKeepDefaults) {
    // The score is absent and the nick is null, so both keep their defaults (7 and "anon"); the
    // unknown key is skipped together with everything nested in it.
    auto s = fromJson<ScoreItem>(R"({"uid":"u9","extra":{"deep":[1,{"x":null}]},"nick":null})");
    EXPECT_EQ(s, (ScoreItem{"anon", 7, "u9"}));
    EXPECT_EQ(fromJson<ScoreItem>("{}"), ScoreItem{});

    // Defaults apply inside nested values too: an empty object in the array still adds one
    // element, filled with defaults.
    Board b = fromJson<Board>(R"({"best":{"score":3},"items":[{}],"bonus":null})");
    EXPECT_EQ(b.best, (ScoreItem{"anon", 3, ""}));
    EXPECT_EQ(b.items, std::vector<ScoreItem>{ScoreItem{}});
    EXPECT_FALSE(b.bonus.has_value());
    // A whole number written as a float still fits an int field.
    EXPECT_EQ(fromJson<ScoreItem>(R"({"score":3.0})").score, 3);
}

struct BadCase {
    const char* text;
    const char* message;  // the JsonError message starts with this
};

class JsonBadInputTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(JsonBadInputTest, ThrowsJsonErrorNamingTheField) {
    try {
        fromJson<Board>(GetParam().text);
        // Reached only when nothing was thrown. An exception of another type passes the handler
        // below and fails the test as well.
        FAIL() << "no throw for " << GetParam().text;
    } catch (const JsonError& e) {
        // rfind with position 0 can match only at the start, so a result of 0 means "starts with"
        // and the rest of the message is free to vary.
        EXPECT_EQ(std::string(e.what()).rfind(GetParam().message, 0), 0u)
            << "message: " << e.what();
    }
}

// Paths count elements from zero, so a fault in the second item reads items[1]. A wrong type at
// the root has no field to name. A null inside an array is an error, unlike a null field, which
// keeps its default. The score -2147483649 is one below the smallest 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonBadInputTest,
    ::testing::Values(
        BadCase{R"({"best":{"score":"12"}})", "field 'best.score': expected number, got string"},
        BadCase{R"({"title":5})", "field 'title': expected string, got 5"},
        BadCase{R"({"items":[{"score":1},{"nick":[]}]})",
                "field 'items[1].nick': expected string, got array"},
        BadCase{R"({"ranks":[1,2.5]})", "field 'ranks[1]': expected integer, got 2.5"},
        BadCase{R"({"best":{"score":5000000000}})",
                "field 'best.score': 5000000000 is out of range"},
        BadCase{R"({"best":{"score":-2147483649}})",
                "field 'best.score': -2147483649 is out of range"},
        BadCase{R"({"items":{}})", "field 'items': expected array, got object"},
        BadCase{R"({"best":[]})", "field 'best': expected object, got array"},
        BadCase{R"({"open":1})", "field 'open': expected boolean, got 1"},
        BadCase{R"({"ratio":"fast"})", "field 'ratio': expected number, got string"},
        BadCase{R"({"bonus":"1"})", "field 'bonus': expected number, got string"},
        BadCase{R"({"tags":["a",null]})", "field 'tags[1]': expected string, got null"},
        BadCase{R"([1,2])", "expected object, got array"},
        BadCase{R"({"title":)", "malformed JSON"}, BadCase{"", "malformed JSON"},
        BadCase{R"({"title":"a"} x)", "malformed JSON"},
        BadCase{R"({"ratio":1e400})", "malformed JSON"},
        BadCase{R"({"best":{"score":-77776e888888888}})", "malformed JSON"}));

// For example, nested(3) gives [[[]]], an empty array three levels deep.
std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonTest, DeepOrLongTextIsRefusedBeforeItIsParsed) {
    // A deep value followed by another key once overflowed the stack copying the tree.
    const std::string deep = R"({"extra":)" + nested(80000) + R"(,"nick":"a"})";
    EXPECT_THROW(fromJson<ScoreItem>(deep), JsonError);
    EXPECT_THROW(engine::JsonDocument::parse(deep), JsonError);
    EXPECT_THROW(engine::parseJson<nlohmann::json>(deep), JsonError);

    struct Case {
        std::string text;
        engine::JsonLimits limits;
        bool taken;
    };
    // The outer object counts as a level, so this text is 1 + 3 = 4 deep: a limit of 4 takes it
    // and a limit of 3 refuses it. The byte limit is inclusive in the same way.
    const std::string within = R"({"extra":)" + nested(3) + R"(,"nick":"a"})";
    const Case cases[] = {
        {within, {1000, 4}, true},
        {within, {1000, 3}, false},
        {within, {within.size(), 64}, true},
        {within, {within.size() - 1, 64}, false},
        // Brackets inside texts, escaped quotes included, are not nesting.
        {R"({"nick":"[[[[\"[[[[","uid":"}}}}"})", {1000, 1}, true},
        // Closing brackets that open nothing do not buy depth for what follows.
        {R"(]]]]{"extra":[[1]]})", {1000, 2}, false},
    };
    for (const Case& c : cases) {
        bool taken = true;
        try {
            engine::checkJsonLimits(c.text, c.limits);
        } catch (const JsonError&) {
            taken = false;
        }
        EXPECT_EQ(taken, c.taken) << c.text << " within " << c.limits.maxBytes << " bytes, "
                                  << c.limits.maxDepth << " levels";
    }
}

TEST(JsonTest, ErrorMessagesStayShortWhateverTheText) {
    // Stays below the 1 << 20 (1048576) byte limit passed below, so the length alone is no ground
    // for refusal.
    const std::string huge(300000, 'x');
    for (const std::string& text :
         {"{\"nick\":\"" + huge, "{\"nick\":" + huge + "}", "\"" + huge + "\" x"}) {
        try {
            fromJson<ScoreItem>(text, {1 << 20, 64});
            FAIL() << "taken";
        } catch (const JsonError& e) {
            EXPECT_LT(std::string(e.what()).size(), 400u) << e.what();
        }
    }
}

TEST(JsonTest, ErrorsAreEngineErrors) {
    EXPECT_THROW(fromJson<ScoreItem>("nope"), engine::Error);
}

TEST(JsonTest, InvalidUtf8IsReplacedNotThrown) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xff escape. The byte 0xFF can't occur in valid UTF-8; the expected result holds U+FFFD in
    // its place.
    ScoreItem s{std::string("a\xff") + "b", 1, ""};
    std::string text;
    ASSERT_NO_THROW(text = toJson(s));
    EXPECT_EQ(fromJson<ScoreItem>(text).nick,
              "a\xEF\xBF\xBD"
              "b");
}

}  // namespace
