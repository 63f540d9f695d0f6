#pragma once
// Account settings of the ad network and the attribution service for this build.

namespace tumbrix::accounts {

/// Ids of the ad-mediation account on one platform.
struct AdAccount {
    const char* appId;
    const char* bannerZoneId;
    const char* interstitialZoneId;
    const char* rewardedZoneId;
};

inline constexpr AdAccount kAndroidAds{
    "3f1c9a52-7d4e-4b81-9a06-5e2b7c8d1f40", "a8e2d1c4-0b7f-4e95-8c3a-2f6d9b1e7a53",
    "c51b7e08-9d2a-4f63-b7e1-0a4c8d2f6e95", "e7d40a91-3c8b-4a12-9f5e-6b2d0c7a8e14"};
inline constexpr AdAccount kIosAds{
    "5b9e2c71-a04d-4f38-8e6b-1c7d3a9f2e60", "0d6a8f3e-2b51-4c97-a8d4-7e1b5c9f3a26",
    "92f7c4b0-6e1d-4a85-b3c9-8d2e0f6a1b74", "b4a1e6d2-8f03-4c5b-9e7a-3d6c1f0b8e59"};
/// The mediation platform's name as the revenue event reports it.
inline constexpr const char* kAdPlatform = "simnet";

/// The attribution app token.
inline constexpr const char* kAttributionAppToken = "t8mbrx4q2z7k";
/// Attribution event tokens, one per role.
inline constexpr const char* kTokenLevelAdvance = "lvadv1";
inline constexpr const char* kTokenLevel5 = "lv5rch";
inline constexpr const char* kTokenLevel10 = "lv10rc";
inline constexpr const char* kTokenLevel20 = "lv20rc";
inline constexpr const char* kTokenLevel50 = "lv50rc";
inline constexpr const char* kTokenLevel100 = "lv100r";
inline constexpr const char* kTokenTutorial = "tutdn1";
inline constexpr const char* kTokenAllEggs = "eggal1";
inline constexpr const char* kTokenInterstitial = "intsh1";
inline constexpr const char* kTokenRewarded = "rwdcp1";

}  // namespace tumbrix::accounts
