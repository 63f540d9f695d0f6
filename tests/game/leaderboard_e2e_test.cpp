// The headless game against the real leaderboard server: the nickname dialog's first save, the
// rank it reads, and another player's save moving it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <httplib.h>

#include "core/perm_data.h"
#include "online/network_manager.h"
#include "online/rank_manager.h"
#include "platform/net/http.h"
#include "platform/scene/game_object.h"
#include "platform/widgets/text.h"
#include "platform/widgets/ui.h"
#include "support/child_process.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;
using testing_support::ServerProcess;
using namespace tumbrix;

// Runs the built game scene against a live server process with its own temporary database, so a
// score typed in under a nickname goes out over HTTP and comes back as a rank. SetUp starts the
// server before it builds the scene, then hands the scene its HTTP client and the server's address
// before the first frame runs. The test alternates button presses with pump, which advances frames
// while real time passes. TearDown goes the other way round: scene, server, then the database
// files.
class LeaderboardEndToEnd : public ::testing::Test {
  protected:
    ServerProcess server;
    std::filesystem::path db;
    engine::Http http;  // outlives the scene
    // Members are destroyed in reverse order of declaration, so standing after http makes the
    // fixture, and the scene it holds, go before the client that the scene points to.
    GameFixture g;

    void SetUp() override {
        db = std::filesystem::temp_directory_path() /
             ("tumbrix-e2e-" + std::to_string(::getpid()) + ".sqlite");
        // Process ids are reused, and a file left under the same name would bring old saves with
        // it; the first save below expects rank 1, which needs an empty table.
        std::filesystem::remove(db);
        ASSERT_TRUE(server.start({"--db", db.string(), "--save-rate", "0"}));
        g.store.setInt("sessionStart", 3);
        g.build();
        g.scene->services().http = &http;
        g.hub().gameObject().getComponent<NetworkManager>()->api = server.api();
    }
    void TearDown() override {
        g.scene.reset();
        server.stop();
        std::filesystem::remove(db);
        // In write-ahead mode SQLite keeps these two side files next to the database.
        std::filesystem::remove(db.string() + "-wal");
        std::filesystem::remove(db.string() + "-shm");
    }

    // Frames go on until `done`; the server answers in real time, so this waits for it (at
    // most ten real seconds).
    bool pump(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the deadline, so one that already holds returns true
        // without running a frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            g.run->frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void click(const std::string& name) {
        engine::ObjRef b = g.scene->ui().findButton(name);
        ASSERT_TRUE(b && b->activeInHierarchy()) << name;
        ASSERT_TRUE(g.click(b));
    }
    RankManager& rank() { return *g.hub().rankManager; }
};

TEST_F(LeaderboardEndToEnd, NicknameSaveShowsTheRankAndAnotherPlayerMovesIt) {
    NetworkManager& net = *g.hub().gameObject().getComponent<NetworkManager>();
    ASSERT_TRUE(pump([&] { return net.dateOk; })) << "start data from the server";
    const auto skew = net.currentTime - std::chrono::system_clock::now();
    EXPECT_LT(std::chrono::abs(skew), std::chrono::minutes(2)) << "the server's own clock";
    g.run->seconds(4.6);  // to the menu

    g.record().setAndSaveHiScore(500);
    click("rankButton");
    ASSERT_TRUE(rank().nickArea->activeSelf());
    ASSERT_TRUE(g.click(rank().nickArea->findDeep("InputField")));
    g.scene->input().pushText("Ann");
    g.run->frames(1);
    click("enterNickButton");
    ASSERT_TRUE(pump([&] { return !rank().nickArea->activeSelf(); })) << "the first save";
    ASSERT_TRUE(pump([&] { return rank().scoreboardArea->activeInHierarchy(); }));
    EXPECT_EQ(g.record().rankVal, 1);
    EXPECT_EQ(rank().mainRankText->text(), "排名: #1");
    ASSERT_GE(rank().container->childCount(), 1);
    auto* firstName =
        rank().container->child(0)->find("toppanel")->find("name")->getComponent<engine::Text>();
    EXPECT_EQ(firstName->text(), "Ann");

    // Someone else scores more.
    httplib::Client other("127.0.0.1", server.port);
    auto r =
        other.Post("/api/basic/tx/save",
                   R"({"uid":"42","nick":"Rival","score":900,"savedLevel":3})", "application/json");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200);

    // Nothing has told the game of the rival's 900 points, so it has to ask again; its own 500
    // then ranks second.
    rank().checkMainRank();
    ASSERT_TRUE(pump([&] { return g.record().rankVal == 2; })) << "the rank read sees the rival";
    EXPECT_EQ(rank().mainRankText->text(), "排名: #2");
    EXPECT_TRUE(rank().rankDown->activeSelf());

    // A better score of our own goes back to the top.
    rank().saveHiScore(1000);
    // 1000 beats the rival's 900, so the rank read back after this save is 1 again and the up
    // marker replaces the down one.
    ASSERT_TRUE(pump([&] { return g.record().rankVal == 1; }));
    EXPECT_TRUE(rank().rankUp->activeSelf());

    // The rival cannot overwrite our uid: our install's secret went with our saves.
    auto steal = other.Post("/api/basic/tx/save",
                            R"({"uid":")" + g.record().uid + R"(","nick":"x","score":0})",
                            "application/json");
    ASSERT_TRUE(steal);
    EXPECT_EQ(steal->status, 403);
}

}  // namespace
