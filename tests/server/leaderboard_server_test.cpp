// The leaderboard server binary, run for real against each store: ranking, input checks, the
// install secret and the save limit.

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "input_check.h"
#include "leaderboard_server.h"
#include "support/child_process.h"
#include "support/required_tool.h"

namespace {

using nlohmann::json;
using testing_support::RedisProcess;
using testing_support::ServerProcess;

enum class StoreKind { Sqlite, Redis };

// Becomes the last part of each test's name, as in "BoardOutlivesARestart/Redis". GoogleTest wants
// these suffixes unique and made of letters, digits and underscores.
std::string storeName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Redis";
}

class LeaderboardServerTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    RedisProcess redis;
    ServerProcess server;
    std::filesystem::path dir;
    std::unique_ptr<httplib::Client> client;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("tumbrix-lb-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        // The name of a parameterized test contains a slash, for instance
        // "BoardOutlivesARestart/Sqlite", so the path is one level deeper than it looks and
        // create_directories has to make both levels.
        std::filesystem::create_directories(dir);
        // Rate 0 turns the save limit off, so that tests can save dozens of times in a row. The
        // test of the limit starts the server again with its own numbers.
        launch({"--save-rate", "0"});
    }
    void TearDown() override {
        // The client lets go of its kept-alive connection before the server stops, and the server
        // stops before its database directory is removed.
        client.reset();
        server.stop();
        std::filesystem::remove_all(dir);
    }

    // Serves as first start and as restart. The directory and a running Redis are kept, so a
    // second call brings up a new server on the same board. Tests use that to check what survives.
    void launch(std::vector<std::string> extra) {
        client.reset();
        server.stop();
        std::vector<std::string> args = extra;
        if (GetParam() == StoreKind::Redis) {
            // Redis is started only once per test; starting it again on a restart would lose the
            // board that the test wants to find. When it fails, a missing redis-server is told
            // apart from one that is there but did not come up.
            if (!redis.child.running() && !redis.start()) {
                if (testing_support::redisServerPath().empty())
                    SKIP_OR_FAIL_WITHOUT("redis-server");
                FAIL() << "redis-server did not start";
            }
            args.push_back("--redis");
            args.push_back("127.0.0.1:" + std::to_string(redis.port));
        } else {
            args.push_back("--db");
            args.push_back((dir / "board.sqlite").string());
        }
        ASSERT_TRUE(server.start(args)) << "tumbrix-server did not start";
        // A new client each time, because the restarted server may listen on another port.
        client = std::make_unique<httplib::Client>("127.0.0.1", server.port);
        client->set_keep_alive(true);
    }

    // Saves as the install of `uid` does (with its own secret) unless `secret` names another;
    // an empty one sends none.
    httplib::Result save(const std::string& uid, const std::string& nick, long long score,
                         int level = 1, std::optional<std::string> secret = std::nullopt) {
        json body = {{"rank", 0},       {"id", 0},         {"uid", uid},         {"nick", nick},
                     {"appver", "3.5"}, {"diamond", "0"},  {"score", score},     {"lastScore", 0},
                     {"httpStatus", 0}, {"resultCode", 0}, {"savedLevel", level}};
        // Three cases: nullopt uses the secret that belongs to the uid, so repeated saves for uid
        // 5 come from one install; a given text stands for another install; an empty one makes
        // raw() leave the header out.
        return raw(body.dump(), secret ? *secret : "install-" + uid);
    }
    // Sends the body exactly as given, so that tests can post what a JSON writer would not
    // produce.
    httplib::Result raw(const std::string& body, const std::string& secret = "") {
        httplib::Headers h;
        if (!secret.empty()) h.emplace("X-Tumbrix-Secret", secret);
        return client->Post("/api/basic/tx/save", h, body, "application/json");
    }
    // Expects 200 even for a uid the board does not know: such a player gets an answer with rank
    // 0, not an error.
    json rank(const std::string& uid) {
        auto r = client->Get(("/api/basic/tx/start/get/" + uid).c_str());
        EXPECT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        return json::parse(r->body);
    }
    static std::vector<std::string> nicks(const json& list) {
        std::vector<std::string> out;
        for (const auto& e : list) out.push_back(e["nick"]);
        return out;
    }
};

TEST_P(LeaderboardServerTest, StartDataCarriesTheServerClockInMinutes) {
    auto r = client->Get("/api/basic/tx/starter/data/");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200);
    const std::string t = json::parse(r->body)["systemTime"];
    // Only the shape is checked, since the time itself changes: two digits, two digits and four
    // digits joined by dots, a space, then hours and minutes, 16 characters in all. Seconds would
    // make it longer.
    ASSERT_EQ(t.size(), 16u) << t;
    EXPECT_EQ(t[2], '.');
    EXPECT_EQ(t[5], '.');
    EXPECT_EQ(t[10], ' ');
    EXPECT_EQ(t[13], ':');
}

TEST_P(LeaderboardServerTest, RankCountsHigherScoresAndTiesGoToWhoGotThereFirst) {
    ASSERT_EQ(save("1", "first", 500)->status, 200);
    ASSERT_EQ(save("2", "second", 700)->status, 200);
    ASSERT_EQ(save("3", "third", 500)->status, 200);
    ASSERT_EQ(save("4", "fourth", 100)->status, 200);
    EXPECT_EQ(rank("2")["rank"], 1);
    EXPECT_EQ(rank("1")["rank"], 2) << "reached 500 before uid 3";
    EXPECT_EQ(rank("3")["rank"], 3);
    EXPECT_EQ(rank("4")["rank"], 4);
    EXPECT_EQ(rank("999")["rank"], 0) << "an unknown player has no rank";

    // A lower score keeps the best, but the nick and level follow the latest save.
    auto r = save("2", "renamed", 10, 9);
    ASSERT_EQ(r->status, 200);
    json b = json::parse(r->body);
    EXPECT_EQ(b["rank"], 1);
    EXPECT_EQ(b["top10"][0]["score"], 700);
    EXPECT_EQ(b["top10"][0]["nick"], "renamed");
    EXPECT_EQ(b["top10"][0]["savedLevel"], 9);

    // Reaching 700 later ranks behind whoever held it first; passing moves ahead.
    save("4", "fourth", 700);
    EXPECT_EQ(rank("4")["rank"], 2);
    save("3", "third", 701);
    EXPECT_EQ(rank("3")["rank"], 1);
    EXPECT_EQ(rank("2")["rank"], 2);
}

TEST_P(LeaderboardServerTest, TopTenAndFiveNeighboursOnEachSide) {
    // Scores fall from 999 for p1 to 970 for p30, so each player's rank equals its number and the
    // expected rows can be read off directly.
    for (int i = 1; i <= 30; ++i)
        ASSERT_EQ(save(std::to_string(i), "p" + std::to_string(i), 1000 - i)->status, 200);
    json b = rank("20");
    EXPECT_EQ(b["rank"], 20);
    ASSERT_EQ(b["top10"].size(), 10u);
    EXPECT_EQ(nicks(b["top10"]).front(), "p1");
    EXPECT_EQ(nicks(b["top10"]).back(), "p10");
    EXPECT_EQ(b["top10"][3]["rank"], 4);
    // Five above, the player and five below make 11 rows, ranks 15 to 25. The player sits at index
    // 5 with p19 just before it.
    ASSERT_EQ(b["rest"].size(), 11u);
    EXPECT_EQ(b["rest"][0]["rank"], 15);
    EXPECT_EQ(b["rest"][5]["uid"], "20") << "the player's own row carries its uid";
    EXPECT_EQ(b["rest"][4]["uid"], "") << "nobody else's uid is shown";
    EXPECT_EQ(b["rest"][4]["nick"], "p19");
    EXPECT_EQ(b["rest"][10]["rank"], 25);
    // Every field of the client's record is there, in its order.
    std::vector<std::string> keys;
    for (auto& [k, v] : b["rest"][0].items()) keys.push_back(k);
    // The same eleven fields that the reference record in the LeaderboardAnswer test lists.
    EXPECT_EQ(keys.size(), 11u);

    json edge = rank("2");
    ASSERT_EQ(edge["rest"].size(), 7u) << "one above, the player, five below";
    EXPECT_EQ(edge["rest"][0]["nick"], "p1");
    EXPECT_EQ(edge["top10"][1]["uid"], "2") << "marked in the top ten too";
    EXPECT_EQ(edge["top10"][0]["uid"], "");
    json last = rank("30");
    // The last player has nobody below, so the window shrinks to ranks 25 to 30 and is not filled
    // up from above.
    ASSERT_EQ(last["rest"].size(), 6u);
    EXPECT_EQ(last["rest"].back()["uid"], "30");
    // Rank 30 is outside the top ten, so no row there is the player's own and none may show a uid.
    for (const auto& e : last["top10"]) EXPECT_EQ(e["uid"], "");
}

struct BadSave {
    const char* what;
    std::string body;
};

TEST_P(LeaderboardServerTest, BadInputGets400AndChangesNothing) {
    // The row that the bad saves aim at. The bad saves carry no secret, and this row is bound to
    // one, so a body that slipped past the input check would be met with 403 and not the expected
    // 400.
    ASSERT_EQ(save("7", "keep", 50)->status, 200);
    const std::string longNick(25, 'n');
    const std::vector<BadSave> cases = {
        {"not JSON", "{\"uid\":\"7\","},
        {"not an object", "[1,2]"},
        {"uid with a letter", R"({"uid":"7a","nick":"x","score":99})"},
        {"uid of 21 digits", R"({"uid":"123456789012345678901","nick":"x","score":99})"},
        {"uid a number", R"({"uid":7,"nick":"x","score":99})"},
        {"empty uid", R"({"uid":"","nick":"x","score":99})"},
        {"lone minus", R"({"uid":"-","nick":"x","score":99})"},
        {"nick of 25 characters", R"({"uid":"7","nick":")" + longNick + R"(","score":99})"},
        {"nick not UTF-8", "{\"uid\":\"7\",\"nick\":\"a\xff\",\"score\":99}"},
        {"nick with a newline", R"({"uid":"7","nick":"a\nb","score":99})"},
        {"nick with a C1 control", R"({"uid":"7","nick":"a\u0085b","score":99})"},
        {"score below 0", R"({"uid":"7","nick":"x","score":-1})"},
        {"score above 2^31-1", R"({"uid":"7","nick":"x","score":2147483648})"},
        {"score a fraction", R"({"uid":"7","nick":"x","score":99.5})"},
        {"score a text", R"({"uid":"7","nick":"x","score":"99"})"},
        {"no score", R"({"uid":"7","nick":"x"})"},
    };
    for (const auto& c : cases) {
        auto r = raw(c.body);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->status, 400) << c.what;
        // With exceptions switched off, a body that is not JSON parses to a discarded value, for
        // which contains() is false. The check then fails with the case's name instead of throwing
        // out of the loop.
        EXPECT_TRUE(json::parse(r->body, nullptr, false).contains("error")) << c.what;
    }
    // Over 4 KiB, or far too large to read: refused as too large, and the connection is not
    // reused.
    auto over = raw(R"({"uid":"7","nick":"x","score":1,"pad":")" + std::string(4100, 'a') + "\"}");
    ASSERT_TRUE(over);
    EXPECT_EQ(over->status, 413);
    auto huge = raw(std::string(100 * 1024, ' '));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    json b = rank("7");
    // One row, with its old nick and score: the refused saves neither changed uid 7 nor added a
    // player.
    EXPECT_EQ(b["top10"].size(), 1u);
    EXPECT_EQ(b["top10"][0]["nick"], "keep");
    EXPECT_EQ(b["top10"][0]["score"], 50);
    // The path decodes to 7' OR 1=1, which is not a plain number and so is refused as a uid.
    EXPECT_EQ(client->Get("/api/basic/tx/start/get/7%27%20OR%201=1")->status, 400);

    // The edges that are fine.
    EXPECT_EQ(save("-12345678901234567890", "李雷韩梅梅小明王芳陈东李四张三", 2147483647)->status,
              200);
    EXPECT_EQ(save("8", std::string(24, 'n'), 0)->status, 200);
    EXPECT_EQ(rank("-12345678901234567890")["rank"], 1);
}

// One step in a sequence of saves to the same row. The order of steps matters, because an accepted
// one can change who may write the row next.
struct SaveAttempt {
    const char* who;
    std::string nick;
    std::string secret;
    int status;
};

TEST_P(LeaderboardServerTest, AUidIsBoundToTheFirstSecretSavedWithIt) {
    ASSERT_EQ(save("5", "mine", 10)->status, 200);
    // Knowing the nick does not help once a secret is bound: the third attempt has the right nick
    // and still gets 403. The last has the right secret and may change the nick freely.
    const std::vector<SaveAttempt> attempts = {
        {"another install", "thief", "install-b", 403},
        {"a save with no secret", "thief", "", 403},
        {"another install that knows the nick", "mine", "install-b", 403},
        {"the install itself, renamed", "mine2", "install-5", 200},
    };
    for (const auto& a : attempts)
        EXPECT_EQ(save("5", a.nick, 9999, 1, a.secret)->status, a.status) << a.who;
    json b = rank("5");
    EXPECT_EQ(b["top10"][0]["nick"], "mine2");
    EXPECT_EQ(b["top10"][0]["score"], 9999);
}

TEST_P(LeaderboardServerTest, ARowSavedWithoutASecretIsClaimedOnlyWithItsNick) {
    ASSERT_EQ(save("6", "legacy", 40, 1, "")->status, 200) << "a client without a secret saves";
    ASSERT_EQ(save("7", "other", 30)->status, 200);
    // While no secret is bound, asking by uid behaves as if the player were unknown: rank 0, no
    // neighbours and no uid on the row, although the row itself is in the top ten.
    json hidden = rank("6");
    EXPECT_EQ(hidden["rank"], 0) << "a guessed uid does not lead to its row";
    EXPECT_TRUE(hidden["rest"].empty());
    EXPECT_EQ(hidden["top10"][0]["uid"], "");

    // The third step binds the row to its secret. The fourth sends the very same nick and score
    // with another secret and fails only because of that, so these two must stay in this order.
    const std::vector<SaveAttempt> attempts = {
        {"a stranger with a secret", "thief", "install-x", 403},
        {"a stranger without one", "thief", "", 403},
        {"the install that made it, now with a secret", "legacy", "install-6", 200},
        {"a stranger once it is bound, nick and all", "legacy", "install-x", 403},
    };
    for (const auto& a : attempts)
        EXPECT_EQ(save("6", a.nick, 99, 1, a.secret)->status, a.status) << a.who;
    json b = rank("6");
    EXPECT_EQ(b["rank"], 1);
    EXPECT_EQ(b["rest"][0]["uid"], "6");
    EXPECT_EQ(b["rest"][0]["score"], 99);
}

TEST_P(LeaderboardServerTest, TooManySavesFromOneAddressAreSlowedDown) {
    launch({"--save-rate", "3", "--save-burst", "3"});
    std::vector<int> statuses;
    for (int i = 0; i < 10; ++i) statuses.push_back(save("6", "fast", i)->status);
    int limited = 0;
    for (int s : statuses) limited += s == 429;
    // Three pass at once and three more for each second the loop takes, so within one second at
    // most six of the ten get through and at least four are refused.
    EXPECT_GE(limited, 4) << "three at once, then three a second";
    EXPECT_EQ(statuses[0], 200);
    auto r = client->Get("/api/basic/tx/start/get/6");
    EXPECT_EQ(r->status, 200) << "reads are not limited";
}

TEST_P(LeaderboardServerTest, BoardOutlivesARestart) {
    save("1", "a", 30);
    save("2", "b", 40);
    launch({"--save-rate", "0"});
    EXPECT_EQ(rank("1")["rank"], 2);
    EXPECT_EQ(rank("2")["rank"], 1);
    // Uid 3 ties the 30 that uid 1 reached before the restart. It lands behind only if the order
    // of reaching is kept in the store; a count that began again with each server could put it in
    // front.
    save("3", "c", 30);
    EXPECT_EQ(rank("3")["rank"], 3) << "the order of reaching survives too";
}

TEST_P(LeaderboardServerTest, TheTopTenTakesInWhoeverPassesItsLast) {
    // p1 has 1900 down to p12 with 800; the tenth, p10, has 1000.
    for (int i = 1; i <= 12; ++i)
        ASSERT_EQ(save(std::to_string(i), "p" + std::to_string(i), 100 * (20 - i))->status, 200);
    // p12 rises from 800 to the 1000 that p10 already holds. The tie leaves p10 in tenth place,
    // puts p12 at 11 and pushes p11, with 900, down to 12.
    json b = json::parse(save("12", "p12", 1000)->body);
    EXPECT_EQ(nicks(b["top10"]).back(), "p10") << "a tie reached later stays behind";
    EXPECT_EQ(b["rank"], 11);

    // 1850 falls between p1 with 1900 and p2 with 1800, so this save enters at second place.
    // Everyone from p2 on moves down one, and p10 drops out to rank 11.
    b = json::parse(save("11", "eleven", 1850, 4)->body);
    const std::vector<std::string> expected = {"p1", "eleven", "p2", "p3", "p4",
                                               "p5", "p6",     "p7", "p8", "p9"};
    EXPECT_EQ(nicks(b["top10"]), expected);
    EXPECT_EQ(b["top10"][1]["uid"], "11");
    EXPECT_EQ(b["top10"][1]["savedLevel"], 4);
    // The same list read by another player: the order is equal, but the uid that was shown to
    // player 11 in its own answer is blank here.
    json out = rank("10");
    EXPECT_EQ(out["rank"], 11);
    EXPECT_EQ(nicks(out["top10"]), expected) << "read, not only saved";
    EXPECT_EQ(out["top10"][1]["uid"], "");

    launch({"--save-rate", "0"});
    EXPECT_EQ(nicks(rank("3")["top10"]), expected) << "and after a restart";
}

TEST_P(LeaderboardServerTest, AClaimWithNoBetterScoreStillBindsTheSecret) {
    ASSERT_EQ(save("8", "legacy", 500, 1, "")->status, 200);
    // Score, nick and level all stay as they were; the secret is the only thing this save changes.
    // A server that skipped the write for lack of a better score would lose the claim, and the
    // save without a secret below would still get in.
    ASSERT_EQ(save("8", "legacy", 10, 1, "install-8")->status, 200)
        << "the same nick and level with a lower score";
    EXPECT_EQ(save("8", "legacy", 600, 1, "")->status, 403) << "the nick alone writes it no more";
    json b = rank("8");
    EXPECT_EQ(b["rank"], 1) << "a bound row is found from its uid";
    EXPECT_EQ(b["rest"][0]["score"], 500);
}

TEST_P(LeaderboardServerTest, AcknowledgedSavesOutliveAKilledServer) {
    // Several connections at once, so that saves share transactions.
    constexpr int kClients = 4, kEach = 25;
    std::vector<std::thread> clients;
    // One list per thread, all made before the threads start, so each thread appends to its own
    // without a lock and the outer vector does not move under them.
    std::vector<std::vector<std::string>> acknowledged(kClients);
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            // Each thread has a client and a connection of its own, which is what lets saves reach
            // the server at the same time.
            httplib::Client own("127.0.0.1", server.port);
            own.set_keep_alive(true);
            own.set_read_timeout(5);
            for (int i = 0; i < kEach; ++i) {
                // 1000 + c * 25 + i gives the uids 1000 to 1099 without overlap, so every save
                // makes a new row.
                const std::string uid = std::to_string(1000 + c * kEach + i);
                const json body = {{"uid", uid},      {"nick", "k" + uid}, {"score", 10 + i},
                                   {"rank", 0},       {"id", 0},           {"appver", "3.5"},
                                   {"diamond", "0"},  {"lastScore", 0},    {"httpStatus", 0},
                                   {"resultCode", 0}, {"savedLevel", 1}};
                auto r = own.Post("/api/basic/tx/save", {{"X-Tumbrix-Secret", "install-" + uid}},
                                  body.dump(), "application/json");
                if (r && r->status == 200) acknowledged[size_t(c)].push_back(uid);
            }
        });
    }
    for (auto& t : clients) t.join();
    // All answers are in by now, and SIGKILL leaves the server no moment to write anything more.
    // What the next server finds must have been stored before the 200 was sent. With Redis only
    // the server dies; the store runs on.
    server.child.killWith(SIGKILL);

    launch({"--save-rate", "0"});
    int count = 0;
    for (const auto& list : acknowledged) {
        for (const std::string& uid : list) {
            EXPECT_GT(rank(uid)["rank"], 0) << uid << " was acknowledged";
            ++count;
        }
    }
    // Without this the loop above would pass on empty lists, had no save been acknowledged at all.
    EXPECT_EQ(count, kClients * kEach);
}

INSTANTIATE_TEST_SUITE_P(Stores, LeaderboardServerTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Redis), storeName);

// The SQLite log starts over every few transactions here (it holds 16 pages at most), while
// saves and reads go on from several connections.
TEST(SqliteLog, StartedOverUnderLoadItKeepsEverySaveAndItsOrder) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tumbrix-log-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Kept in one place because the server is started twice and must come up the second time on
    // the same database with the same settings.
    const std::vector<std::string> args = {
        "--save-rate",    "0", "--address-save-rate", "0", "--db", (dir / "board.sqlite").string(),
        "--db-log-pages", "16"};
    ServerProcess server;
    ASSERT_TRUE(server.start(args));
    constexpr int kClients = 4, kEach = 30;
    std::atomic<bool> saving{true};
    std::atomic<int> refused{0};
    std::thread reader([&] {
        httplib::Client c("127.0.0.1", server.port);
        c.set_read_timeout(5);
        // Reads go on for as long as the savers run, over uids 0 to 49, some of which may not be
        // saved yet; the answers are not looked at. The cap of 5000 ends the loop in any case.
        for (int i = 0; saving && i < 5000; ++i)
            c.Get("/api/basic/tx/start/get/" + std::to_string(i % 50));
    });
    std::vector<std::thread> clients;
    for (int k = 0; k < kClients; ++k) {
        clients.emplace_back([&, k] {
            httplib::Client c("127.0.0.1", server.port);
            c.set_keep_alive(true);
            c.set_read_timeout(5);
            for (int i = 0; i < kEach; ++i) {
                // Every player saves twice, the second time better; scores are all different.
                const int uid = k * kEach + i, score = 10 * uid + (i % 2);
                // Uid 31 is i = 1 of the second thread: its score is 310 + 1 = 311, then 316.
                // Everything a uid saves stays below ten times the next uid, so no two players tie
                // and a higher uid ranks higher.
                for (int better : {0, 5}) {
                    const json body = {{"uid", std::to_string(uid)},
                                       {"nick", "n" + std::to_string(uid)},
                                       {"score", score + better},
                                       {"savedLevel", 1}};
                    auto r = c.Post("/api/basic/tx/save",
                                    {{"X-Tumbrix-Secret", "install-" + std::to_string(uid)}},
                                    body.dump(), "application/json");
                    // Counts a lost connection as well as any status other than 200, and leaves
                    // the check to the main thread once the savers have been joined.
                    if (!r || r->status != 200) ++refused;
                }
            }
        });
    }
    for (auto& t : clients) t.join();
    saving = false;
    reader.join();
    EXPECT_EQ(refused, 0);
    // Each save writes a few pages: a log never started over would hold some megabytes.
    EXPECT_LT(std::filesystem::file_size(dir / "board.sqlite-wal"), 512u * 1024);
    // Killed and not stopped, so the log is left as it is and the next start has to recover from
    // it.
    server.child.killWith(SIGKILL);

    ASSERT_TRUE(server.start(args));
    httplib::Client c("127.0.0.1", server.port);
    constexpr int kPlayers = kClients * kEach;
    // Every seventh player, 18 in all from 0 to 119, taken from each saver's range.
    for (int uid = 0; uid < kPlayers; uid += 7) {
        auto r = c.Get("/api/basic/tx/start/get/" + std::to_string(uid));
        ASSERT_TRUE(r);
        const json b = json::parse(r->body);
        // Scores rise with the uid, so uid 119 is first and uid 0 is last at 120.
        EXPECT_EQ(b["rank"], kPlayers - uid) << uid;
        ASSERT_FALSE(b["rest"].empty());
        bool own = false;
        for (const auto& e : b["rest"])
            if (e["uid"] == std::to_string(uid))
                own = e["score"] == 10 * uid + (uid % kEach % 2) + 5;
        EXPECT_TRUE(own) << uid << " keeps its better score";
    }
    server.stop();
    std::filesystem::remove_all(dir);
}

TEST(LeaderboardInputCheck, NicknamesShowSomethingAndKeepTheirPlace) {
    using tumbrix::server::validNick;
    std::string han;
    for (int i = 0; i < 24; ++i) han += "李";
    struct Case {
        std::string nick;
        bool valid;
        const char* why;
    };
    // A nick needs at least one visible character, so blanks, fillers and zero-width characters
    // fail alone but pass beside letters. Direction controls are refused even beside letters,
    // since they could reorder the text shown around them, while letters that run right to left by
    // nature are fine. Bytes that are not valid UTF-8 and control characters are refused wherever
    // they stand.
    const Case cases[] = {
        {"Ann", true, "plain"},
        {"  Ann  ", true, "spaces around a name"},
        {std::string(24, 'a'), true, "24 characters"},
        {std::string(25, 'a'), false, "25 characters"},
        {han, true, "72 bytes, 24 characters"},
        {han + "李", false, "25 characters of three bytes"},
        {"😀 emoji", true, "four-byte characters"},
        {"مرحبا", true, "right-to-left letters order themselves"},
        {"Zoë\u0301", true, "a combining mark on a letter"},
        {"", false, "empty"},
        {"   ", false, "blank"},
        {"\u3000\u00a0\u2003", false, "wide and no-break spaces"},
        {"\u200b\u200c\u200d\u2060\ufeff", false, "zero-width only"},
        {"\u3164\u115f", false, "Hangul fillers"},
        {"a\u200bb", true, "a zero-width space between letters shows the letters"},
        {"evil\u202egnp.exe", false, "right-to-left override"},
        {"\u202aab", false, "left-to-right embedding"},
        {"ab\u2067", false, "right-to-left isolate"},
        {"ab\u2069", false, "isolate end"},
        {"ab\u200f", false, "right-to-left mark"},
        {"ab\u061c", false, "Arabic letter mark"},
        {"\xc0\xaf", false, "overlong"},
        {"\xed\xa0\x80", false, "surrogate"},
        {"\xe6\x9d", false, "cut short"},
        {"a\x7f", false, "delete"},
        {"a\nb", false, "newline"},
    };
    for (const auto& c : cases) EXPECT_EQ(validNick(c.nick), c.valid) << c.why;
}

TEST(LeaderboardAnswer, WrittenExactlyAsTheJsonLibraryWouldWriteIt) {
    using tumbrix::server::BoardEntry;
    // The records as the client decodes them, built the plain way.
    auto reference = [](const tumbrix::server::Board& b) {
        auto list = [](const std::vector<BoardEntry>& entries) {
            // ordered_json keeps fields in the order they are added. The plain json type would
            // sort them by name, and the texts compared below have to match byte for byte.
            nlohmann::ordered_json out = nlohmann::ordered_json::array();
            for (const auto& e : entries)
                out.push_back({{"rank", e.rank},
                               {"id", 0},
                               {"uid", e.uid},
                               {"nick", e.nick},
                               {"appver", ""},
                               {"diamond", ""},
                               {"score", e.score},
                               {"lastScore", 0},
                               {"httpStatus", 0},
                               {"resultCode", 0},
                               {"savedLevel", e.savedLevel}});
            return out;
        };
        nlohmann::ordered_json j{{"top10", list(b.top10)},
                                 {"rest", list(b.rest)},
                                 {"rank", b.rank},
                                 {"httpStatus", 200},
                                 {"resultCode", 0}};
        // Compact output with non-ASCII characters left as they are. The replace handler writes
        // U+FFFD for bytes that are not UTF-8, where the default would throw.
        return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    };
    // Covers the empty text, quotes and backslashes, controls with and without a short escape,
    // characters of two to four bytes, and broken UTF-8: a stray byte, a sequence cut short, an
    // overlong form and a surrogate.
    const std::vector<std::string> nicks = {
        "",          "Ann",          "say \"hi\"", "back\\slash", "李小龍",      "😀 emoji",
        "tab\there", "\x01\x1f\b\f", "a\x7f",      "\xc2\x80",    "\xff broken", "cut \xe6\x9d",
        "\xc0\xaf",  "\xed\xa0\x80"};
    tumbrix::server::Board board;
    board.rank = 12;
    for (size_t i = 0; i < nicks.size(); ++i) {
        // Mixes the extremes in different rhythms: every second uid is the lowest 64-bit number,
        // every third score is 0 and the others 2147483647, and levels run from -3 to 10. Index 3
        // gives rank 4, the lowest uid, score 0 and level 0. The first ten records go to top10 and
        // the last four to rest.
        BoardEntry e{int(i) + 1, i % 2 ? "-9223372036854775808" : std::to_string(i), nicks[i],
                     i % 3 ? 2147483647 : 0, int(i) - 3};
        (i < 10 ? board.top10 : board.rest).push_back(e);
    }
    EXPECT_EQ(tumbrix::server::LeaderboardServer::answer(board), reference(board));
    // An empty board still has to write both lists as [] and not leave them out.
    EXPECT_EQ(tumbrix::server::LeaderboardServer::answer({}), reference({}));
}

}  // namespace
