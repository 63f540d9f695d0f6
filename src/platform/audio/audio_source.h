#pragma once
// A component that plays clips through the scene's audio system.

#include <memory>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"

namespace engine {

/// Its own clip (play, looped or not) plus one-shots on top. isPlaying covers both, and stop
/// silences both. Volume and mute act on what is playing at once; loop and pitch apply from
/// the next play. Hiding or destroying the object stops it. With no audio system in the
/// scene's services it stays silent and never reports playing.
class AudioSource : public Component {
  public:
    AudioSource() = default;
    /// Copies the settings; the copy starts silent.
    AudioSource(const AudioSource& o);

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    /// Clamped to 0…1; applies to the sounds playing now.
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    void setPitch(float pitch) { pitch_ = pitch; }
    bool mute() const { return mute_; }
    void setMute(bool mute);

    /// Plays the own clip from the start (restarting it if it plays).
    void play();
    /// Plays `clip` once at volume × `volumeScale`, leaving the own clip alone.
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    /// Stops the own clip and every one-shot.
    void stop();
    bool isPlaying() const;

    void onDisable() override { stop(); }
    void onDestroy() override { stop(); }

  private:
    struct Shot {
        VoiceId voice;
        float scale;
    };
    Audio* backend() const;
    float level(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    bool canPlay() const;

    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    bool mute_ = false;
    VoiceId main_ = 0;
    mutable std::vector<Shot> shots_;
};

}  // namespace engine
