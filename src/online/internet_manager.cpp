/*
 * Gates an action behind an optional connectivity probe. A remote flag decides whether the action
 * runs at once or waits for one GET, whose outcome comes back through a callback and either runs
 * the action or raises the failure panels. The probe address is looked up again for each probe, so
 * a changed remote value applies to the next one.
 */
#include "online/internet_manager.h"

#include <exception>
#include <memory>
#include <string>

#include "build_settings.h"

#include "ads/ad_manager.h"
#include "core/global_variables.h"
#include "online/network_manager.h"
#include "online/remote_data_manager.h"
#include "platform/base/log.h"
#include "platform/net/http.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics.h"
#include "platform/services/remote_config.h"

namespace tumbrix {

using engine::ObjRef;

namespace {
void show(const ObjRef& o, bool visible) {
    if (o) o->setActive(visible);
}
}  // namespace

// Returns before the outcome is known when probing is on, so code after the call can't assume that
// `act` has run.
void InternetManager::checkInternet(std::function<void()> act, ObjRef activateOnFail) {
    GlobalVariables& hub = *GlobalVariables::instance;
    if (hub.remoteDataManager->getData("internetprotect") == 1) {
        show(checkingPanel, true);
        // Each call probes on its own; two quick calls each get their own answer.
        startRoutine(checkInternetConnection([this, act = std::move(act), activateOnFail](bool ok) {
            probeAnswered(ok, act, activateOnFail);
        }));
        return;
    }
    show(checkingPanel, false);
    act();
}

void InternetManager::probeAnswered(bool connected, const std::function<void()>& act,
                                    const ObjRef& activateOnFail) {
    if (connected) {
        show(checkingPanel, false);
        GlobalVariables::instance->adManager->requestInterstitialWithCheck();
        if (act) act();
        return;
    }
    // The panels are switched before the event is logged, and an exception from analytics ends in
    // the log, so the player still gets the notice.
    show(activateOnFail, true);
    show(checkingPanel, false);
    show(failPanel, true);
    try {
        if (auto* a = scene().services().analytics) a->logEvent("no_internet");
    } catch (const std::exception& e) {
        engine::log(e.what());
    }
}

std::string InternetManager::probeUrl() {
    try {
        if (engine::RemoteConfig* remote = scene().services().remoteConfig) {
            std::string configured = remote->getValue(kProbeKey).string();
            // An empty remote value counts as unset. An exception from the remote lookup is logged
            // and likewise falls through to the build's address.
            if (!configured.empty()) return configured;
        }
    } catch (const std::exception& e) {
        engine::log(e.what());
    }
    if (*build::kProbeUrl) return build::kProbeUrl;
    // Wherever the leaderboard server runs, its start data answers a plain GET.
    NetworkManager* net = GlobalVariables::instance->networkManager;
    return net ? net->startDataUrl() : std::string(build::kServerUrl) + "/basic/tx/starter/data/";
}

void InternetManager::hideBoxes() {
    show(failPanel, false);
    show(checkingPanel, false);
}

// `action` is taken by value so that it lives in the routine's frame; the caller's temporary is
// gone by the time the wait ends. It is called once on both the no-client path and the answered
// path.
engine::Routine InternetManager::checkInternetConnection(std::function<void(bool)> action) {
    engine::Http* http = scene().services().http;
    if (!http) {
        // No client at all counts as offline.
        action(false);
        co_return;
    }
    engine::HttpRequestSpec spec;
    spec.method = engine::HttpMethod::Get;
    spec.url = probeUrl();
    std::shared_ptr<engine::HttpRequest> request = http->send(std::move(spec));
    co_await engine::waitFor(request);
    // Only success or failure matters; the body is not read.
    action(!request->networkError() && !request->httpError());
}

}  // namespace tumbrix
