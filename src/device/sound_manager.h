#pragma once
// Music and the game's few sounds.

#include <string>

#include "platform/component.h"

namespace tumbrix {

/// Plays the music and the reward, item and victory sounds when sound is on.
class SoundManager : public engine::Component {
  public:
    // Audio sources.
    /// Plays the music, looped.
    engine::ObjRef musicPlayer;
    /// Plays the reward and get-item sounds.
    engine::ObjRef coinPlayer;
    /// Plays the victory sound.
    engine::ObjRef victoryPlayer;
    engine::ObjRef player;
    engine::ObjRef otherPlayer;
    // Clips.
    std::string music;
    std::string reward;
    std::string getItem;
    std::string victory;
    /// While 1 the music runs on from level to level.
    int continousSounds = 1;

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
    /// Plays a clip (or the source's own clip) on a source.
    void play(engine::ObjRef source, bool stopFirst, const std::string& clip, float pitch,
              float volume, bool oneshot);
    /// Plays a clip once on a source.
    void playWithVolume(engine::ObjRef source, bool stopFirst, const std::string& clip, float pitch,
                        float volume);
    /// Stops a source that is playing.
    void stop(engine::ObjRef source);
    /// Does nothing.
    void checkSounds();
};

}  // namespace tumbrix
