/*
 * Runs the player's world rank: asks for a nickname, sends scores through the network manager and
 * draws the leaderboard with the player's row in view. The rank button and a level end lead to the
 * nickname dialog until permData->nickEntered is 1, and to the list from then on. The initList
 * without arguments draws the board kept in permData, then decides by connectServerAttemptCount
 * and connectServerBlocked whether to ask the server again. fillScoreBoard takes an answer
 * straight to the arrows, rank texts and rows. A rebuild removes the old rows, adds the new ones
 * and scrolls half a second later.
 */
#include "online/rank_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "core/global_variables.h"
#include "core/hub.h"
#include "core/perm_data.h"
#include "core/visibility.h"
#include "economy/score_result.h"
#include "online/network_manager.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/net/json.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics.h"
#include "platform/widgets/input_field.h"
#include "platform/widgets/rect_transform.h"
#include "platform/widgets/scroll_view.h"
#include "platform/widgets/text.h"
#include "platform/widgets/vertical_layout_group.h"
#include "ui/dialog_queue.h"

namespace tumbrix {

using engine::log;
using engine::ObjRef;

namespace {

// Null when the reference is empty or the object has no Text, so callers test the result before
// using it.
engine::Text* label(const ObjRef& o) {
    return o ? o->getComponent<engine::Text>() : nullptr;
}

void setLabel(const ObjRef& o, const std::string& text) {
    if (engine::Text* t = label(o)) t->setText(text);
}

const char* const kRankButtonMessage =
    "Compete with players from around the world. Enter your nick to see your world rank.";
const char* const kPraiseMessages[] = {
    "Your score is awesome! Enter your nick and see your world rank!",
    "Good job! Did you check your world rank?",
    "Fantastic! You've already outstripped many of other players. Let's check the leaderboard",
    "Perfect! You are going to be the champion! Keep going and see your world rank",
};

const char* const kSaveHeldElsewhere = "Your world rank is kept on another device!";
const char* const kSavesTooFast = "Too many saves! Your score goes up next time.";

// True for an empty string too, since all_of holds over nothing. The range '\t' to '\r' takes in
// tab, line feed, vertical tab, form feed and carriage return.
bool blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(),
                       [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Whole characters, so a name in any script is never cut inside a letter.
size_t codePoints(const std::string& s) {
    // UTF-8 continuation bytes look like 10xxxxxx, so counting the other bytes counts characters:
    // "é" is C3 A9 and adds one.
    return size_t(
        std::count_if(s.begin(), s.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

std::string firstCodePoints(const std::string& s, size_t n) {
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // The cut falls on the first byte of character n + 1, so character n keeps all its
            // bytes. A string of n characters or fewer never gets here and is returned whole.
            if (seen == n) return s.substr(0, i);
            ++seen;
        }
    }
    return s;
}

}  // namespace

std::string RankManager::scoreText(int score) {
    // Both divisions cut off rather than round: 12345 gives "12.3k", 1999 gives "1.9k" and 999
    // stays "999".
    if (score >= 1000)
        return std::to_string(score / 1000) + "." + std::to_string((score % 1000) / 100) + "k";
    return std::to_string(score);
}

std::string RankManager::nameText(const std::string& nick) {
    // Eleven characters pass unchanged; from twelve on, the first twelve are followed by "..".
    if (codePoints(nick) < 12) return nick;
    return firstCodePoints(nick, 12) + "..";
}

void RankManager::start() {
    showRank = false;
}

void RankManager::openNickArea(const std::string& message) {
    show(nickArea, true);
    show(scoreboardArea, false);
    if (!nickArea) return;
    setLabel(nickArea->findDeep("body"), message);
    show(nickArea->findDeep("disabled"), false);
    show(nickArea->findDeep("alert"), false);
}

void RankManager::openScoreBoard() {
    // Only the panel's appearance is delayed. The rows are built at once by initList, and the
    // panel is up before the 0.5 s scroll wait ends.
    startRoutine(WaitAndDo(0.2f, [this] { show(scoreboardArea, true); }));
    show(nickArea, false);
    show(loadingScoreBoard, false);
    show(failedScoreBoard, false);
    initList();
}

void RankManager::rankButtonClickAction() {
    // An exception from analytics ends in the log, so the button still opens its dialog.
    try {
        if (auto* a = scene().services().analytics) a->logEvent("rank_button_clck");
    } catch (const std::exception& e) {
        log(e.what());
    }
    if (hub().permData->nickEntered != 1)
        openNickArea(kRankButtonMessage);
    else
        openScoreBoard();
}

void RankManager::showRanks() {
    if (!showRank) return;
    // Cleared before anything is queued, so one mark opens at most one dialog however often this
    // is called.
    showRank = false;
    // After a level end: in turn with the other dialogs, before the next level starts.
    if (hub().permData->nickEntered == 1) {
        DialogQueue::openDialog(scoreboardArea, [this] { openScoreBoard(); });
        return;
    }
    // Chosen now and captured by value, because the dialog may open after this method has
    // returned.
    std::string message = kPraiseMessages[scene().random().range(0, 4)];
    DialogQueue::openDialog(nickArea, [this, message] { openNickArea(message); });
}

void RankManager::enterNickButtonAction() {
    if (!nickArea) return;
    ObjRef field = nickArea->findDeep("InputField");
    ObjRef typedLabel = field ? field->find("Text") : ObjRef();
    engine::InputField* input = field ? field->getComponent<engine::InputField>() : nullptr;
    std::string typed;
    if (input)
        typed = input->text();
    else if (engine::Text* t = label(typedLabel))
        typed = t->text();

    ObjRef alert = nickArea->findDeep("alert");
    show(alert, true);
    engine::Text* alertText = label(alert);
    // A blank name leaves the dialog open with a red alert; nothing is stored or sent.
    if (blank(typed)) {
        if (alertText) {
            alertText->setText("Fill the area!");
            alertText->setColor({1, 0, 0, 1});
        }
        return;
    }
    if (alertText) {
        alertText->setText("Processing..");
        alertText->setColor({0, 1, 0, 1});
    }
    // Stays on, like the alert, until openNickArea switches both off at the next opening.
    show(nickArea->findDeep("disabled"), true);
    PermData& record = *hub().permData;
    // typed is a copy of its own, so emptying the field further down does not touch the name being
    // stored.
    record.setNick(typed);
    record.setNickEntered();
    hub().networkManager->updateServer(record.hiscore, true);
    if (input)
        input->setText("");
    else if (engine::Text* t = label(typedLabel))
        t->setText("");
    try {
        if (auto* a = scene().services().analytics) a->logEvent("nick_entered");
    } catch (const std::exception& e) {
        log(std::string("***Level Log Err:") + e.what());
    }
}

// The raised counter makes initList skip getRankData and start the 10-second block instead, unless
// that block already runs.
void RankManager::enterNickReturnAction() {
    show(nickArea, false);
    // The answer just stored is the list: no second fetch for it.
    connectServerAttemptCount += 1;
    // The list takes the nickname's turn: what waited for the nickname waits for the list.
    DialogQueue::openDialog(scoreboardArea, [this] {
        startRoutine(WaitAndDo(0.2f, [this] { show(scoreboardArea, true); }));
        show(loadingScoreBoard, false);
        show(failedScoreBoard, false);
        initList();
    });
}

void RankManager::saveHiScore(int score) {
    if (hub().permData->nick.empty()) {
        log("***No Nick. Did not saved");
        return;
    }
    hub().networkManager->updateServer(score, false);
}

void RankManager::checkMainRank() {
    if (hub().permData->nick.empty()) {
        log("***No Nick. Rank did not get");
        return;
    }
    hub().networkManager->getRankData();
}

// Neither the stored board nor the fetch counter is touched here, unlike in the initList without
// arguments.
void RankManager::fillScoreBoard(const ScoreResult& sResult) {
    setRank(sResult);
    initList(sResult);
}

void RankManager::setRank(const ScoreResult& scoreResult) {
    try {
        const int rank = scoreResult.rank;
        // A smaller number is a better rank: going from 9 to 5 shows rankUp, from 5 to 9 rankDown.
        // Showing the same answer twice hides both arrows, because oldRank already equals it.
        if (oldRank < rank) {
            show(rankDown, true);
            show(rankUp, false);
        } else if (rank < oldRank) {
            show(rankUp, true);
            show(rankDown, false);
        } else {
            show(rankUp, false);
            show(rankDown, false);
        }
        hub().permData->setRankVal(rank);
        if (mainRankText) mainRankText->setText("排名: #" + std::to_string(rank));
        if (levelEndRankText) levelEndRankText->setText("Rank: #" + std::to_string(rank));
        // Must follow the comparison above, or the arrows would never show. If something throws
        // earlier, oldRank keeps its value and the next answer is compared with that.
        oldRank = rank;
        if (mainRankText) mainRankText.gameObject()->setActive(true);
    } catch (const std::exception& e) {
        log(e.what());
    }
}

void RankManager::initList() {
    const std::string& stored = hub().permData->scoreBoard;
    // The stored board goes up without waiting for the server. If it can't be decoded, the error
    // is logged and the fetch decision below still runs.
    if (!blank(stored)) {
        try {
            ScoreResult result = engine::fromJson<ScoreResult>(stored);
            setRank(result);
            initList(result);
        } catch (const std::exception& e) {
            log(std::string("Err: ") + e.what());
        }
    }
    // With the counter at 0, the first call fetches and makes it 1. The second call fetches
    // nothing but starts the countdown, and further calls do nothing here until msgAttemptTimer
    // resets both fields.
    if (connectServerAttemptCount <= 0) {
        hub().networkManager->getRankData();
        connectServerAttemptCount += 1;
    } else if (!connectServerBlocked) {
        connectServerBlocked = true;
        log("Block Process");
        // The old handle is stopped before it is replaced, so no earlier countdown can reset the
        // fields in the middle of this one.
        stopRoutine(csBlocker);
        csBlocker = startRoutine(msgAttemptTimer());
    }
}

// Needs container and scoreBoardContent to be set; initList checks both first. A medal of 1 to 3
// switches on the child "rank1" to "rank3", and the 0 passed for neighbours switches on none.
ObjRef RankManager::addRow(const ScoreItem& entry, const std::string& rankText, int medal) {
    ObjRef row = scene().instantiate(scoreBoardContent, container->position(), 0);
    ObjRef top = row->find("toppanel");
    if (top) {
        setLabel(top->find("score"), scoreText(entry.score));
        setLabel(top->find("name"), nameText(entry.nick));
        setLabel(top->find("rank"), rankText);
        if (medal >= 1 && medal <= 3) show(top->find("rank" + std::to_string(medal)), true);
    }
    const bool own = entry.uid == hub().permData->uid;
    if (own) {
        if (top) top->setLocalScale({1.05f, 1, 0});
        show(row->findDeep("selected"), true);
        show(row->findDeep("selected2"), true);
    }
    row->setParent(container);
    if (auto* layout = container->getComponent<engine::VerticalLayoutGroup>())
        layout->markLayoutForRebuild();
    row->setLocalScale(1);
    return row;
}

void RankManager::initList(const ScoreResult& scoreResult) {
    log("***Score board is filled: " + std::to_string(scoreResult.top10.size()) + " + " +
        std::to_string(scoreResult.rest.size()));
    clearInbox();
    if (!container || !scoreBoardContent) return;
    int position = 1;
    for (const ScoreItem& entry : scoreResult.top10) {
        // Place and medal come from the order in top10, not from entry.rank.
        addRow(entry, "#" + std::to_string(position), position);
        position += 1;
    }
    // A player near the top has a neighbourhood that reaches into the top ten: those places
    // are listed once, above.
    std::vector<const ScoreItem*> neighbours;
    // With ten top entries and a rest holding places 9 to 13, places 9 and 10 are dropped and 11
    // to 13 remain. The pointers refer into scoreResult.rest and are used only during this call.
    for (const ScoreItem& entry : scoreResult.rest)
        if (!inTopTen(entry, scoreResult.top10)) neighbours.push_back(&entry);
    // A neighbourhood wholly inside the top ten leaves nothing below to set apart.
    const bool separated = scoreResult.rest.empty() || !neighbours.empty();
    // An empty rest still gets the separator; only a rest filtered down to nothing goes without
    // it.
    if (scoreAyrac && separated) {
        ObjRef separator = scene().instantiate(scoreAyrac, container->position(), 0);
        separator->setParent(container);
        if (auto* layout = container->getComponent<engine::VerticalLayoutGroup>())
            layout->markLayoutForRebuild();
        separator->setLocalScale(1);
    }
    ObjRef ownRow;
    for (const ScoreItem* entry : neighbours) {
        // A rank of 0 is written as a bare "#".
        const std::string rankText = entry->rank == 0 ? "#" : "#" + std::to_string(entry->rank);
        ObjRef row = addRow(*entry, rankText, 0);
        // Set only from the neighbours. For a player in the top ten it stays empty, which
        // snapOffset turns into the top of the list.
        if (entry->uid == hub().permData->uid) ownRow = row;
    }
    // The list opens at the player's row, or at its top.
    startRoutine(snapToWithWaitProc(ownRow, 0));
}

bool RankManager::inTopTen(const ScoreItem& entry, const std::vector<ScoreItem>& top10) {
    // Compared with the real length, so a top list of 6 covers places 1 to 6. The uid test below
    // catches an entry whose rank is 0 or disagrees with the list.
    if (entry.rank >= 1 && entry.rank <= int(top10.size())) return true;
    // Two entries without a uid must not count as the same player.
    if (entry.uid.empty()) return false;
    return std::any_of(top10.begin(), top10.end(),
                       [&](const ScoreItem& t) { return t.uid == entry.uid; });
}

void RankManager::saveRefused(long status) {
    log("***SAVE REFUSED " + std::to_string(status));
    // The first refusal puts up the notice and later ones are only logged. Without a notice object
    // the flag stays false.
    if (refusalShown_ || !saveRefusedNotice) return;
    refusalShown_ = true;
    setLabel(saveRefusedNotice->find("text"), status == 403 ? kSaveHeldElsewhere : kSavesTooFast);
    saveRefusedNotice->setActive(true);
    stopRoutine(noticeTimer_);
    noticeTimer_ = startRoutine(hideRefusedNoticeLater());
}

engine::Routine RankManager::hideRefusedNoticeLater() {
    // Counts real time, so stopping the game's clock does not keep the notice up.
    co_await engine::waitRealtime(noticeSeconds);
    if (saveRefusedNotice) saveRefusedNotice->setActive(false);
}

void RankManager::closeNickArea() {
    show(nickArea, false);
}

void RankManager::closeScoreBoardArea() {
    show(scoreboardArea, false);
}

// call is taken by value and so lives in the coroutine's frame; a reference could dangle once the
// caller has returned.
engine::Routine RankManager::WaitAndDo(float time, std::function<void()> call) {
    co_await engine::wait(time);
    call();
}

engine::Routine RankManager::msgAttemptTimer() {
    for (int i = 0; i < 10; ++i) co_await engine::wait(1);
    // Both fields are reset together: the counter lets the next initList fetch, the flag lets a
    // later countdown start. Nothing is fetched from here.
    connectServerBlocked = false;
    connectServerAttemptCount = 0;
}

void RankManager::clearInbox() {
    if (!container) return;
    // Rows are destroyed at the end of the frame; unparent them now so the new list lays out,
    // and counts its sibling places, without them.
    std::vector<ObjRef> rows;
    // References are collected first, because unparenting a row while walking children() would
    // change the list being walked.
    for (engine::GameObject* child : container->children()) rows.push_back(child->ref());
    for (ObjRef& row : rows) {
        row->setActive(false);
        row->setParent({}, false);
        scene().destroy(row);
    }
}

engine::Routine RankManager::snapToWithWaitProc(ObjRef target, float scrollCons) {
    (void)scrollCons;
    // Gives the layout time to place the new rows, since SnapTo works from their measured
    // rectangles.
    co_await engine::wait(0.5);
    SnapTo(target);
}

void RankManager::SnapTo(ObjRef target) {
    try {
        // The scroll view is expected two levels above container; if it isn't there, the list
        // stays where it is.
        ObjRef holder = container->parent();
        ObjRef scrollObject = holder ? holder->parent() : ObjRef();
        auto* scroll = scrollObject ? scrollObject->getComponent<engine::ScrollView>() : nullptr;
        if (!scroll) return;
        const float x = snapOffset(*scroll, target);
        const float range = scroll->scrollRange();
        // Position 1 is the top and 0 the bottom: an offset of 100 in a range of 400 gives 0.75. A
        // list that hardly scrolls gets 1, which also avoids dividing by zero.
        scroll->setVerticalNormalizedPosition(range < 1e-3f ? 1 : 1 - x / range);
        log("SnapTo " + (target ? target->name() : std::string("top")) + " " + std::to_string(x));
    } catch (const std::exception&) {
        log("Err");
    }
}

// How far the list's top goes above the viewport's top so that `target` shows whole, as near
// the middle as can be, and the top edge falls between rows rather than through one.
float RankManager::snapOffset(engine::ScrollView& scroll, const ObjRef& target) {
    auto* content = container->getComponent<engine::RectTransform>();
    auto* view = scroll.viewport ? scroll.viewport->getComponent<engine::RectTransform>()
                                 : scroll.gameObject().getComponent<engine::RectTransform>();
    auto* row = target ? target->getComponent<engine::RectTransform>() : nullptr;
    const float range = scroll.scrollRange();
    // Offset 0 is the list's top, used when there is no target row or nothing to scroll.
    if (!content || !view || !row || range < 1e-3f) return 0;
    const engine::Rect cr = content->worldRect();
    const float viewH = view->worldRect().h;
    const float contentTop = cr.y + cr.h;
    // Distance from the list's top down to a row's top, with y growing upwards: contentTop 1000
    // and a row at y 700 with height 100 give 200.
    auto offsetOf = [&](engine::RectTransform& r) {
        const engine::Rect rr = r.worldRect();
        return contentTop - (rr.y + rr.h);
    };
    const float top = offsetOf(*row);
    const float bottom = top + row->worldRect().h;
    // A row from 500 to 600 in a view of 300 gives 400, leaving 100 on either side. The result can
    // be negative or beyond the range, hence the clamp at the end.
    const float centred = (top + bottom - viewH) / 2;
    // Each candidate leaves a row's top just below the viewport's top, with the list's own
    // top padding above it.
    const float margin = offsetOf(*container->child(0)->getComponent<engine::RectTransform>());
    float best = -1;
    for (engine::GameObject* child : container->children()) {
        auto* r = child->getComponent<engine::RectTransform>();
        if (!r) continue;
        const float s = std::max(0.0f, offsetOf(*r) - margin);
        // The target must lie wholly in view, with half a unit allowed for rounding. Take rows 100
        // high, no padding, a range of 650, a view of 350 and a target from 500 to 600: centred is
        // 375, offsets 300, 400 and 500 fit, and 400 wins as the nearest.
        const bool fits = s <= range + 0.5f && s <= top + 0.5f && bottom <= s + viewH + 0.5f;
        if (fits && (best < 0 || std::fabs(s - centred) < std::fabs(best - centred))) best = s;
    }
    // best stays -1 when no row edge fits, as with a row clearly taller than the view; the centred
    // offset is used then. The min removes the half unit the test above may let through.
    return best >= 0 ? std::min(best, range) : std::clamp(centred, 0.0f, range);
}

}  // namespace tumbrix
