/*
 * Turns hits and kills into points, and keeps the level score, the stored totals and the time
 * bonus. The four apply methods go through award, which picks the multiplier, shows the floating
 * text and then adds to the level score in the player record reached through the hub. Stored
 * totals are saved first and sent to the leaderboard afterwards, so a failed send is only logged.
 * The time bonus runs as a routine that shares its counter with the two bonus labels and is
 * stopped before a new one starts.
 */
#include "economy/score_manager.h"

#include <exception>
#include <string>

#include "combat/agression_manager.h"
#include "core/global_variables.h"
#include "core/hub.h"
#include "core/perm_data.h"
#include "economy/floating_score.h"
#include "economy/short_number.h"
#include "online/rank_manager.h"
#include "platform/base/bounded.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/widgets/text.h"

namespace tumbrix {

namespace {
// Throws when there is no record. The two label refreshes catch that and log it, while
// increaseScore and resetScore pass it on to their caller.
PermData& record() {
    PermData* p = hub().permData;
    if (!p) throw engine::Error("no player record");
    return *p;
}

// Aggression mode pays triple and shows it in yellow.
constexpr engine::Color kAgressionYellow{1, 0.92156863f, 0.015686275f, 1};
// Hits this close to the newest floating text, this soon after it appeared, add to it: by then
// it has risen clear of where the next one starts.
constexpr double kFloatingJoinSeconds = 0.35;
constexpr float kFloatingJoinRadius = 1.0f;
}  // namespace

void ScoreManager::applyEnemyHitScore(engine::Vec3 hitPoint) {
    award(hitPoint, enemyHitScore);
}

void ScoreManager::applyEnemyKillScore(engine::Vec3 hitPoint) {
    award(hitPoint, enemyKillScore);
}

void ScoreManager::applyBossHitScore(engine::Vec3 hitPoint) {
    award(hitPoint, bossHitScore);
}

void ScoreManager::applyBossKillScore(engine::Vec3 hitPoint) {
    award(hitPoint, bossKillScore);
}

// A kill worth 50 shows and pays 150 while aggression mode is on. The same product goes to the
// text and to the score, so the two agree.
void ScoreManager::award(engine::Vec3 hitPoint, int points) {
    AgressionManager* agression = hub().agressionManager;
    bool tripled = agression && agression->agressionOn;
    int multiplier = tripled ? 3 : 1;
    // A broken template costs the text, never the points.
    try {
        showFloating(hitPoint, multiplier * points, tripled);
    } catch (const std::exception& e) {
        engine::log(std::string("Score anim err: ") + e.what());
    }
    increaseScore(multiplier * points);
}

// Joining needs a text that is still alive, has the same tripled state, and is near in both time
// and place. Two 5-point hits 0.2 seconds and 0.5 units apart end as one "+10".
void ScoreManager::showFloating(engine::Vec3 hitPoint, int points, bool tripled) {
    const engine::Color colour = tripled ? kAgressionYellow : engine::Color::white();
    const double now = scene().time().time();
    FloatingTotal& last = floatingTotal;
    const engine::Vec3 d = hitPoint - last.at;
    // Age and distance are measured from the hit that created the text, because joining changes
    // only the points. A long run of hits therefore starts a new text once 0.35 seconds have
    // passed. Squared distances are compared, without z: offsets of 0.3 and 0.4 give 0.25, which
    // is within 1.
    const bool joins = last.text && !last.text->destroyPending() && last.tripled == tripled &&
                       now - last.since <= kFloatingJoinSeconds &&
                       d.x * d.x + d.y * d.y <= kFloatingJoinRadius * kFloatingJoinRadius;
    if (joins) {
        last.points += points;
        setFloatingLabel(last.text->child(0)->child(0), "+" + std::to_string(last.points), colour);
        return;
    }
    if (!scoreAnim) throw engine::MissingObject("no floating score template");
    engine::ObjRef floating = scene().instantiate(scoreAnim, hitPoint, 0);
    setFloatingLabel(floating->child(0)->child(0), "+" + std::to_string(points), colour);
    // Remembered only after the label is set, so a template that throws earlier does not become
    // the text later hits try to join.
    last = {floating, hitPoint, now, points, tripled};
}

void ScoreManager::increaseScore(int amount) {
    record().score += amount;
    refreshScoreText();
}

void ScoreManager::resetScore() {
    record().score = 0;
    refreshScoreText();
}

void ScoreManager::refreshScoreText() {
    try {
        scoreText->setText(shortNumber(record().score));
    } catch (const std::exception&) {
        engine::log("Score text couldnt be set");
    }
}

void ScoreManager::refreshHiScoreText() {
    try {
        hiScoreText->setText(shortNumber(record().hiscore));
    } catch (const std::exception&) {
        engine::log("HiScore text couldnt be set");
    }
}

void ScoreManager::refreshAndStartBonusTimer() {
    try {
        // Stopping comes first, since two live countdowns would both take from the same bonus.
        stopBonusTimer();
        bonus = kBonusStart;
        setBonusText();
        bonusCrt = startRoutine(bonusCountdown());
    } catch (const std::exception& e) {
        engine::log(std::string("***ER: ") + e.what());
    }
}

void ScoreManager::stopBonusTimer() {
    try {
        if (bonusCrt) stopRoutine(bonusCrt);
    } catch (const std::exception&) {
    }
}

void ScoreManager::setBonusText() {
    std::string text = std::to_string(bonus);
    if (bonusText) bonusText->setText(text);
    if (bonusTextEndLevel) bonusTextEndLevel->setText(text);
}

engine::Routine ScoreManager::bonusCountdown() {
    // Real time, so aiming in slow motion does not stretch the countdown.
    for (bool first = true;; first = false) {
        // The first pass deducts nothing, so 700 stays up for a full second before 690. At 0 the
        // deduction stops but the routine keeps waiting until the game leaves the gaming state.
        if (!first && bonus != 0) {
            bonus -= kBonusStep;
            setBonusText();
        }
        if (bonus < 0 || hub().currentState != GlobalVariables::STATE_GAMING) co_return;
        // A second of real time in which the game ran: time under a full-screen ad is not
        // counted.
        double due = time().unscaledTime() + 1;
        while (time().unscaledTime() < due) {
            co_await engine::nextFrame();
            // Each paused frame pushes the deadline back by its own length. With a deadline of 11,
            // a pause of 5 seconds moves it to 16.
            if (time().paused()) due += time().unscaledDeltaTime();
        }
    }
}

void ScoreManager::addAndupdateHiScore(int score) {
    // The sum stops at the int limit instead of wrapping to a negative total.
    int total = engine::saturatedAdd(record().hiscore, score);
    record().setAndSaveHiScore(total);
    refreshHiScoreText();
    sendHiScore(total);
}

// A score above hiscore replaces it, and one that only beats hiscore2 replaces that. With 500 and
// 300 stored, 600 takes the first branch, 400 the second, and 300 changes nothing because ties do
// not count.
void ScoreManager::checkIfHiScore2() {
    PermData& r = record();
    if (r.score > r.hiscore) {
        r.setAndSaveHiScore(r.score);
        refreshHiScoreText();
        sendHiScore(r.hiscore);
    } else if (r.score > r.hiscore2) {
        r.setAndSaveHiScore2(r.score);
        sendHiScore(r.hiscore2);
    }
}

void ScoreManager::sendHiScore(int total) {
    try {
        RankManager* rank = hub().rankManager;
        if (!rank) throw engine::Error("no leaderboard");
        rank->saveHiScore(total);
    } catch (const std::exception& e) {
        engine::log(std::string("SaveHiScore Err ") + e.what());
    }
}

}  // namespace tumbrix
