#include "economy/gift_manager.h"

namespace tumbrix {

void GiftManager::awake() {}

void GiftManager::showGiftWithGold() {}

void GiftManager::showGiftWithGold(engine::ObjRef) {}

void GiftManager::showGiftWithGoldDelay(engine::ObjRef) {}

void GiftManager::showGiftPanel() {}

void GiftManager::showGiftPanelProcess() {}

void GiftManager::showAfterGiftPanel(int) {}

engine::Routine GiftManager::WaitAndDo(float, std::function<void()>) {
    co_return;
}

}  // namespace tumbrix
