#include "core/perm_data.h"

#include <chrono>
#include <cmath>
#include <exception>

#include "platform/base/bounded.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/base/token.h"
#include "platform/scene/scene.h"
#include "platform/store/store.h"

namespace tumbrix {

namespace {

// A stored number outside [lo, hi] was not written by this game: it is held to the range, and
// logged, rather than played as it is.
int storedInt(engine::Store& s, const char* key, int def, int lo, int hi = INT_MAX) {
    int v = s.getInt(key, def);
    int held = engine::boundedInt(v, lo, hi);
    if (held != v)
        engine::log(std::string("stored ") + key + " " + std::to_string(v) +
                    " is out of range; using " + std::to_string(held));
    return held;
}

}  // namespace

engine::Store& PermData::store() const {
    engine::Store* s = scene().services().store;
    if (!s) throw engine::Error("stored settings are not available");
    return *s;
}

void PermData::init() {
    engine::Store& s = store();
    adFreqInSec = 90;

    sessionStart = storedInt(s, "sessionStart", 0, 0);
    gold = storedInt(s, "gold", 0, 0);
    hiscore = storedInt(s, "hiscore", 0, 0);
    hiscore2 = storedInt(s, "hiscore2", 0, 0);
    consent = s.getInt("consent", 0);
    rateus = s.getInt("rateus", 0);
    vibration = s.getInt("vibration", 1);
    sound = s.getInt("sound", 1);
    rankVal = s.getInt("rankVal", 0);
    savedLevel = storedInt(s, "savedLevel", 1, 1);

    nick = s.getString("nick", "");
    uid = s.getString("uid", "");
    // A timer-made identifier can be guessed, and the first secret saved with a uid takes it:
    // one that has never reached the server is replaced while that is free.
    if (needsNewUid(uid, nick)) uid = randomUid();
    if (uid.empty()) uid = std::to_string(nanoTime());

    nickEntered = s.getInt("nickEntered", 0);
    scoreBoard = s.getString("scoreBoard", "");

    nextFuelRecoverTime.reset();
    if (s.has("nextFuelRecoverTime")) nextFuelRecoverTime = s.getString("nextFuelRecoverTime");

    // A fresh identifier is stored at once, so it never changes afterwards.
    setUid();
    // The last full-screen ad counts as shown just before launch.
    setInterstitialTime(15);
}

void PermData::setRankVal(int rank) {
    rankVal = rank;
    store().setInt("rankVal", rankVal);
}

void PermData::setScoreBoard(const std::string& text) {
    scoreBoard = text;
    store().setString("scoreBoard", scoreBoard);
}

void PermData::setSavedLevel(int value) {
    savedLevel = engine::boundedInt(value, 1);
    store().setInt("savedLevel", savedLevel);
}

void PermData::setNick(const std::string& text) {
    nick = text;
    store().setString("nick", nick);
}

void PermData::setNickEntered() {
    nickEntered = 1;
    store().setInt("nickEntered", 1);
}

void PermData::setUid() {
    store().setString("uid", uid);
    engine::log("Uid: " + uid);
}

void PermData::vibrationOff() {
    vibration = 0;
    store().setInt("vibration", vibration);
}

void PermData::vibrationOn() {
    vibration = 1;
    store().setInt("vibration", vibration);
}

void PermData::soundsOff() {
    sound = 0;
    store().setInt("sound", sound);
}

void PermData::soundsOn() {
    sound = 1;
    store().setInt("sound", sound);
}

void PermData::setConsent(int choice) {
    consent = choice;
    store().setInt("consent", consent);
}

bool PermData::isConsentResponsed() {
    // Only the key's presence counts: a stored 0 is an answer too.
    return store().has("consent");
}

void PermData::increaseAndSaveSessionStarted(int amount) {
    sessionStart = engine::saturatedAdd(sessionStart, amount, 0);
    store().setInt("sessionStart", sessionStart);
}

void PermData::increaseAndSaveGold(int amount) {
    // Never below nothing, never wrapping past the top.
    gold = engine::saturatedAdd(gold, amount, 0);
    store().setInt("gold", gold);
}

void PermData::setAndSaveHiScore(int amount) {
    hiscore = amount;
    store().setInt("hiscore", hiscore);
    setAndSaveHiScore2(amount);
}

void PermData::setAndSaveHiScore2(int amount) {
    hiscore2 = amount;
    store().setInt("hiscore2", hiscore2);
}

void PermData::setRatedUs() {
    rateus = 1;
    store().setInt("rateus", 1);
}

void PermData::setInterstitialTime(int seconds) {
    interstitialTime = time().now() - std::chrono::seconds(seconds);
    isInterstitialInit = true;
}

void PermData::setInterstitialTime() {
    try {
        interstitialTime = time().now();
        isInterstitialInit = true;
    } catch (const std::exception& e) {
        engine::log(std::string("setInterstitialTime: ") + e.what());
    }
}

bool PermData::nextFuelRecoverTimeExists() {
    return store().has("nextFuelRecoverTime") && nextFuelRecoverTime.has_value();
}

void PermData::saveNextFuelRecoverTime(const std::string& val) {
    nextFuelRecoverTime = val;
    store().setString("nextFuelRecoverTime", val);
}

void PermData::resetNextFuelRecoverTime() {
    nextFuelRecoverTime.reset();
    store().deleteKey("nextFuelRecoverTime");
}

int64_t PermData::nanoTime() {
    try {
        return identifierFromTimer(time().monotonicSeconds());
    } catch (const std::exception&) {
        return 0;
    }
}

std::string PermData::randomUid() {
    try {
        const std::string hex = engine::randomToken(8);
        uint64_t v = std::stoull(hex, nullptr, 16) % 1000000000000000000ull;
        if (v < 100000000000000000ull) v += 100000000000000000ull;
        if (v % 100 == 0) v += 1;
        return std::to_string(v);
    } catch (const std::exception&) {
        return "";
    }
}

bool PermData::needsNewUid(const std::string& id, const std::string& nick) {
    return id.empty() || (timerMade(id) && nick.empty());
}

bool PermData::timerMade(const std::string& id) {
    return id.size() >= 2 && id.compare(id.size() - 2, 2, "00") == 0;
}

int64_t PermData::identifierFromTimer(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return 0;
    // (T × 10000) ÷ 10000 × 100 was made for a timer in milliseconds (T × 10000 is then the
    // count in 100 ns ticks): in nanoseconds the product left 64 bits after 10.7 days of
    // uptime and the identifier came out negative. In milliseconds it holds for millennia.
    auto ticks = static_cast<int64_t>(std::llround(seconds * 1e3));
    auto scaled = static_cast<int64_t>(static_cast<uint64_t>(ticks) * 10000u);
    return static_cast<int64_t>(static_cast<uint64_t>(scaled / 10000) * 100u);
}

}  // namespace tumbrix
