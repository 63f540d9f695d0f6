#include "ads/ad_manager.h"

#include "platform/ads.h"
#include "platform/scene.h"

namespace tumbrix {

void AdManager::init() {}

void AdManager::privacyConsentRequired(const std::string&) {}

void AdManager::isGDPRApplicable(bool) {}

void AdManager::initAds(bool) {}

void AdManager::OnSDKDidInitialize(bool, const std::string&) {}

engine::Routine AdManager::WaitAndDo(float, std::function<void()>) {
    co_return;
}

void AdManager::startAds() {}

void AdManager::RequestBanner() {}

void AdManager::RequestBannerWithAutoShow() {}

void AdManager::showBanner() {}

void AdManager::hideBanner() {}

void AdManager::requestInterstitialCore() {}

void AdManager::requestInterstitial() {}

void AdManager::requestInterstitialWithCheck() {}

void AdManager::showInterstitial() {}

void AdManager::showInterstitialWithCheck() {}

void AdManager::showInterstitialWithCheckWithDelay() {}

bool AdManager::isInterstitialReady() {
    engine::Ads* ads = scene().services().ads;
    return ads && ads->isInterstitialReady();
}

void AdManager::showRewarded(int) {}

void AdManager::requestRewardedCore() {}

bool AdManager::isRewardedReady() {
    return false;
}

int AdManager::getIntComp() {
    return 0;
}

int AdManager::getRewardedComp() {
    return 0;
}

void AdManager::increaseInterstitial() {}

void AdManager::increaseRewardedComp() {}

void AdManager::resetPermanent() {}

void AdManager::revenueEvent(const std::string&, double, const std::string&) {}

void AdManager::OnBannerReady() {}

void AdManager::OnBannerFail() {}

void AdManager::OnInterstitialReady() {}

void AdManager::OnInterstitialFail() {}

void AdManager::OnInterstitialShow() {}

void AdManager::OnInterstitialClick() {}

void AdManager::OnInterstitialDismiss() {}

void AdManager::OnVideoReady() {}

void AdManager::OnVideoFail() {}

void AdManager::OnVideoShow() {}

void AdManager::OnVideoClick() {}

void AdManager::OnVideoDismiss() {}

void AdManager::OnVideoComplete() {}

void AdManager::OnBannerImpression(const std::string&, double) {}

void AdManager::OnInterstitialImpression(const std::string&, double) {}

void AdManager::OnVideoImpression(const std::string&, double) {}

}  // namespace tumbrix
