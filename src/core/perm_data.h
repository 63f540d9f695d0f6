#pragma once
// The player's persistent record: fields mirrored on the stored settings.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/routine/time.h"
#include "platform/scene/component.h"

namespace engine {
class Store;
}

namespace tumbrix {

/// Sits on the hub's object. After init() the fields are the live values; every setter writes
/// its field and its stored key at once. Fields marked "this launch" are never stored. Before
/// init() every field is zero, false or empty except `adFreqInSec` and `startAdLevel`.
class PermData : public engine::Component {
  public:
    /// Launches so far; 1 is the first launch.
    int sessionStart = 0;
    /// Gold balance.
    int gold = 0;
    /// Leaderboard score, a running total.
    int hiscore = 0;
    /// Kept in step with `hiscore`.
    int hiscore2 = 0;
    /// Score of the level being played (this launch).
    int score = 0;
    /// Last world rank from the leaderboard.
    int rankVal = 0;
    /// 1 agreed, 0 declined, 3 none required.
    int consent = 0;
    /// 1 haptics on, 0 off.
    int vibration = 0;
    /// 1 sound on, 0 off.
    int sound = 0;
    /// Highest level reached; the game starts on it.
    int savedLevel = 0;
    /// Due time of the next fuel recovery, "dd.MM.yyyy HH:mm:ss".
    std::optional<std::string> nextFuelRecoverTime;
    /// `interstitialTime` has been set (this launch).
    bool isInterstitialInit = false;
    /// Least seconds between interstitials (this launch; the remote value replaces it).
    int adFreqInSec = 90;
    /// First level that may show interstitials (this launch; the remote value replaces it).
    int startAdLevel = 1;
    /// Moment of the last full-screen ad (this launch).
    engine::WallTime interstitialTime{};
    /// The player's id at the leaderboard server.
    std::string uid;
    /// The player's nickname.
    std::string nick;
    /// 1 once the player chose a nickname.
    int nickEntered = 0;
    /// 1 once the rate button was pressed.
    int rateus = 0;
    /// The rate-us popup is done with for this launch.
    bool rateUsClicked = false;
    /// Last leaderboard answer, for showing the board offline.
    std::string scoreBoard;

    /// Loads the record from the stored settings; once per launch, from the hub.
    void init();

    /// Stores the rank.
    void setRankVal(int rank);
    /// Stores the leaderboard answer text.
    void setScoreBoard(const std::string& scoreBoard);
    /// Stores the level the game starts on.
    void setSavedLevel(int savedLevel);
    /// Stores the nickname.
    void setNick(const std::string& nick);
    /// The player has a nickname of their own now.
    void setNickEntered();
    /// Stores `uid` and logs it.
    void setUid();
    /// Haptics off / on, stored.
    void vibrationOff();
    void vibrationOn();
    /// Sound off / on, stored.
    void soundsOff();
    void soundsOn();
    /// Stores the consent answer.
    void setConsent(int choice);
    /// True when a consent answer is stored at all, whatever it is.
    bool isConsentResponsed();
    /// Adds to the launch count and stores it.
    void increaseAndSaveSessionStarted(int amount);
    /// Adds `amount` (may be negative) to the gold and stores it.
    void increaseAndSaveGold(int amount);
    /// Stores the high score, and the second high score with it.
    void setAndSaveHiScore(int amount);
    /// Stores the second high score.
    void setAndSaveHiScore2(int amount);
    /// The player pressed the rate button.
    void setRatedUs();
    /// The last full-screen ad counts as shown `seconds` ago.
    void setInterstitialTime(int seconds);
    /// The last full-screen ad is now.
    void setInterstitialTime();
    /// True when the stored key and the field both hold a due time.
    bool nextFuelRecoverTimeExists();
    /// Stores the due time of the next fuel recovery.
    void saveNextFuelRecoverTime(const std::string& val);
    /// Drops the due time, field and stored key.
    void resetNextFuelRecoverTime();
    /// A fresh identifier number from the high-resolution timer; 0 when it cannot be read.
    int64_t nanoTime();
    /// The identifier number for a timer reading of `seconds`; positive for any uptime.
    static int64_t identifierFromTimer(double seconds);
    /// A fresh identifier nobody can guess: 18 random decimal digits, never ending in 00 (which
    /// every timer-made identifier does); empty when the system's random source fails.
    static std::string randomUid();
    /// True for an identifier made from the timer (older installs).
    static bool timerMade(const std::string& id);
    /// Whether `id` must be made anew: there is none, or it is timer-made and has never
    /// reached the server (saves need a nick, so `nick` is empty).
    static bool needsNewUid(const std::string& id, const std::string& nick);

  private:
    engine::Store& store() const;
};

}  // namespace tumbrix
