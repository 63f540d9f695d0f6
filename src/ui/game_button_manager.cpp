#include "ui/game_button_manager.h"

namespace tumbrix {

void GameButtonManager::update() {}

void GameButtonManager::startWithInternetCheck() {}

void GameButtonManager::startWithBooster() {}

void GameButtonManager::backAndStart() {}

void GameButtonManager::startButton() {}

void GameButtonManager::retry(int) {}

void GameButtonManager::retryWithNoAds() {}

void GameButtonManager::nextLevel(int) {}

void GameButtonManager::nextLevelWithNoAds() {}

void GameButtonManager::revive() {}

void GameButtonManager::backToMenu(bool) {}

void GameButtonManager::backToMenu() {}

void GameButtonManager::backToMenuAndStopMusic() {}

void GameButtonManager::quit() {}

void GameButtonManager::quitEnter() {}

void GameButtonManager::quitYes(engine::ObjRef) {}

void GameButtonManager::quitNo(engine::ObjRef) {}

void GameButtonManager::quitNoMain(engine::ObjRef) {}

void GameButtonManager::quitYesMain() {}

void GameButtonManager::quitAction() {}

void GameButtonManager::restart() {}

void GameButtonManager::showUpgradeArea() {}

void GameButtonManager::closeUpgradeArea() {}

void GameButtonManager::showBoosterArea() {}

void GameButtonManager::closeBoosterseArea() {}

void GameButtonManager::showBoosterAreaByInGameButton() {}

void GameButtonManager::continueButtonInGameBoosterArea() {}

void GameButtonManager::showRunOutPanel() {}

void GameButtonManager::closeRunOutPanel() {}

void GameButtonManager::showSettingsPanel() {}

void GameButtonManager::closeSettingsPanel() {}

void GameButtonManager::showLevelStartBar() {}

void GameButtonManager::closeLevelStartBar() {}

void GameButtonManager::openSkinMenu() {}

void GameButtonManager::openNewSkinPanel() {}

void GameButtonManager::closeNewSkinPanel() {}

void GameButtonManager::backFromSkinMenu() {}

void GameButtonManager::skinPanelnoobClick() {}

void GameButtonManager::skinPanelproClick() {}

void GameButtonManager::skinPanelvipClick() {}

void GameButtonManager::menuEarnButton() {}

void GameButtonManager::openMainSpinner() {}

void GameButtonManager::closeMainSpinner() {}

void GameButtonManager::openMainTutorial() {}

void GameButtonManager::closeMainTutorial() {}

void GameButtonManager::showlevelEndGold() {}

void GameButtonManager::showPurchaseArea() {}

void GameButtonManager::showRewardedRetry() {}

void GameButtonManager::showShieldRetry() {}

void GameButtonManager::showShieldNextLevel() {}

void GameButtonManager::reviveAds() {}

void GameButtonManager::showRewardedDouble() {}

void GameButtonManager::showRewardedDoubleAfterAd() {}

void GameButtonManager::mainRewardedGasButton() {}

void GameButtonManager::inGameBoosterButton() {}

void GameButtonManager::skinMenuReward() {}

void GameButtonManager::vibrationOnOff() {}

void GameButtonManager::soundOnOff() {}

void GameButtonManager::checkSoundsIcon() {}

void GameButtonManager::showPrivacyPolicy() {}

void GameButtonManager::consentShow() {}

void GameButtonManager::consentYes() {}

void GameButtonManager::consentNo() {}

void GameButtonManager::rateUs() {}

void GameButtonManager::closeRateUs() {}

void GameButtonManager::SendEmail() {}

std::string GameButtonManager::MyEscapeURL(const std::string&) {
    return {};
}

void GameButtonManager::initVibration() {}

void GameButtonManager::releaseVibration() {}

void GameButtonManager::vibr1() {}

void GameButtonManager::vibr2() {}

void GameButtonManager::vibr3() {}

void GameButtonManager::showBoosterButton() {}

void GameButtonManager::showFuelGButton() {}

void GameButtonManager::hideBoosterButton() {}

void GameButtonManager::hideFuelGButton() {}

void GameButtonManager::disappearGOUP() {}

void GameButtonManager::appearFromZero(engine::ObjRef) {}

void GameButtonManager::disappear(engine::ObjRef) {}

void GameButtonManager::disappearFuelG(engine::ObjRef) {}

void GameButtonManager::appearAndDisappear(engine::ObjRef, float) {}

void GameButtonManager::showingameBuyFuelPanel() {}

void GameButtonManager::closeingameBuyFuelPanel() {}

void GameButtonManager::checkInGameGasButton() {}

void GameButtonManager::inGameRewardedGasButton() {}

void GameButtonManager::inGameGasButtonAds() {}

void GameButtonManager::openBoosterBuyPanel() {}

void GameButtonManager::closeBoosterBuyPanel() {}

void GameButtonManager::buyMustaWithGold() {}

void GameButtonManager::buySpearWithGold() {}

void GameButtonManager::buyMustaWithGoldFromMenu() {}

void GameButtonManager::buySpearWithGoldFromMenu() {}

void GameButtonManager::closePurchaseArea() {}

void GameButtonManager::closeNoMoreBoosters(engine::ObjRef) {}

}  // namespace tumbrix
