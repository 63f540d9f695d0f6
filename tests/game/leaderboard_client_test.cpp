// The leaderboard client on a scripted network: server time, rank reads, saves, the nickname
// dialog, the list and the share buttons.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "core/perm_data.h"
#include "device/social_share_manager.h"
#include "economy/fuel_recover_manager.h"
#include "economy/score_result.h"
#include "economy/upgrade_manager.h"
#include "online/network_manager.h"
#include "online/rank_manager.h"
#include "online/remote_data_manager.h"
#include "platform/base/log.h"
#include "platform/net/http.h"
#include "platform/net/json.h"
#include "platform/routine/time.h"
#include "platform/scene/game_object.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/scroll_view.h"
#include "platform/widgets/text.h"
#include "platform/widgets/ui.h"
#include "support/game_fixture.h"
#include "support/screen_layout.h"

namespace {

using engine::ObjRef;
using engine::ScriptedReply;
using testing_support::GameFixture;
using namespace tumbrix;

// Drives the whole game against canned server answers and checks what the client sends, stores,
// logs and shows. Requests go to a script that records them in `sent` and picks an answer from
// `replies` by path, so a test steers the server by changing that map before the request goes out.
// Answers land as frames are run, which is why tests look at the state right after a call and
// again some frames later. Most tests first go through toMenu(), which lets the start-up traffic
// finish and empties `sent`, so that later counts start from zero.
constexpr const char* kStart = "/basic/tx/starter/data/";
// A prefix, not a whole path: the player's uid follows it in the URL.
constexpr const char* kRank = "/basic/tx/start/get/";
constexpr const char* kSave = "/basic/tx/save";

ScriptedReply ok(std::string body, int delayPolls = 0) {
    ScriptedReply r;
    r.body = std::move(body);
    r.delayPolls = delayPolls;
    return r;
}

// The error text is set because the client copies it into its log, as in "ERR:could not connect",
// and tests look for that line.
ScriptedReply offline() {
    ScriptedReply r;
    r.networkError = true;
    r.errorText = "could not connect";
    return r;
}

// A rank of 0 is enough for top-ten entries, whose rows are numbered by position. Below the top
// ten the given rank is shown, and 0 gives a bare "#".
ScoreItem entry(const std::string& uid, const std::string& nick, int score, int rank = 0) {
    ScoreItem i;
    i.uid = uid;
    i.nick = nick;
    i.score = score;
    i.rank = rank;
    return i;
}

// Built with the same JSON code and type that the client decodes, so the text can also be compared
// with the stored board character by character.
std::string board(int rank, std::vector<ScoreItem> top, std::vector<ScoreItem> rest = {}) {
    ScoreResult r;
    r.rank = rank;
    r.top10 = std::move(top);
    r.rest = std::move(rest);
    return engine::toJson(r);
}

class LeaderboardClientTest : public ::testing::Test {
  protected:
    engine::Http http;  // outlives the scene
    GameFixture g;
    std::vector<engine::HttpRequestSpec> sent;
    // Answers by path (the part after the base URL, without the uid of a rank read).
    std::map<std::string, ScriptedReply> replies;

    void SetUp() override {
        // Capture starts before build(), so lines logged during start-up can be checked too.
        engine::Log::beginCapture();
        g.store.setInt("sessionStart", 3);
        // The time has minutes but no seconds, the form the client accepts.
        replies[kStart] = ok(R"({"systemTime":"05.03.2021 14:07","version":7})");
        replies[kRank] = ok(board(1, {}));
        replies[kSave] = ok(board(1, {}));
        // The map is read when a request is made, so a test can swap a reply later without setting
        // a new script. A path with no entry gets a default reply.
        http.setScripted([this](const engine::HttpRequestSpec& spec) {
            sent.push_back(spec);
            return replies[pathOf(spec.url)];
        });
        g.build();
        // Done before any frame is run: the first frame asks for the start data, and that request
        // has to reach the script.
        g.scene->services().http = &http;
    }
    void TearDown() override { engine::Log::endCapture(); }

    // Cuts the base URL, then reduces a rank read to kRank whatever uid ends it. The start-data
    // path is not caught by that test, since "/start/" and "/starter/" differ after "start". A URL
    // outside the base is returned whole.
    std::string pathOf(const std::string& url) {
        const std::string& api = net().api;
        std::string path = url.rfind(api, 0) == 0 ? url.substr(api.size()) : url;
        if (path.rfind(kRank, 0) == 0) return kRank;
        return path;
    }
    // To the menu, with the start-up requests answered and forgotten.
    void toMenu() {
        // Only the list of requests is cleared. What the start-up answers changed, such as the
        // server time and the rank of 1, stays in the game.
        g.run->seconds(4.6);
        sent.clear();
    }
    int count(const std::string& path) {
        int n = 0;
        for (auto& s : sent) n += pathOf(s.url) == path;
        return n;
    }
    NetworkManager& net() { return *g.hub().networkManager; }
    RankManager& rank() { return *g.hub().rankManager; }
    ObjRef nick(const char* child) { return rank().nickArea->findDeep(child); }
    engine::Text* text(const ObjRef& o) { return o->getComponent<engine::Text>(); }
    // Presses the field and types on the keyboard.
    void typeNick(const std::string& s) {
        // The click gives the field the keyboard, so it has to come before the text; the frame
        // afterwards delivers the typed text. A failed ASSERT leaves only this helper, so callers
        // must check for it.
        ASSERT_TRUE(g.click(nick("InputField")));
        g.scene->input().pushText(s);
        g.run->frames(1);
    }
    void click(const std::string& name) {
        ObjRef b = g.scene->ui().findButton(name);
        ASSERT_TRUE(b && b->activeInHierarchy()) << name << " is not on screen";
        ASSERT_TRUE(g.click(b));
    }
    // Rows come in display order and include the separator, which tests must allow for when they
    // count or index.
    std::vector<ObjRef> rows() {
        std::vector<ObjRef> out;
        for (auto* c : rank().container->children()) out.push_back(c->ref());
        return out;
    }
    // Nothing here is checked for null, so the row must have a "toppanel" with a child of this
    // name.
    static std::string label(const ObjRef& row, const char* name) {
        return row->find("toppanel")->find(name)->getComponent<engine::Text>()->text();
    }
    // The player's row shows whole and no row is cut by the viewport's top edge.
    void expectWholeRowsAround(const ObjRef& own) {
        auto drawn = testing_support::drawnNow(*g.scene);
        // The container's parent is the viewport that clips the list.
        const engine::Rect view = drawn.at(rank().container->parent().get()).rect;
        EXPECT_TRUE(testing_support::inside(drawn.at(own.get()).rect, view))
            << "the player's row is whole on screen";
        for (const ObjRef& row : rows()) {
            const engine::Rect r = drawn.at(row.get()).rect;
            // y is the bottom edge and grows upwards, so the top edge is y plus the height.
            const float top = r.y + r.h, viewTop = view.y + view.h;
            // A row is cut when it lies on both sides of the edge. With the edge at 100, a row
            // from 90 to 110 fails, while one from 100 to 120 is wholly hidden and passes. Half a
            // unit is allowed for rounding.
            EXPECT_FALSE(top > viewTop + 0.5f && r.y < viewTop - 0.5f)
                << row->name() << " is cut by the top edge";
        }
    }
    // Clearing the flag makes the rank button open the dialog instead of the list. No frame is run
    // after the last click, so the caller sees the dialog before the save is answered.
    void enterNick(const std::string& s) {
        g.record().nickEntered = 0;
        click("rankButton");
        // Stops here if typing failed, so an empty field is not submitted by mistake.
        ASSERT_NO_FATAL_FAILURE(typeNick(s));
        click("enterNickButton");
    }
};

TEST_F(LeaderboardClientTest, ServerTimeWithoutSecondsIsTakenWithFortySeconds) {
    g.run->frames(3);
    EXPECT_TRUE(net().dateOk);
    engine::WallTime expected{};
    // The client completes "14:07" to "14:07:40" before parsing it.
    ASSERT_TRUE(engine::parseDateTime("05.03.2021 14:07:40", expected));
    EXPECT_EQ(net().currentTime, expected);
    EXPECT_TRUE(engine::Log::sawLine("**PARSED :05.03.2021 14:07"));
    EXPECT_TRUE(engine::Log::sawLine("***DATA VERSION: 7"));
    EXPECT_TRUE(engine::Log::sawLine("***Game Data is updated!"));
    ASSERT_EQ(count(kStart), 1) << "the start data is asked for once, at the first frame";
    for (const auto& s : sent) {
        // Start-up sends other requests as well; the checks below are for the start data alone.
        if (pathOf(s.url) != kStart) continue;
        EXPECT_EQ(s.url, "http://127.0.0.1:6088/api/basic/tx/starter/data/");
        EXPECT_EQ(s.method, engine::HttpMethod::Get);
        EXPECT_TRUE(s.headers.empty());
    }
    for (const auto& s : sent) EXPECT_EQ(s.timeoutSeconds, 5) << s.url;
}

struct BadTime {
    const char* systemTime;
};

// The shared SetUp runs no frame, so the test body can still replace the start-data reply before
// it is asked for.
class ServerTimeRefused : public LeaderboardClientTest,
                          public ::testing::WithParamInterface<BadTime> {};

TEST_P(ServerTimeRefused, DateIsNotOkAndTheBodyIsLoggedAsCorrupted) {
    const std::string body =
        std::string(R"({"systemTime":")") + GetParam().systemTime + R"(","version":7})";
    replies[kStart] = ok(body);
    // Nothing was accepted earlier in this run, so the time must still be the minimum date rather
    // than an older good value.
    g.run->frames(3);
    EXPECT_FALSE(net().dateOk);
    EXPECT_EQ(net().currentTime, engine::WallTime{}) << "the minimum date";
    EXPECT_TRUE(engine::Log::sawLine("***DATA CORRUPTED! - " + body));
    EXPECT_FALSE(engine::Log::sawLine("***DATA VERSION"));
}

// In order: seconds already present, so adding more makes the text malformed; a one-digit day; a
// day February does not have; hour 24; and no text at all.
INSTANTIATE_TEST_SUITE_P(Texts, ServerTimeRefused,
                         ::testing::Values(BadTime{"05.03.2021 14:07:12"},
                                           BadTime{"5.03.2021 14:07"}, BadTime{"31.02.2021 10:00"},
                                           BadTime{"05.03.2021 24:00"}, BadTime{""}));

TEST_F(LeaderboardClientTest, StartDataAdFieldsOnlyChooseLogLines) {
    replies[kStart] = ok(R"({"systemTime":"05.03.2021 14:07","adFreqInSec":5,"startAdLevel":9})");
    g.run->seconds(4.6);
    EXPECT_TRUE(engine::Log::sawLine("***Adfreq is updated!"));
    EXPECT_TRUE(engine::Log::sawLine("***StartAdLevel is updated!"));
    // The interstitial thresholds stay those of the remote configuration.
    EXPECT_EQ(g.record().adFreqInSec, g.hub().remoteDataManager->getData("intfreq"));
    EXPECT_EQ(g.record().startAdLevel, g.hub().remoteDataManager->getData("intStart"));
    // These two guard the test itself: if the remote values happened to be 5 and 9, the equalities
    // above would prove nothing.
    EXPECT_NE(g.record().adFreqInSec, 5);
    EXPECT_NE(g.record().startAdLevel, 9);
}

TEST_F(LeaderboardClientTest, AFailedStartDataKeepsTheLastGoodTime) {
    g.run->frames(3);
    ASSERT_TRUE(net().dateOk);
    const engine::WallTime good = net().currentTime;
    replies[kStart] = offline();
    // Longer than the ten seconds in which a repeated request is dropped, so startProcess() really
    // asks again.
    g.run->seconds(11);
    net().startProcess();
    g.run->frames(3);
    // currentTime holds the last accepted answer and does not tick, which is why it can be
    // compared for equality after 11 seconds.
    EXPECT_TRUE(net().dateOk);
    EXPECT_EQ(net().currentTime, good);
    EXPECT_TRUE(engine::Log::sawLine("ERR:could not connect"));
    EXPECT_TRUE(engine::Log::sawLine("---->" + net().api + kStart));

    replies[kStart] = ok("not json");
    g.run->seconds(11);
    net().startProcess();
    g.run->frames(3);
    EXPECT_TRUE(net().dateOk) << "an answer that does not decode changes nothing";
    EXPECT_EQ(net().currentTime, good);
    EXPECT_TRUE(engine::Log::sawLine("Err: "));
}

TEST_F(LeaderboardClientTest, StartDataIsAskedForAtMostOnceInTenSeconds) {
    // These frames send the first request, and the ten seconds run from it. The calls up to about
    // 9 seconds are dropped.
    g.run->frames(2);
    net().startProcess();
    net().startProcess();
    g.run->seconds(9);
    net().startProcess();
    EXPECT_EQ(count(kStart), 1);
    // Now a little over 10 seconds have passed. The first of the two calls below is sent and
    // starts a new wait, which drops the second.
    g.run->seconds(1.2);
    net().startProcess();
    net().startProcess();
    // No frame is needed before counting, because the script is asked during the call itself.
    EXPECT_EQ(count(kStart), 2);
}

TEST_F(LeaderboardClientTest, FuelCountdownStartsFromTheServerTime) {
    toMenu();
    ASSERT_TRUE(net().dateOk);
    // An empty tank gives the countdown something to recover.
    g.hub().upgradeManager->currentFuel = 0;
    g.hub().fuelRecoverManager->startCountdown();
    // The wait is in seconds and is added to the server's time, not the device's: with 600, a
    // server time of 14:07:40 would store 14:17:40.
    const int wait = g.hub().remoteDataManager->getData("recoverfueltime");
    EXPECT_EQ(g.store.getString("nextFuelRecoverTime", ""),
              engine::formatDateTime(net().currentTime + std::chrono::seconds(wait)));
}

TEST_F(LeaderboardClientTest, SaveSendsTheRecordAsOneCompactScoreItemWithTheSecret) {
    toMenu();
    // Two spaces pass here, although the nickname dialog refuses a blank name: the save tests only
    // for an empty string.
    g.record().setNick("  ");
    g.record().setSavedLevel(12);
    net().updateServer(4321, false);
    g.run->frames(2);
    ASSERT_EQ(count(kSave), 1) << "a nickname of spaces is not empty";
    const auto& save = sent.back();
    EXPECT_EQ(save.method, engine::HttpMethod::Post);
    // The text is compared whole, so the order of the fields, the absence of spaces and the quoted
    // "diamond" are all part of what is checked.
    EXPECT_EQ(save.body, R"({"rank":0,"id":0,"uid":")" + g.record().uid +
                             R"(","nick":"  ","appver":"3.5","diamond":"0","score":4321,)"
                             R"("lastScore":0,"httpStatus":0,"resultCode":0,"savedLevel":12})");
    // Stops the test before the headers are indexed if there are too few.
    ASSERT_GE(save.headers.size(), 2u);
    EXPECT_EQ(save.headers[0].first, "Content-Type");
    EXPECT_EQ(save.headers[0].second, "application/json");
    EXPECT_EQ(save.headers[1].first, NetworkManager::kSecretHeader);
    const std::string secret = save.headers[1].second;
    EXPECT_GE(secret.size(), 32u);
    // The value sent must be the one kept in the store, since later saves have to present the same
    // secret.
    EXPECT_EQ(g.store.getString(NetworkManager::kSecretKey, ""), secret);
    for (const auto& line : engine::Log::captured())
        EXPECT_EQ(line.find(secret), std::string::npos) << "the secret is never logged";

    net().updateServer(4322, false);
    g.run->frames(2);
    EXPECT_EQ(sent.back().headers[1].second, secret) << "one secret per install";
}

TEST_F(LeaderboardClientTest, SaveWithAnEmptyNicknameSendsNothing) {
    toMenu();
    g.record().setNick("");
    // The save, the high-score path and the rank read are each tried, as each has to respect the
    // missing nickname.
    net().updateServer(10, true);
    rank().saveHiScore(10);
    rank().checkMainRank();
    g.run->frames(3);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(engine::Log::sawLine("***** DONE NOTHING"));
    EXPECT_TRUE(engine::Log::sawLine("***No Nick. Did not saved"));
    EXPECT_TRUE(engine::Log::sawLine("***No Nick. Rank did not get"));
}

TEST_F(LeaderboardClientTest, SaveAnswerUpdatesTheRankAndTheStoredBoard) {
    toMenu();
    // Kept as text because the client stores the answer as received, not a re-encoded copy.
    const std::string answer = board(8, {entry("1", "a", 900)});
    replies[kSave] = ok(answer);
    rank().saveHiScore(100);
    g.run->frames(2);
    EXPECT_EQ(g.record().scoreBoard, answer);
    EXPECT_EQ(g.record().rankVal, 8);
    // The menu label and the level-end label use different wording for the same rank.
    EXPECT_EQ(rank().mainRankText->text(), "排名: #8");
    EXPECT_EQ(rank().levelEndRankText->text(), "Rank: #8");

    replies[kSave] = offline();
    rank().saveHiScore(101);
    g.run->frames(2);
    EXPECT_EQ(g.record().scoreBoard, answer) << "a failed save is only logged";
    // A reply that arrives without error but does not decode must leave the stored board alone,
    // just as a lost connection does.
    replies[kSave] = ok("<html>");
    rank().saveHiScore(102);
    g.run->frames(2);
    EXPECT_EQ(g.record().scoreBoard, answer);
    EXPECT_TRUE(engine::Log::sawLine("***ERROR SAVING GAME"));
}

TEST_F(LeaderboardClientTest, RankAnswerThatIsNotJsonShowsTheFailureAndKeepsTheStoredBoard) {
    toMenu();
    const std::string before = board(3, {entry("1", "a", 900)});
    g.record().setScoreBoard(before);
    // The two polls of delay leave time to see the loading sign before the answer is refused.
    replies[kRank] = ok("Service Unavailable", 2);
    net().getRankData();
    EXPECT_TRUE(GameFixture::shown(rank().loadingScoreBoard) ||
                rank().loadingScoreBoard->activeSelf());
    g.run->frames(4);
    EXPECT_EQ(g.record().scoreBoard, before);
    EXPECT_TRUE(rank().failedScoreBoard->activeSelf());
    EXPECT_FALSE(rank().loadingScoreBoard->activeSelf());
    EXPECT_EQ(sent.back().url, net().api + kRank + g.record().uid);
    EXPECT_TRUE(engine::Log::sawLine("->" + net().api + kRank + g.record().uid));

    // A lost connection has to end in the same failure panel as an undecodable answer.
    replies[kRank] = offline();
    net().getRankData();
    g.run->frames(2);
    EXPECT_TRUE(engine::Log::sawLine("ERR:could not connect URL:" + net().api + kRank));
    EXPECT_TRUE(rank().failedScoreBoard->activeSelf());
}

TEST_F(LeaderboardClientTest, AnswersNestedTooDeepAreRefusedAndPlayGoesOn) {
    // A key after a value 80,000 deep once overflowed the stack at every start.
    const std::string deep = std::string(80000, '[') + std::string(80000, ']');
    // The valid time stands after the deep value, so a reader has to get past that value to find
    // it. The whole answer is refused and the time is not used.
    replies[kStart] = ok(R"({"x":)" + deep + R"(,"systemTime":"05.03.2021 14:07"})");
    g.run->frames(3);
    EXPECT_FALSE(net().dateOk);
    EXPECT_TRUE(engine::Log::sawLine("Err: JSON nested deeper than"));

    // Reaching the menu shows that start-up goes on after the refused answer.
    toMenu();
    const std::string before = board(3, {entry("1", "a", 900)});
    g.record().setScoreBoard(before);
    // The same depth inside a rank answer, with valid fields on both sides of it.
    replies[kRank] = ok(R"({"top10":[],"x":)" + deep + R"(,"rank":1})");
    net().getRankData();
    g.run->frames(4);
    EXPECT_EQ(g.record().scoreBoard, before);
    EXPECT_TRUE(rank().failedScoreBoard->activeSelf());
}

TEST_F(LeaderboardClientTest, RankButtonAsksForANicknameFirst) {
    toMenu();
    // With the flag at 0 the button leads to the dialog; once it is set, the same button opens the
    // list.
    g.record().nickEntered = 0;
    click("rankButton");
    EXPECT_EQ(g.analytics.count("rank_button_clck"), 1);
    EXPECT_TRUE(GameFixture::shown(rank().nickArea));
    EXPECT_FALSE(rank().scoreboardArea->activeSelf());
    EXPECT_EQ(text(nick("body"))->text(),
              "Compete with players from around the world. Enter your nick to see your world "
              "rank.");
    EXPECT_FALSE(nick("alert")->activeSelf());
    EXPECT_FALSE(nick("disabled")->activeSelf());
    EXPECT_EQ(nick("InputField")->getComponent<engine::InputField>()->characterLimit, 24);
}

TEST_F(LeaderboardClientTest, BlankNicknameIsRefusedInRed) {
    toMenu();
    enterNick("   ");
    EXPECT_EQ(text(nick("alert"))->text(), "Fill the area!");
    EXPECT_EQ(text(nick("alert"))->color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(g.record().nick, "Player") << "nothing is stored";
    EXPECT_EQ(g.record().nickEntered, 0);
    // Gives a wrongly sent save time to show up before the count.
    g.run->frames(2);
    EXPECT_EQ(count(kSave), 0);
}

TEST_F(LeaderboardClientTest, NicknameIsStoredUntrimmedAndTheFirstSaveOpensTheList) {
    toMenu();
    // Set before the name is entered, as the save goes out from the dialog. The player's own uid
    // marks the second row as theirs, and the three polls keep the dialog in its processing state
    // long enough to check.
    replies[kSave] = ok(board(2, {entry("9", "Top", 5000), entry(g.record().uid, " Ann ", 40)}), 3);
    g.record().setAndSaveHiScore(40);
    enterNick(" Ann ");
    EXPECT_EQ(text(nick("alert"))->text(), "Processing..");
    EXPECT_EQ(text(nick("alert"))->color, (engine::Color{0, 1, 0, 1}));
    EXPECT_TRUE(nick("disabled")->activeSelf());
    EXPECT_EQ(g.record().nick, " Ann ");
    EXPECT_EQ(g.record().nickEntered, 1);
    EXPECT_EQ(nick("InputField")->getComponent<engine::InputField>()->text(), "");
    EXPECT_EQ(g.analytics.count("nick_entered"), 1);
    g.run->frames(5);
    ASSERT_EQ(count(kSave), 1);
    // Only this part is compared because the uid before it differs between installs. The spaces
    // around the name must still be there.
    EXPECT_NE(sent.back().body.find(R"("nick":" Ann ","appver":"3.5","diamond":"0","score":40)"),
              std::string::npos);
    EXPECT_FALSE(rank().nickArea->activeSelf());
    // The list opens shortly after the dialog closes, not in the same frame.
    g.run->seconds(0.3);
    EXPECT_TRUE(GameFixture::shown(rank().scoreboardArea));
    EXPECT_EQ(count(kRank), 0) << "the answer just stored is shown, not fetched again";
    auto list = rows();
    // The separator is added even though this answer has no entries below the top ten.
    ASSERT_EQ(list.size(), 3u) << "two rows and the separator";
    EXPECT_EQ(label(list[1], "name"), " Ann ");
    EXPECT_TRUE(list[1]->find("selected")->activeSelf());
    EXPECT_TRUE(list[1]->find("selected2")->activeSelf());
    EXPECT_FLOAT_EQ(list[1]->find("toppanel")->localScale().x, 1.05f);
    EXPECT_FALSE(list[0]->find("selected")->activeSelf());
}

TEST_F(LeaderboardClientTest, ARefusedSaveIsToldToThePlayerOnceARun) {
    toMenu();
    ScriptedReply refused;
    // 429 selects the "too many saves" text; 403 selects a different one.
    refused.status = 429;
    replies[kSave] = refused;
    const ObjRef notice = rank().saveRefusedNotice;
    ASSERT_TRUE(notice);
    rank().saveHiScore(100);
    g.run->frames(2);
    EXPECT_TRUE(notice->activeInHierarchy());
    EXPECT_EQ(text(notice->find("text"))->text(), "Too many saves! Your score goes up next time.");
    g.run->seconds(rank().noticeSeconds + 0.5);
    EXPECT_FALSE(notice->activeSelf()) << "it goes away by itself";

    // A different refusal is used on purpose: the notice is limited to one per run, not one per
    // status. The log still gets its line.
    refused.status = 403;
    replies[kSave] = refused;
    rank().saveHiScore(101);
    g.run->frames(2);
    EXPECT_FALSE(notice->activeSelf()) << "told once, not at every save";
    EXPECT_TRUE(engine::Log::sawLine("***SAVE REFUSED 403"));

    replies[kSave] = offline();
    rank().saveHiScore(102);
    g.run->frames(2);
    // A network error carries no HTTP status, so treating it as a refusal would log a 0.
    EXPECT_FALSE(engine::Log::sawLine("***SAVE REFUSED 0")) << "a lost connection is no refusal";
}

TEST_F(LeaderboardClientTest, ASaveHeldByAnotherInstallSaysSo) {
    toMenu();
    ScriptedReply refused;
    // A fresh game is needed for this text, because a run that has already shown a notice shows no
    // second one.
    refused.status = 403;
    replies[kSave] = refused;
    rank().saveHiScore(100);
    g.run->frames(2);
    ASSERT_TRUE(rank().saveRefusedNotice->activeInHierarchy());
    EXPECT_EQ(text(rank().saveRefusedNotice->find("text"))->text(),
              "Your world rank is kept on another device!");
}

TEST_F(LeaderboardClientTest, FailedFirstSaveLeavesTheDialogProcessing) {
    toMenu();
    replies[kSave] = offline();
    enterNick("Ann");
    g.run->frames(3);
    EXPECT_TRUE(rank().nickArea->activeSelf());
    EXPECT_EQ(text(nick("alert"))->text(), "Processing..");
    EXPECT_TRUE(nick("disabled")->activeSelf());
    // A failed save does not reopen the form, so the close button has to work while the dialog is
    // still processing.
    click("closeNickButton");
    EXPECT_FALSE(rank().nickArea->activeSelf());
}

TEST_F(LeaderboardClientTest, RowsShowShortScoresCutNamesMedalsAndRanks) {
    toMenu();
    const std::string me = g.record().uid;
    rank().fillScoreBoard(engine::fromJson<ScoreResult>(
        board(40,
              {entry("1", "fifteen-letters", 12345), entry("2", "eleven-char", 1000),
               entry("3", "twelve-chars", 999), entry("4", "李雷韩梅梅小明王芳陈东李四张三", 5)},
              {entry("7", "zero", 3, 0), entry(me, "me", 2, 40)})));
    auto list = rows();
    // Four top rows, the separator and two rows below it.
    ASSERT_EQ(list.size(), 7u);
    // From 1000 up, scores are shown in thousands with one decimal: 12345 becomes 12.3k and 1000
    // becomes 1.0k, while 999 stays as it is.
    EXPECT_EQ(label(list[0], "score"), "12.3k");
    EXPECT_EQ(label(list[1], "score"), "1.0k");
    EXPECT_EQ(label(list[2], "score"), "999");
    // Names of 12 characters or more are cut to 12 and given two dots. One of exactly 12 therefore
    // keeps all its letters and still gets the dots, while 11 characters stay untouched.
    EXPECT_EQ(label(list[0], "name"), "fifteen-lett..");
    EXPECT_EQ(label(list[1], "name"), "eleven-char");
    EXPECT_EQ(label(list[2], "name"), "twelve-chars..");
    // Each of these characters takes three bytes in UTF-8, so cutting at 12 bytes would leave only
    // four of them.
    EXPECT_EQ(label(list[3], "name"), "李雷韩梅梅小明王芳陈东李..") << "cut by characters";
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(label(list[i], "rank"), "#" + std::to_string(i + 1));
        // The first three places each show their own medal and no other; the fourth row shows
        // none.
        for (int m = 1; m <= 3; ++m)
            EXPECT_EQ(list[i]->find("toppanel")->find("rank" + std::to_string(m))->activeSelf(),
                      m == i + 1);
    }
    // Compares the start of the name only, so anything appended to it does not matter.
    EXPECT_EQ(list[4]->name().rfind("scoreAyrac", 0), 0u) << "the separator follows the top ten";
    EXPECT_EQ(label(list[5], "rank"), "#");
    EXPECT_EQ(label(list[6], "rank"), "#40");
    EXPECT_FALSE(list[6]->find("toppanel")->find("rank1")->activeSelf());
}

TEST_F(LeaderboardClientTest, ListScrollsToThePlayerOnlyWhenTheNeighbourhoodHoldsThem) {
    toMenu();
    // The scroll view sits two levels above the rows' container, with the viewport between them.
    auto* scroll = rank().container->parent()->parent()->getComponent<engine::ScrollView>();
    ASSERT_NE(scroll, nullptr);
    std::vector<ScoreItem> top;
    for (int i = 0; i < 10; ++i) top.push_back(entry(std::to_string(100 + i), "p", 1000 - i));
    std::vector<ScoreItem> rest;
    for (int i = 0; i < 11; ++i)
        rest.push_back(entry(std::to_string(200 + i), "q", 50 - i, 30 + i));

    rank().scoreboardArea->setActive(true);
    rank().fillScoreBoard(engine::fromJson<ScoreResult>(board(35, top, rest)));
    // 1 is the top of the list and 0 the bottom.
    scroll->setVerticalNormalizedPosition(1);
    // Twice the half-second delay before a scroll, so a scroll that was wrongly started would have
    // shown by now.
    g.run->seconds(1);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "player not listed: no scroll";

    // Entry 5 has rank 30 + 5 = 35, the rank given for the board.
    rest[5].uid = g.record().uid;
    rank().fillScoreBoard(engine::fromJson<ScoreResult>(board(35, top, rest)));
    g.run->seconds(0.3);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "not before half a second";
    // 0.7 seconds in all, which is past the half-second delay.
    g.run->seconds(0.4);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1) << "scrolled down to the player";
    // Index 16 is ten top rows, the separator and five entries before the player's own.
    expectWholeRowsAround(rows()[16]);
}

TEST_F(LeaderboardClientTest, APlayerInTheTopTenIsListedOnceAndTheListOpensOnWholeRows) {
    toMenu();
    const std::string me = g.record().uid;
    std::vector<ScoreItem> top;
    for (int i = 0; i < 10; ++i)
        top.push_back(entry(i == 2 ? me : std::to_string(100 + i), "p", 1000 - i));
    // The server's neighbourhood of place 3: places 1 to 8.
    std::vector<ScoreItem> rest;
    // Copies of the top entries with their ranks filled in, so each neighbour here is already
    // listed above.
    for (int i = 0; i < 8; ++i) rest.push_back(top[size_t(i)]), rest.back().rank = i + 1;
    replies[kRank] = ok(board(3, top, rest));
    // Without this the button would open the nickname dialog instead of the list.
    g.record().setNickEntered();
    click("rankButton");
    g.run->seconds(1);
    ASSERT_TRUE(GameFixture::shown(rank().scoreboardArea));
    auto list = rows();
    ASSERT_EQ(list.size(), 10u) << "each place once, no separator below the top ten";
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(label(list[i], "rank"), "#" + std::to_string(i + 1));
    auto* scroll = rank().container->parent()->parent()->getComponent<engine::ScrollView>();
    // The player is in the neighbourhood too, but their row is in the top ten, so the list must
    // not scroll.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "opens at the top";
    expectWholeRowsAround(list[2]);
}

TEST_F(LeaderboardClientTest, ArrowsCompareWithTheRankShownBefore) {
    toMenu();
    struct Step {
        int rank;
        bool up, down;
    };
    // A lower number is better. Start-up has already shown rank 1, so 8 is a fall; 5 after 8 is a
    // rise; 5 again shows no arrow.
    for (Step s : {Step{8, false, true}, Step{5, true, false}, Step{5, false, false}}) {
        rank().setRank(engine::fromJson<ScoreResult>(board(s.rank, {})));
        EXPECT_EQ(rank().rankUp->activeSelf(), s.up) << "rank " << s.rank;
        EXPECT_EQ(rank().rankDown->activeSelf(), s.down) << "rank " << s.rank;
    }
    EXPECT_EQ(rank().oldRank, 5);
    EXPECT_TRUE(rank().mainRankText.gameObject()->activeSelf());
}

TEST_F(LeaderboardClientTest, OpeningTheListFetchesOnceThenBlocksForTenSeconds) {
    toMenu();
    g.record().setNickEntered();
    g.record().setScoreBoard(board(4, {entry("1", "stored", 77)}));
    click("rankButton");
    // No frame has run since the click, so these rows, one entry and the separator, can only come
    // from the stored board.
    EXPECT_EQ(rows().size(), 2u) << "the stored board shows at once";
    g.run->frames(2);
    EXPECT_EQ(count(kRank), 1);
    rank().closeScoreBoardArea();
    rank().rankButtonClickAction();
    EXPECT_TRUE(engine::Log::sawLine("Block Process"));
    rank().rankButtonClickAction();
    g.run->frames(2);
    EXPECT_EQ(count(kRank), 1) << "three openings, one fetch";
    // Two openings were blocked, but the line is written once.
    EXPECT_EQ(engine::Log::countLines("Block Process"), 1);
    // Still just under ten seconds since the fetch.
    g.run->seconds(9.5);
    rank().rankButtonClickAction();
    g.run->frames(2);
    EXPECT_EQ(count(kRank), 1) << "still blocked";
    // Now about 10.2 seconds after the fetch. The blocked attempt above did not restart the wait,
    // or this opening would be refused too.
    g.run->seconds(0.7);
    rank().rankButtonClickAction();
    g.run->frames(2);
    EXPECT_EQ(count(kRank), 2) << "ten seconds later the next opening fetches";
}

TEST_F(LeaderboardClientTest, LevelEndShowsTheRankOnceWithAPraise) {
    toMenu();
    g.record().nickEntered = 0;
    // Without the showRank flag the call does nothing, so it can be made at a level end where no
    // rank is due.
    rank().showRanks();
    EXPECT_FALSE(rank().nickArea->activeSelf()) << "not due";
    rank().showRank = true;
    rank().showRanks();
    // The flag is used up by the call, which keeps the dialog from returning at the next level
    // end.
    EXPECT_FALSE(rank().showRank);
    EXPECT_TRUE(rank().nickArea->activeSelf());
    const std::string body = text(nick("body"))->text();
    // The praise is one of four texts, so any of them passes; the last two are matched by their
    // opening words only.
    EXPECT_TRUE(body == "Your score is awesome! Enter your nick and see your world rank!" ||
                body == "Good job! Did you check your world rank?" ||
                body.rfind("Fantastic! You've already", 0) == 0 ||
                body.rfind("Perfect! You are going", 0) == 0)
        << body;
    // Opening from a level end must not be counted as a press of the rank button.
    EXPECT_EQ(g.analytics.count("rank_button_clck"), 0);
}

TEST_F(LeaderboardClientTest, ShareTextsCarryTheStoreLinkAndTheLastRank) {
    replies[kSave] = offline();  // no rank shown in this run yet
    toMenu();
    auto* share = g.hub().gameObject().getComponent<SocialShareManager>();
    ASSERT_NE(share, nullptr);
    share->storeLink = "https://store.example/tumbrix";
    // The share button is in the list area, which has to be open for the click to find it on
    // screen.
    rank().scoreboardArea->setActive(true);
    click("shareRankButton");
    g.run->frames(1);
    ASSERT_EQ(g.share.requests().size(), 1u);
    EXPECT_EQ(g.share.requests()[0].text,
              "My Tumbrix ranking is #0 worldwide. Can you do better?\n\nTry it now: \n"
              "https://store.example/tumbrix");
    EXPECT_EQ(g.share.requests()[0].subject, "");
    EXPECT_EQ(g.share.requests()[0].chooserTitle, "Share Via");
    EXPECT_EQ(g.analytics.count("share_rank"), 1);
    EXPECT_TRUE(share->shareNotice->activeSelf()) << "the player is told it was copied";

    // From here on the rank text must carry 17 in place of the 0 used while no rank was known.
    rank().setRank(engine::fromJson<ScoreResult>(board(17, {})));
    click("shareGameButton");
    share->shareSocialQ();
    g.run->frames(1);
    ASSERT_EQ(g.share.requests().size(), 3u);
    EXPECT_EQ(g.share.requests()[1].text,
              "I found an awesome game with totally unlimited fun! You must try Tumbrix! \n"
              "https://store.example/tumbrix");
    EXPECT_EQ(g.analytics.count("share_main"), 1);
    EXPECT_NE(g.share.requests()[2].text.find("#17 worldwide"), std::string::npos);
    // The copied notice has to hide by itself; nothing in the test closes it.
    g.run->seconds(2.5);
    EXPECT_FALSE(share->shareNotice->activeSelf());

    // A failing share sheet must end in a log line, not stop the game.
    g.share.failure().failAlways("no share sheet");
    share->shareSocial();
    g.run->frames(1);
    EXPECT_TRUE(engine::Log::sawLine("Share Social Err"));
}

}  // namespace
