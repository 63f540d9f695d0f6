#include "device/sound_manager.h"

namespace tumbrix {

void SoundManager::playMusic() {}

void SoundManager::fadeOutMusic() {}

void SoundManager::playReward() {}

void SoundManager::playGetItem() {}

void SoundManager::playVictory2() {}

void SoundManager::playVictory() {}

void SoundManager::play(engine::ObjRef, bool, const std::string&, float, float, bool) {}

void SoundManager::playWithVolume(engine::ObjRef, bool, const std::string&, float, float) {}

void SoundManager::stop(engine::ObjRef) {}

void SoundManager::checkSounds() {}

}  // namespace tumbrix
