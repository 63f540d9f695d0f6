// The connectivity check before guarded actions, on a scripted network.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_settings.h"
#include "online/internet_manager.h"
#include "online/network_manager.h"
#include "platform/net/http.h"
#include "platform/scene/game_object.h"
#include "support/game_fixture.h"
#include "ui/game_button_manager.h"

namespace {

using engine::ObjRef;
using engine::ScriptedReply;
using testing_support::GameFixture;
using namespace tumbrix;

// Runs the gate that holds an action back until a network probe has answered, with scripted
// replies in place of a real server. SetUp brings a whole game past its start-up; a test then
// turns the remote switch on or off, scripts the reply and calls check(), which hands over an
// action that raises `ran`. Replies land as frames are run, so the panels, `ran` and `sent` are
// read before and after those frames. The script has to be set before check(), because the probe
// takes its answer from it.
class InternetTest : public ::testing::Test {
  protected:
    engine::Http http;  // outlives the scene
    GameFixture g;
    std::vector<engine::HttpRequestSpec> sent;
    int ran = 0;

    void SetUp() override {
        g.store.setInt("sessionStart", 3);
        g.build();
        g.scene->services().http = &http;
        // No script is set during these seconds, so start-up requests leave no trace in `sent`.
        g.run->seconds(4.6);
    }

    void protect(bool on) { g.setRemote({{"internetprotect", on ? 1 : 0}}); }
    // Every probe gets `reply`, landing after `delayPolls` extra frames.
    void network(ScriptedReply reply) {
        // The reply is captured by value because the script is used after network() has returned.
        // A later call replaces the script but does not empty `sent`.
        http.setScripted([this, reply](const engine::HttpRequestSpec& spec) {
            sent.push_back(spec);
            return reply;
        });
    }
    static ScriptedReply offline(int delayPolls = 0) {
        ScriptedReply r;
        r.networkError = true;
        r.delayPolls = delayPolls;
        return r;
    }
    InternetManager& net() { return *g.hub().internetManager; }
    bool checking() { return GameFixture::shown(net().checkingPanel); }
    bool failed() { return GameFixture::shown(net().failPanel); }
    void check(ObjRef onFail = {}) {
        net().checkInternet([this] { ++ran; }, onFail);
    }
};

TEST_F(InternetTest, SwitchedOffTheActionRunsAtOnceEvenOffline) {
    protect(false);
    network(offline());
    // Shown by hand first, so the check below proves that checkInternet() hides the panel even
    // when it sends no probe.
    net().checkingPanel->setActive(true);
    check();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(checking());
    g.run->frames(3);
    EXPECT_TRUE(sent.empty()) << "no probe is sent";
    EXPECT_FALSE(failed());
    EXPECT_EQ(ran, 1);
}

TEST_F(InternetTest, OfflineShowsCheckingUntilTheProbeFailsThenTheNotice) {
    protect(true);
    // Three polls of delay put the answer between the two waits below: it is still out after 2
    // frames and has landed after 6.
    network(offline(3));
    ObjRef offer = g.scene->createObject("offer");
    offer->setActive(false);
    check(offer);
    EXPECT_TRUE(checking());
    EXPECT_EQ(ran, 0);
    g.run->frames(2);
    EXPECT_TRUE(checking()) << "the frame goes on while the probe is out";
    EXPECT_FALSE(failed());
    EXPECT_EQ(g.analytics.count("no_internet"), 0);
    g.run->frames(4);
    EXPECT_FALSE(checking());
    EXPECT_TRUE(failed());
    EXPECT_TRUE(offer->activeSelf()) << "the object named for failure is shown again";
    EXPECT_EQ(g.analytics.count("no_internet"), 1);
    EXPECT_EQ(ran, 0);
    g.run->frames(10);
    EXPECT_EQ(ran, 0) << "the action never runs";

    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, engine::HttpMethod::Get);
    EXPECT_EQ(sent[0].url, net().probeUrl());
    EXPECT_EQ(sent[0].url, g.hub().networkManager->startDataUrl())
        << "by default the probe asks the leaderboard server";

    net().hideBoxes();
    EXPECT_FALSE(failed());
    EXPECT_FALSE(checking());
}

struct ProbeCase {
    const char* what;
    ScriptedReply reply;
    bool connected;
};

TEST_F(InternetTest, OnlyAReplyWithoutNetworkOrHttpErrorCountsAsOnline) {
    protect(true);
    // A redirect counts as online, while a 404 or 503 does not, although a server did answer.
    const ProbeCase cases[] = {
        {"ok", ScriptedReply{200, ""}, true},
        {"redirect", ScriptedReply{302, ""}, true},
        {"not found", ScriptedReply{404, "gone"}, false},
        {"server error", ScriptedReply{503, ""}, false},
        {"network error", offline(), false},
    };
    for (const ProbeCase& c : cases) {
        SCOPED_TRACE(c.what);
        network(c.reply);
        // Clears the notice of the case before; without this a failing case could pass on an old
        // notice.
        net().hideBoxes();
        ran = 0;
        check();
        EXPECT_EQ(ran, 0) << "nothing runs before the answer";
        g.run->frames(3);
        EXPECT_EQ(ran, c.connected ? 1 : 0);
        EXPECT_FALSE(checking());
        EXPECT_EQ(failed(), !c.connected);
    }
}

TEST_F(InternetTest, OverlappingProbesEachAnswerTheirOwnAction) {
    protect(true);
    int calls = 0;
    http.setScripted([&calls](const engine::HttpRequestSpec&) {
        // The first probe is slow and fails; the second is quick and succeeds.
        ScriptedReply r = ++calls == 1 ? offline(4) : ScriptedReply{200, ""};
        return r;
    });
    // Two counters, since the shared `ran` could not tell which of the two actions was run.
    int first = 0, second = 0;
    net().checkInternet([&first] { ++first; }, {});
    net().checkInternet([&second] { ++second; }, {});
    g.run->frames(2);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    // Seven frames in all outlast the four polls of the first probe. Its failure brings up the
    // notice even though the second probe had succeeded.
    g.run->frames(5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(failed());
}

TEST_F(InternetTest, OfflineMenuStartKeepsThePlayerInTheMenu) {
    protect(true);
    network(offline());
    ASSERT_TRUE(GameFixture::shown(g.buttons().startPanel));
    // Kept to compare after the failed start, which must leave the level as it was.
    int level = g.hub().level;
    g.buttons().startWithInternetCheck();
    g.run->frames(3);
    EXPECT_TRUE(failed());
    EXPECT_TRUE(GameFixture::shown(g.buttons().startPanel));
    EXPECT_EQ(g.hub().level, level);
    // Going back to the menu clears the notice.
    g.buttons().backToMenu(false);
    EXPECT_FALSE(failed());
}

}  // namespace
