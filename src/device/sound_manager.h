#pragma once
// Music and the game's few sounds.

#include <memory>

#include "platform/scene/component.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace tumbrix {

/// Plays the music and the reward, item and victory sounds when sound is on.
class SoundManager : public engine::Component {
  public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    // Audio sources.
    /// Plays the music, looped; its own clip is the music.
    engine::ObjRef musicPlayer;
    /// Plays the reward and get-item sounds.
    engine::ObjRef coinPlayer;
    /// Plays the victory sound.
    engine::ObjRef victoryPlayer;
    engine::ObjRef player;
    engine::ObjRef otherPlayer;
    // Clips.
    Clip music;
    Clip reward;
    Clip getItem;
    Clip victory;
    /// While 1 the music runs on from level to level.
    int continousSounds = 1;

    static constexpr float kMusicVolume = 0.31f;
    static constexpr float kCoinVolume = 0.45f;
    static constexpr float kVictoryVolume = 0.85f;
    /// Length of the music fade-out.
    static constexpr float kFadeSeconds = 1;

    void awake() override;

    /// Restarts the music, looped.
    void playMusic();
    /// Fades the music out over a second.
    void fadeOutMusic();
    /// The reward sound.
    void playReward();
    /// The get-item sound.
    void playGetItem();
    /// The victory sound of the gift opening.
    void playVictory2();
    /// The level-end victory sound; plays nothing.
    void playVictory();
    /// Plays a clip once (or the source's own clip, looped) on a source.
    void play(engine::ObjRef source, bool stopFirst, const Clip& clip, float pitch, float volume,
              bool oneshot);
    /// Plays a clip once on a source.
    void playWithVolume(engine::ObjRef source, bool stopFirst, const Clip& clip, float pitch,
                        float volume);
    /// Stops a source that is playing.
    void stop(engine::ObjRef source);
    /// Does nothing.
    void checkSounds();
    /// Mutes every source while sound is off and unmutes them when it is on again, so the
    /// switch is heard at once.
    void applySoundSetting();

  private:
    bool soundOn() const;
    static engine::AudioSource* sourceOf(const engine::ObjRef& o);
    engine::Routine fade(float startVolume);
    engine::RoutineHandle fadeCR_;
};

}  // namespace tumbrix
