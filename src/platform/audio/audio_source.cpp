/*
 * Plays an own clip and overlapping one-shots through the scene's audio backend, keeping only
 * voice handles. main_ holds the latest voice of the own clip and shots_ the one-shots with their
 * scales, so a later volume or mute change can recompute each level. Ended one-shots may stay
 * listed until a later call prunes them.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace engine {

// main_ and shots_ are left out, so the copy cannot stop or alter voices the original started.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip_(o.clip_),
      loop_(o.loop_),
      volume_(o.volume_),
      pitch_(o.pitch_),
      mute_(o.mute_) {}

Audio* AudioSource::backend() const {
    return scene().services().audio;
}

bool AudioSource::canPlay() const {
    if (isActiveAndEnabled()) return true;
    log("Can not play a disabled audio source");
    return false;
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    Audio* a = backend();
    if (!a) return;
    if (main_) a->setVolume(main_, level(1));
    for (const Shot& s : shots_) a->setVolume(s.voice, level(s.scale));
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    // Sends the unchanged volume again so that level() gives playing voices 0 or their old
    // loudness; volume_ itself survives muting.
    setVolume(volume_);
}

void AudioSource::play() {
    Audio* a = backend();
    if (!a || !clip_ || !canPlay()) return;
    if (main_) a->stop(main_);
    main_ = a->play(clip_, loop_, level(1), pitch_);
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    Audio* a = backend();
    if (!a || !clip || !canPlay()) return;
    // Drops ended voices before adding one, which keeps the list from growing with every shot.
    std::erase_if(shots_, [a](const Shot& s) { return !a->isPlaying(s.voice); });
    float scale = std::max(0.0f, volumeScale);
    if (VoiceId v = a->play(clip, false, level(scale), pitch_)) shots_.push_back({v, scale});
}

void AudioSource::stop() {
    Audio* a = backend();
    if (a) {
        if (main_) a->stop(main_);
        for (const Shot& s : shots_) a->stop(s.voice);
    }
    main_ = 0;
    shots_.clear();
}

bool AudioSource::isPlaying() const {
    Audio* a = backend();
    if (!a) return false;
    if (main_ && a->isPlaying(main_)) return true;
    std::erase_if(shots_, [a](const Shot& s) { return !a->isPlaying(s.voice); });
    return !shots_.empty();
}

}  // namespace engine
