/*
 * Drives the music and the short sounds through audio sources that are looked up on their scene
 * objects at each use. Music goes through play(), which starts the source's own clip as set in
 * awake(); the short sounds go through playWithVolume() with a clip handed in. The sound field of
 * the hub's record is read when a sound starts, so sources already playing follow a change only
 * through applySoundSetting(). playMusic() and fadeOutMusic() share fadeCR_, which keeps a single
 * fade at work on the music volume.
 */
#include "device/sound_manager.h"

#include <exception>
#include <string>

#include "core/global_variables.h"
#include "core/perm_data.h"
#include "platform/audio/audio_source.h"
#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/routine/time.h"
#include "platform/scene/game_object.h"

namespace tumbrix {

void SoundManager::awake() {
    if (engine::AudioSource* m = sourceOf(musicPlayer); m && music) m->setClip(music);
}

// Without a hub or its record sound counts as off, so nothing starts before both exist.
bool SoundManager::soundOn() const {
    const GlobalVariables* hub = GlobalVariables::instance;
    return hub && hub->permData && hub->permData->sound == 1;
}

engine::AudioSource* SoundManager::sourceOf(const engine::ObjRef& o) {
    return o ? o->getComponent<engine::AudioSource>() : nullptr;
}

void SoundManager::playMusic() {
    // A fade still running would silence the new start.
    stopRoutine(fadeCR_);
    // The clip may be null here because without oneshot play() starts the source's own clip.
    play(musicPlayer, true, nullptr, 1, kMusicVolume, false);
}

void SoundManager::fadeOutMusic() {
    if (!soundOn()) return;
    engine::AudioSource* m = sourceOf(musicPlayer);
    if (!m) return;
    stopRoutine(fadeCR_);
    // The volume at this moment sets the step size, so the fade is linear and lasts kFadeSeconds
    // from any level: from 0.31, a frame of 0.02 s takes off 0.0062.
    fadeCR_ = startRoutine(fade(m->volume()));
}

engine::Routine SoundManager::fade(float startVolume) {
    while (true) {
        // Looked up again after each wait, since the source may have gone between frames.
        engine::AudioSource* m = sourceOf(musicPlayer);
        if (!m) co_return;
        if (m->volume() <= 0) {
            m->stop();
            m->setVolume(0);
            co_return;
        }
        // Real frame time: a slowed game still fades in one second.
        m->setVolume(m->volume() - startVolume * time().unscaledDeltaTime() / kFadeSeconds);
        co_await engine::nextFrame();
    }
}

void SoundManager::playReward() {
    if (soundOn()) playWithVolume(coinPlayer, true, reward, 1, kCoinVolume);
}

void SoundManager::playGetItem() {
    if (soundOn()) playWithVolume(coinPlayer, true, getItem, 1, kCoinVolume);
}

void SoundManager::playVictory2() {
    if (soundOn()) playWithVolume(victoryPlayer, true, victory, 1, kVictoryVolume);
}

// The level end calls it and it plays nothing: the victory sound is the gift opening's.
void SoundManager::playVictory() {}

void SoundManager::play(engine::ObjRef source, bool stopFirst, const Clip& clip, float pitch,
                        float volume, bool oneshot) {
    if (!soundOn()) return;
    try {
        engine::AudioSource* s = sourceOf(source);
        if (!s) throw engine::MissingObject("No audio source");
        if (stopFirst && s->isPlaying()) s->stop();
        engine::log("PITCH ---> " + std::to_string(pitch));
        s->setPitch(pitch);
        s->setVolume(volume);
        s->setLoop(true);
        if (oneshot)
            s->playOneShot(clip);
        else
            s->play();
    } catch (const std::exception& e) {
        engine::log(e.what());
    }
}

// Does not read the sound setting itself; a caller must check soundOn() first, as the play methods
// above do.
void SoundManager::playWithVolume(engine::ObjRef source, bool stopFirst, const Clip& clip,
                                  float pitch, float volume) {
    try {
        engine::AudioSource* s = sourceOf(source);
        if (!s) throw engine::MissingObject("No audio source");
        if (stopFirst && s->isPlaying()) s->stop();
        s->setPitch(pitch);
        s->setVolume(volume);
        s->setLoop(true);
        s->playOneShot(clip);
    } catch (const std::exception& e) {
        engine::log(e.what());
    }
}

void SoundManager::stop(engine::ObjRef source) {
    engine::AudioSource* s = sourceOf(source);
    if (s && s->isPlaying()) s->stop();
}

// The start button calls it after the music; the sound setting is already applied.
void SoundManager::checkSounds() {}

void SoundManager::applySoundSetting() {
    // Unmuting starts nothing: music that playMusic() skipped while sound was off needs another
    // playMusic().
    bool muted = !soundOn();
    for (const engine::ObjRef& o : {musicPlayer, coinPlayer, victoryPlayer, player, otherPlayer})
        if (engine::AudioSource* s = sourceOf(o)) s->setMute(muted);
}

}  // namespace tumbrix
