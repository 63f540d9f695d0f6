#include "online/internet_manager.h"

namespace tumbrix {

void InternetManager::checkInternet(std::function<void()>, engine::ObjRef) {}

void InternetManager::hideBoxes() {}

engine::Routine InternetManager::checkInternetConnection(std::function<void(bool)>) {
    co_return;
}

}  // namespace tumbrix
