#include "online/network_manager.h"

namespace tumbrix {

void NetworkManager::awake() {}

void NetworkManager::start() {}

void NetworkManager::startProcess() {}

void NetworkManager::getRankData() {}

void NetworkManager::updateServer(int, bool) {}

void NetworkManager::fail() {}

bool NetworkManager::check() {
    return false;
}

engine::WallTime NetworkManager::convertDate(const std::string&) {
    return {};
}

void NetworkManager::setGameData() {}

engine::Routine NetworkManager::getRankDataAction() {
    co_return;
}

engine::Routine NetworkManager::updateServerAction(int, bool) {
    co_return;
}

}  // namespace tumbrix
