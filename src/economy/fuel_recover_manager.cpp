/*
 * Turns a stored deadline into a countdown that ends by refilling the tank. startCountdown ends
 * the old routine, saves a deadline if the record has none, and passes the network time to
 * countdown, which reads the deadline back as text. Because the deadline is kept in the record, a
 * restart resumes the same wait instead of beginning a new one.
 */
#include "economy/fuel_recover_manager.h"

#include <chrono>
#include <cmath>
#include <exception>
#include <string>

#include "core/global_variables.h"
#include "core/perm_data.h"
#include "device/local_notification_manager.h"
#include "economy/upgrade_manager.h"
#include "online/network_manager.h"
#include "online/remote_data_manager.h"
#include "platform/base/log.h"
#include "platform/routine/routine.h"
#include "platform/widgets/text.h"

namespace tumbrix {

namespace {

GlobalVariables& hub() {
    return *GlobalVariables::instance;
}

std::string twoDigits(long v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

}  // namespace

void FuelRecoverManager::startCountdown() {
    try {
        // Runs before the checks, so an earlier countdown ends even when no new one is started,
        // and two never count side by side.
        stopAction();
        NetworkManager* net = hub().networkManager;
        bool dateOk = net && net->dateOk;
        engine::log(std::string("***********CD STARTED ") + (dateOk ? "True" : "False"));
        // dateOk is false for a null net, so getting past this check also makes net->currentTime
        // below valid to read.
        if (hub().upgradeManager->currentFuel > 0 || !dateOk) {
            engine::log("***********CD NOT STARTED ");
            return;
        }
        engine::log("***********CD DATE OK");
        engine::WallTime now = net->currentTime;
        PermData& record = *hub().permData;
        if (!record.nextFuelRecoverTimeExists()) {
            int wait = hub().remoteDataManager->getData("recoverfueltime");
            engine::WallTime deadline = now + std::chrono::seconds(wait);
            std::string text = engine::formatDateTime(deadline);
            engine::log("Yeni Tarih isleniyor: " + text);
            record.saveNextFuelRecoverTime(text);
            if (LocalNotificationManager* n = hub().localNotificationManager)
                n->setNotif(deadline, now);
        }
        countdownCR = startRoutine(countdown(now));
    } catch (const std::exception& e) {
        engine::log(std::string("startCountdown Error: ") + e.what());
    }
}

void FuelRecoverManager::stopAction() {
    engine::log("FUel Recover STOPPED!");
    try {
        stopRoutine(countdownCR);
    } catch (const std::exception&) {
    }
}

void FuelRecoverManager::resetCountdownText() {
    if (countDownText) countDownText->setText("-:-:-");
}

engine::Routine FuelRecoverManager::countdown(engine::WallTime now) {
    PermData& record = *hub().permData;
    std::string stored = record.nextFuelRecoverTime.value_or("");
    engine::log("****TIMER STARTED! " + stored);
    engine::WallTime deadline;
    // A missing or unreadable deadline ends the routine without refilling or clearing the record.
    if (stored.empty() || !engine::parseDateTime(stored, deadline)) co_return;

    long remaining = 0;
    try {
        double secs = std::chrono::duration<double>(deadline - now).count();
        remaining = std::lround(secs);
    } catch (const std::exception&) {
        remaining = 0;
    }
    engine::log("***TOTAL SEC:  " + std::to_string(remaining));

    UpgradeManager& upgrades = *hub().upgradeManager;
    // `now` is not read again: each pass takes off one second, before showing it, so 3 seconds
    // appear as 2, 1, 0. A deadline already passed skips the loop and refills at once; fuel gained
    // meanwhile also leads to the steps below.
    while (remaining > 0 && upgrades.currentFuel <= 0) {
        remaining -= 1;
        showRemaining(remaining);
        co_await engine::wait(1);
    }
    engine::log("RESET NEXT FUEL RECOVER TIME");
    // With the old deadline cleared, the next startCountdown on an empty tank sets a fresh one.
    record.resetNextFuelRecoverTime();
    upgrades.fillFuelByRecover();
    co_await engine::wait(0.5);
    upgrades.init();
}

void FuelRecoverManager::showRemaining(long seconds) {
    if (!countDownText) return;
    // For example, 3725 seconds give h = 1, m = 125 / 60 = 2 and s = 5, shown as 01:02:05.
    long h = seconds / 3600;
    long m = (seconds % 3600) / 60;
    long s = seconds % 60;
    countDownText->setText(twoDigits(h) + ":" + twoDigits(m) + ":" + twoDigits(s));
}

}  // namespace tumbrix
