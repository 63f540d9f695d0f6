#include "app/game_app.h"

#include "app/autopilot.h"
#include "app/autoplay_report.h"
#include "app/press_script.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "content/scenes.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "platform/desktop_ads.h"
#include "platform/desktop_analytics.h"
#include "platform/desktop_attribution.h"
#include "platform/desktop_device.h"
#include "platform/desktop_haptics.h"
#include "platform/desktop_notifications.h"
#include "platform/desktop_remote_config.h"
#include "platform/desktop_share.h"
#include "platform/desktop_social.h"
#include "platform/estimated_text_renderer.h"
#include "platform/event_log.h"
#include "platform/headless/headless_runner.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sdl/demo_scene.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/ttf_text_renderer.h"
#include "platform/silent_audio.h"
#include "platform/store.h"

namespace tumbrix {

namespace fs = std::filesystem;

std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : ".") / ".local/share";
    return (base / "tumbrix").string();
}

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    closeScene();
}

void GameApp::closeScene() {
    // The scene goes first: its components still talk to the services while they close.
    scene_.reset();
    // The services' clocks read the scene's time: back to the real clock.
    if (events_) events_->setClock({});
    if (notifications_) notifications_->setClock({});
    if (remote_) remote_->setClock([] { return engine::WallClock::now(); });
}

void GameApp::openServices(bool headless) {
    dataDir_ = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (ec) engine::log("Cannot create the data folder " + dataDir_ + ": " + ec.message());
    engine::Log::toFile((fs::path(dataDir_) / "game.log").string());
    store_ = std::make_unique<engine::Store>((fs::path(dataDir_) / "prefs.sqlite").string());
    http_ = std::make_unique<engine::Http>();
    events_ = std::make_unique<engine::EventLog>((fs::path(dataDir_) / "events.jsonl").string());
    analytics_ = std::make_unique<engine::DesktopAnalytics>(*events_);
    attribution_ = std::make_unique<engine::DesktopAttribution>(*events_);
    social_ = std::make_unique<engine::DesktopSocial>(*events_);
    auto device = std::make_unique<engine::DesktopDevice>();
    if (headless) {
        // Nobody is watching an unattended run: links are logged, not opened.
        device->launcher = [](const std::vector<std::string>& argv, std::string&) {
            engine::log("Open URL (headless): " + (argv.size() > 1 ? argv[1] : std::string()));
            return true;
        };
    }
    device_ = std::move(device);
    share_ = std::make_unique<engine::DesktopShare>(*device_);
    haptics_ = std::make_unique<engine::DesktopHaptics>();
    notifications_ = std::make_unique<engine::DesktopNotifications>();
    notifications_->setEventLog(events_.get());
    engine::AdSimSettings ads;
    // Unattended runs close ad overlays by themselves.
    ads.autoClose = headless || options_.autoplay > 0;
    ads.fillRate = options_.adFill;
    ads.latency = options_.adLatency;
    ads.consentType = options_.adConsent;
    if (options_.seed) ads.seed = static_cast<uint32_t>(*options_.seed);
    ads_ = std::make_unique<engine::DesktopAds>(ads);
    remote_ = std::make_unique<engine::DesktopRemoteConfig>(dataDir_, http_.get());
    if (!options_.remoteFile.empty()) remote_->setFromFile(options_.remoteFile);
    for (auto& [k, v] : options_.remote) remote_->set(k, v);
    // The leaderboard server and the probe page read these remote texts.
    if (!options_.api.empty()) remote_->set("api", options_.api);
    if (!options_.probeUrl.empty()) remote_->set("probeurl", options_.probeUrl);
}

void GameApp::buildScene(bool headless) {
    engine::Services s;
    s.store = store_.get();
    s.http = http_.get();
    s.events = events_.get();
    s.analytics = analytics_.get();
    s.attribution = attribution_.get();
    s.social = social_.get();
    s.device = device_.get();
    s.share = share_.get();
    s.haptics = haptics_.get();
    s.notifications = notifications_.get();
    s.ads = ads_.get();
    s.remoteConfig = remote_.get();
    scene_ = std::make_unique<engine::Scene>(s);
    engine::Scene& scene = *scene_;
    if (headless) {
        audio_ =
            std::make_unique<engine::SilentAudio>([&scene] { return scene.time().unscaledTime(); });
    } else {
        audio_ = std::make_unique<engine::SdlAudio>();
    }
    scene.services().audio = audio_.get();
    // Layout measures text with an estimate until a window brings the real font.
    textEstimate_ = std::make_unique<engine::EstimatedTextRenderer>();
    scene.services().text = textEstimate_.get();
    if (headless) scene.time().useVirtualClocks(engine::WallClock::now());
    remote_->setClock([&scene] { return scene.time().now(); });
    // Event times follow the scene's clock, which headless runs simulate.
    events_->setClock([&scene] { return scene.time().now(); });
    notifications_->setClock([&scene] { return scene.time().now(); });
    if (options_.seed) scene.random().seed(*options_.seed);
    if (options_.demo) {
        scene.registerScene(0, "demo", [](engine::Scene& sc) { engine::buildDemoScene(sc); });
        scene.loadSceneNow("demo");
    } else {
        registerScenes(scene);
        scene.loadSceneNow("loader");
    }
}

int GameApp::run() {
    if (options_.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    bool headless = options_.headless || !options_.screenshot.empty();
    openServices(headless);
    buildScene(headless);
    if (!options_.screenshot.empty()) return runScreenshot();
    if (headless) return runHeadless();
    return runWindowed();
}

int GameApp::runScreenshot() {
    startAutopilot();  // --autoplay with --screenshot shows a moment of play
    bool ok = engine::saveScreenshot(*scene_, options_.screenshot, options_.frames, options_.width,
                                     options_.height);
    if (!ok) return 1;
    std::printf("screenshot %s (%dx%d after %d frames)\n", options_.screenshot.c_str(),
                options_.width, options_.height, options_.frames);
    return 0;
}

void GameApp::startAutopilot() {
    if (!options_.press.empty()) {
        presses_ = std::make_unique<PressScript>(*scene_, options_.press);
        presses_->attach();
        return;
    }
    if (options_.autoplay <= 0) return;
    eventsAtStart_ = countLines(events_ ? (fs::path(dataDir_) / "events.jsonl").string() : "");
    autopilot_ =
        std::make_unique<Autopilot>(*scene_, options_.autoplay, [this](const LevelResult& r) {
            // One line per level, once it is cleared (or given up): its tries summed up.
            levelSeconds_ += r.gameSeconds;
            if (r.result == "cleared" || autopilot_->stuck()) {
                std::printf("level %d %s attempts %d %.1fs score %d gold %d booster %s\n", r.level,
                            r.result == "cleared" ? "cleared" : "stuck", r.attempt, levelSeconds_,
                            r.score, r.gold, r.booster.empty() ? "none" : r.booster.c_str());
                std::fflush(stdout);
                levelSeconds_ = 0;
            }
        });
    autopilot_->videos = !options_.noVideos;
    autopilot_->attach();
}

size_t GameApp::countLines(const std::string& path) {
    std::ifstream in(path);
    size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

void GameApp::printReached() {
    GlobalVariables* hub = GlobalVariables::instance;
    if (!autopilot_ || !hub || !hub->permData) return;
    std::printf("reached level %d after %d levels cleared\n", hub->permData->savedLevel,
                autopilot_->levelsCleared());
}

void GameApp::writeReport() {
    if (options_.report.empty() || !autopilot_) return;
    AutoplayReport report;
    report.tries = autopilot_->history();
    report.readFailEvents((fs::path(dataDir_) / "events.jsonl").string(), eventsAtStart_);
    report.seed = options_.seed ? std::to_string(*options_.seed) : "random";
    report.videos = !options_.noVideos;
    if (report.write(options_.report))
        std::printf("report %s\n", options_.report.c_str());
    else
        std::fprintf(stderr, "cannot write the report %s\n", options_.report.c_str());
}

int GameApp::runHeadless() {
    // An unattended autoplay prints its level lines; the game's log still goes to game.log.
    if (options_.autoplay > 0) engine::Log::setQuiet(true);
    engine::HeadlessRunner runner(*scene_);
    startAutopilot();
    double limit = options_.seconds > 0    ? options_.seconds
                   : options_.autoplay > 0 ? (Autopilot::kLevelTimeout + 60) * options_.autoplay
                                           : 60.0;
    runner.seconds(limit);
    printReached();
    writeReport();
    std::printf("headless run ended after %.1f s, %llu frames\n", scene_->time().unscaledTime(),
                static_cast<unsigned long long>(scene_->frameCount()));
    return 0;
}

int GameApp::runWindowed() {
    engine::SdlApp::Options wo;
    wo.width = options_.width;
    wo.height = options_.height;
    engine::SdlApp app(wo);
    if (!app.open()) {
        engine::log("No window could be opened; running headless instead.");
        return runHeadless();
    }
    if (app.renderer()) scene_->services().text = &app.renderer()->text();
    startAutopilot();
    int rc = app.run(*scene_);
    printReached();
    writeReport();
    store_->flush();
    // SDL goes down with the window: the scene and the mixer must be gone first.
    closeScene();
    audio_.reset();
    return rc;
}

}  // namespace tumbrix
