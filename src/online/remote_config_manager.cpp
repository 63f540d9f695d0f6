/*
 * Gives the game its remote settings: built-in defaults first, then fetched values once they are
 * activated. awake registers the defaults and start begins an attempt, which runs from the
 * dependency check through fetchIt to FetchComplete, each step called back by the SDK.
 * fetchCompleted tells whether the latest attempt reached its end, and fetchedOK whether a fetch
 * has succeeded, which turns remoteInit into a no-op. SDK exceptions are logged and not passed on,
 * so the game carries on with the values it has. checkBoosterProgress stands apart from this and
 * only switches two parts of the in-game UI.
 */
#include "online/remote_config_manager.h"

#include <exception>
#include <utility>

#include "platform/base/error.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/remote_config.h"

namespace tumbrix {
namespace {

// Each default is a plain int, which setDefaultConfigs widens to long long for the SDK. If a key
// were listed twice, the later entry would win, because the entries are assigned into a map in
// order.
struct DefaultEntry {
    const char* key;
    int value;
};

// Every remote key the game reads, with the value it has until a fetch is activated.
constexpr DefaultEntry kDefaults[] = {
    {"rateus1", 3},
    {"rateus2", 15},
    {"rateus3", 25},
    {"enemyhealthadd", 0},
    {"collectable_prd", 15},
    {"collectable_egg", 10},
    {"collectable_key", 35},
    {"collectable_nal", 70},
    {"collectable_star", 90},
    {"easystep1", 1},
    {"recoverfuelcdwn", 0},
    {"recoverfueltime", 10800},
    {"recoverfuelBy", 70},
    {"goldedPurchases", 0},
    {"buildingon", 1},
    {"freeboosteron", 0},
    {"timeevent", 1},
    {"renklimenu", 0},
    {"spinnerwithbooster", 1},
    {"gasrewardedmenu", 0},
    {"fuelgbuttonOn", 0},
    {"easyFirst5", 0},
    {"failbooster", 1},
    {"intfreq", 20},
    {"hidebanner", 0},
    {"backtomenuad", 1},
    {"internetprotect", 0},
    {"agressionbaron", 0},
    {"newmenu", 1},
    {"mixedLevelsAfter20", 1},
    {"armorlvl2", 500},
    {"armorlvl3", 500},
    {"armorlvl4", 500},
    {"armorlvl5", 600},
    {"armorlvl6", 600},
    {"armorlvl7", 600},
    {"armorlvl8", 700},
    {"armorlvl9", 700},
    {"armorlvl10", 900},
    {"armorlvl11", 1000},
    {"armorlvl12", 1200},
    {"armorlvl13", 2000},
    {"armorlvl14", 2500},
    {"rankRange", 5},
    {"skinlvl2n", 7},
    {"skinlvl3n", 14},
    {"skinlvl4n", 21},
    {"skinlvl5n", 30},
    {"skinlvl6n", 40},
    {"skinlvl7n", 50},
    {"skinlvl8n", 60},
    {"skinlvl9n", 70},
    {"skinlvl10n", 80},
    {"skinlvl11n", 90},
    {"skinlvl12n", 100},
    {"skinlvl13n", 110},
    {"skinlvl14n", 125},
    {"skinlvl15n", 140},
    {"skinlvl16n", 155},
    {"skinlvl17n", 170},
    {"skinlvl18n", 200},
    {"skinlvl2price", 500},
    {"skinlvl3price", 600},
    {"skinlvl4price", 700},
    {"skinlvl5price", 800},
    {"skinlvl6price", 900},
    {"skinlvl7price", 1000},
    {"skinlvl8price", 1200},
    {"skinlvl9price", 1300},
    {"skinlvl10price", 1400},
    {"skinlvl11price", 1500},
    {"skinlvl12price", 1600},
    {"skinlvl13price", 2000},
    {"skinlvl14price", 2100},
    {"skinlvl15price", 2200},
    {"skinlvl16price", 2300},
    {"skinlvl17price", 2400},
    {"skinlvl18price", 2500},
    {"halffuel", 0},
    {"castlebooster", 0},
    {"easy4", 1},
    {"nohardafter20", 1},
    {"quicklevelpass", 0},
    {"rankatlevelend", 0},
    {"popupcontrol", 0},
    {"carklevelfreq", 5},
    {"easypackV1", 0},
    {"revive", 0},
    {"fuelPriceVal", 150},
    {"startbuttonbarv2", 1},
    {"giftpack2", 0},
    {"intStart", 2},
    {"skinmode", 0},
    {"spinonmenu", 0},
    {"skinmenureward", 300},
    {"mainTutorial", 0},
};

}  // namespace

engine::RemoteConfig& RemoteConfigManager::sdk() const {
    // A missing service becomes an exception, so the try blocks around each call handle an absent
    // SDK and a failing one in the same way.
    engine::RemoteConfig* rc = scene().services().remoteConfig;
    if (!rc) throw engine::Error("remote configuration is not available");
    return *rc;
}

void RemoteConfigManager::awake() {
    // Done here rather than in start, so the defaults are registered before the fetch begins.
    setDefaultConfigs();
}

void RemoteConfigManager::start() {
    fetchedOK = false;
    initRemoteConfig();
}

void RemoteConfigManager::setDefaultConfigs() {
    defaults.clear();
    engine::RemoteValues values;
    for (const DefaultEntry& e : kDefaults) defaults[e.key] = e.value;
    // Must come after the built-in entries, because the later assignment wins: if the table gives
    // 550 for "skinlvl2price", 550 replaces the built-in 500. A key found only in the table is
    // added.
    for (const auto& [key, value] : tableDefaults) defaults[key] = value;
    for (const auto& [key, value] : defaults) values[key] = static_cast<long long>(value);
    // defaults is already complete at this point, so it can be read even when the SDK is absent or
    // refuses the values.
    try {
        sdk().setDefaults(values);
    } catch (const std::exception& e) {
        engine::log(std::string("Remote defaults: ") + e.what());
    }
}

void RemoteConfigManager::initRemoteConfig() {
    // Only FetchComplete sets this back to true. An attempt that ends earlier, at the dependency
    // check or by an exception, leaves it false.
    fetchCompleted = false;
    // The token is owned by life_ and goes away with the component. The callback holds only a weak
    // reference, so it can tell that the component is gone without keeping anything alive.
    std::weak_ptr<char> alive = life_.token;
    try {
        sdk().checkAndFixDependencies([this, alive](engine::DependencyStatus status) {
            // Has to come before any use of this, which would dangle once the component is
            // destroyed.
            if (alive.expired()) return;
            if (status == engine::DependencyStatus::Available) {
                engine::log("Remote config dependencies available.");
                fetchIt();
            } else {
                // Nothing is retried: the game runs on the defaults.
                engine::log(std::string("Could not resolve all remote config dependencies: ") +
                            engine::dependencyStatusName(status));
            }
        });
    } catch (const std::exception& e) {
        engine::log(e.what());
    }
}

void RemoteConfigManager::fetchIt() {
    // Taken afresh for this second callback, which may also arrive after the component has gone.
    std::weak_ptr<char> alive = life_.token;
    try {
        // A cache expiry of zero: the values always come from the sources, never the cache.
        sdk().fetch(0, [this, alive](const engine::FetchTask& task) {
            if (!alive.expired()) FetchComplete(task);
        });
    } catch (const std::exception& e) {
        engine::log(std::string("Fetch: ") + e.what());
    }
}

void RemoteConfigManager::FetchComplete(const engine::FetchTask& fetchTask) {
    // The order matters: isCompleted counts as success only when the task was neither canceled nor
    // faulted.
    if (fetchTask.isCanceled) {
        engine::log("Fetch canceled.");
    } else if (fetchTask.isFaulted) {
        engine::log("Fetch encountered an error.");
    } else if (fetchTask.isCompleted) {
        engine::log("Fetch completed successfully!");
        // From here on remoteInit starts no new attempt. This rests on the task alone and is set
        // before the values are activated below.
        fetchedOK = true;
    }

    try {
        engine::RemoteConfig& rc = sdk();
        engine::FetchInfo info = rc.info();
        // Activation depends on the SDK's own record of its last fetch, not on the task flags read
        // above.
        switch (info.lastFetchStatus) {
            case engine::LastFetchStatus::Pending:
                engine::log("Latest Fetch call still pending.");
                break;
            case engine::LastFetchStatus::Failure:
                // Failure reasons other than these two are passed over without a log line.
                if (info.lastFetchFailureReason == engine::FetchFailureReason::Throttled)
                    engine::log("Fetch throttled until " +
                                engine::formatDateTime(info.throttledEndTime));
                else if (info.lastFetchFailureReason == engine::FetchFailureReason::Error)
                    engine::log("Fetch failed for unknown reason");
                break;
            case engine::LastFetchStatus::Success:
                rc.activate();
                engine::log(" Last Fetch Date: " + engine::formatDateTime(info.fetchTime));
                engine::log("Remote data loaded and ready.");
                break;
            case engine::LastFetchStatus::NoFetchYet:
                break;
        }
    } catch (const std::exception& e) {
        engine::log(std::string("Fetch: ") + e.what());
    }
    // Set last and outside the try, so it becomes true even if reading the info or activating
    // throws. By then activation, where it was due, has already been attempted.
    fetchCompleted = true;
}

void RemoteConfigManager::remoteInit() {
    // A canceled or faulted fetch leaves fetchedOK false, so calling this again goes through the
    // whole chain anew, dependency check included.
    if (fetchedOK) {
        engine::log("***ALREADY FETCHED!");
        return;
    }
    initRemoteConfig();
}

void RemoteConfigManager::checkBoosterProgress() {
    // An exception from a lookup ends in the log and the caller goes on; if it comes at the second
    // one, progressarea is already switched on.
    try {
        if (startPanel->activeSelf() || tutorialPanel->activeSelf()) return;
        gameui->find("progressarea")->setActive(true);
        gameui->find("boosterprogress")->setActive(false);
    } catch (const std::exception& e) {
        engine::log(std::string("checkBoosterProgress: ") + e.what());
    }
}

}  // namespace tumbrix
