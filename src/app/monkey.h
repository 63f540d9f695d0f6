#pragma once
// A player who presses everything: seeded random taps, drags, flings and back-key presses.

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/math.h"

namespace engine {
class Scene;
}  // namespace engine

namespace tumbrix {

class Autopilot;

/// Drives the scene's input from its frame hook. Most of the time it taps a button it can
/// see (so it travels through every screen), otherwise it taps or drags anywhere, flings the
/// ball or presses back. It watches for a stuck screen: no button to press and no level in
/// play for kStuckFrames. Random flings seldom clear a level, so for stretches of a few hundred
/// to a few thousand frames it hands the pointer to the autopilot, which plays and answers
/// panels; that way the level-end, retry, wheel and later menu screens are reached too. Some
/// of its own stretches it leaves a level in play alone, as a player who looks away: the ball
/// dies late in a level now and then, where the revive offer shows.
class Monkey {
  public:
    static constexpr int kStuckFrames = 60 * 60;
    /// The share of its own stretches in which it leaves the level in play alone.
    static constexpr float kRestShare = 0.5f;

    /// Values for the game's remote switches, drawn from `seed`: most of those off by default
    /// turned on (behind them are screens a default run never shows), a few of those on by
    /// default turned off (the screens they replace); those that choose the level end and the
    /// failure panels by the seed's turn, so that any eight seeds in a row see each choice.
    static std::vector<std::pair<std::string, std::string>> remoteSwitches(unsigned long long seed);
    /// The privacy regime the simulated ad network reports, drawn from `seed`: "GDPR", "CCPA"
    /// (both ask the player's consent) or "NONE".
    static std::string adConsent(unsigned long long seed);

    /// Screens the scene holds that no code path ever opens, each with the reason.
    static const std::vector<std::pair<std::string, std::string>>& neverShown();

    Monkey(engine::Scene& scene, unsigned long long seed);
    ~Monkey();
    /// Installs the frame hook.
    void attach();
    void frame();

    /// Panels seen open (the children of canvases), and how many frames were watched.
    const std::set<std::string>& screens() const { return screens_; }
    /// Every screen of the current scene's canvases the game can open, open or not (the
    /// loader's are in screens()); those in neverShown() are left out.
    std::set<std::string> screensInScene() const;
    /// Non-empty once the screen has been stuck: what it showed.
    const std::string& stuck() const { return stuck_; }
    uint64_t taps() const { return taps_; }

  private:
    struct Pressable {
        std::string name;
        engine::Vec2 at;
        bool field = false;  // a text field: tapping it gives it the focus
    };
    void look(std::vector<Pressable>& buttons, std::vector<std::string>& open);
    void start(const std::vector<Pressable>& buttons);
    const Pressable& choose(const std::vector<Pressable>& buttons);
    engine::Vec2 anywhere();
    float uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    engine::Scene& scene_;
    std::mt19937_64 rng_;
    std::set<std::string> screens_;
    std::set<std::string> pressed_;  // buttons tapped at least once
    bool typing_ = false;            // a text field has the focus
    std::string stuck_;
    std::unique_ptr<Autopilot> helper_;
    bool helping_ = false;
    bool resting_ = false;  // this stretch leaves a level in play alone
    int stretch_ = 0;
    int idle_ = 30;
    int stuckFor_ = 0;
    uint64_t taps_ = 0;
    // A gesture in progress: the pointer moves from `from_` to `to_` over `steps_` frames.
    bool held_ = false;
    engine::Vec2 from_{}, to_{};
    int step_ = 0, steps_ = 0;
};

}  // namespace tumbrix
