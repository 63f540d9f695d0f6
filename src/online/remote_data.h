#pragma once
// The leaderboard server's start data: server time, versions and campaign texts.

#include <string>

#include "platform/net/json.h"
#include "platform/routine/time.h"

namespace tumbrix {

/// Start-data answer, decoded by field name; only `systemTime` and `version` are used.
struct RemoteData {
    int isPrivateAdsActive = 0;
    int isCountDownActive = 0;
    /// Server time as "dd.MM.yyyy HH:mm".
    std::string systemTime;
    std::string systemTime2;
    int version = 0;
    int version2 = 0;
    int versionEn = 0;
    int version2En = 0;
    int versionEs = 0;
    int version2Es = 0;
    int versionDe = 0;
    int version2De = 0;
    int versionDu = 0;
    int version2Du = 0;
    int versionRu = 0;
    int version2Ru = 0;
    int adFreqInSec = 0;
    int adFreqInSecGlobal = 0;
    int startAdLevel = 0;
    int diamondAdAmount = 0;
    int diamondIpucuCost = 0;
    int diamondGameGiftVal = 0;
    std::string kampanyanameTR;
    std::string kampanyadescTR;
    int kampanyaonTR = 0;
    int kampanyaDiamondTR = 0;
    std::string kampanyanameDE;
    std::string kampanyadescDE;
    int kampanyaonDE = 0;
    int kampanyaDiamondDE = 0;
    /// Not part of the JSON; never filled.
    engine::WallTime currentTime{};
    int httpStatus = 0;
    int resultCode = 0;
    std::string message;
    std::string accessToken;
    std::string refreshToken;
};

TX_JSON_RECORD(RemoteData, isPrivateAdsActive, isCountDownActive, systemTime, systemTime2, version,
               version2, versionEn, version2En, versionEs, version2Es, versionDe, version2De,
               versionDu, version2Du, versionRu, version2Ru, adFreqInSec, adFreqInSecGlobal,
               startAdLevel, diamondAdAmount, diamondIpucuCost, diamondGameGiftVal, kampanyanameTR,
               kampanyadescTR, kampanyaonTR, kampanyaDiamondTR, kampanyanameDE, kampanyadescDE,
               kampanyaonDE, kampanyaDiamondDE, httpStatus, resultCode, message, accessToken,
               refreshToken)

}  // namespace tumbrix
