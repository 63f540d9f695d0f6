#include "app/game_app.h"

#include "app/autopilot.h"
#include "app/autoplay_report.h"
#include "app/input_tape.h"
#include "app/monkey.h"
#include "app/press_script.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "content/data_entry.h"
#include "content/game_data.h"
#include "content/scenes.h"
#include "core/global_variables.h"
#include "core/perm_data.h"
#include "online/remote_config_manager.h"
#include "platform/audio/silent_audio.h"
#include "platform/base/log.h"
#include "platform/headless/headless_runner.h"
#include "platform/net/http.h"
#include "platform/render/estimated_text_renderer.h"
#include "platform/scene/scene.h"
#include "platform/sdl/demo_scene.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/ttf_text_renderer.h"
#include "platform/services/desktop/desktop_ads.h"
#include "platform/services/desktop/desktop_analytics.h"
#include "platform/services/desktop/desktop_attribution.h"
#include "platform/services/desktop/desktop_device.h"
#include "platform/services/desktop/desktop_haptics.h"
#include "platform/services/desktop/desktop_notifications.h"
#include "platform/services/desktop/desktop_remote_config.h"
#include "platform/services/desktop/desktop_share.h"
#include "platform/services/desktop/desktop_social.h"
#include "platform/services/event_log.h"
#include "platform/store/store.h"
#include "platform/widgets/button.h"

namespace tumbrix {

namespace fs = std::filesystem;

namespace {
// A screenshot or listing that waits for the game gives up after a minute of frames.
constexpr int kMaxWaitFrames = 3600;
// Frames a screen stays as it is before its screenshot: panels have popped in.
constexpr int kSettleFrames = 45;
}  // namespace

// An empty XDG_DATA_HOME counts as unset. With HOME=/home/u and no XDG value the result is
// /home/u/.local/share/tumbrix; without HOME it falls under the current directory. Nothing is
// created here; checkDataDir() does that.
std::string defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : ".") / ".local/share";
    return (base / "tumbrix").string();
}

GameApp::GameApp(Options options) : options_(std::move(options)) {}

// The scene is closed by hand because the members' own destruction would leave the service clocks
// calling into a scene that is gone. Closing the descriptor also gives up the lock on the data
// folder.
GameApp::~GameApp() {
    closeScene();
    if (lockFd_ >= 0) ::close(lockFd_);
}

// A DataError becomes a message on stderr and false, which run() turns into exit code 2. Other
// exceptions pass through.
bool GameApp::loadTables() {
    try {
        tables_ = std::make_unique<content::GameData>(
            content::loadGameData(content::findDataDir(options_.tables)));
        return true;
    } catch (const content::DataError& e) {
        std::fprintf(stderr, "tumbrix: %s\n", e.what());
        return false;
    }
}

// The lock belongs to the open descriptor, not to the file's existence, so a tumbrix.lock left
// behind by a run that died does not block the next one. lockFd_ has to stay open for as long as
// the folder is in use.
bool GameApp::lockDataDir() {
    // Two runs on one folder would each keep their own copy of the record and the last writer
    // would win: the second run is turned away instead.
    std::string path = (fs::path(dataDir_) / "tumbrix.lock").string();
    // O_CLOEXEC keeps programs started by the game from inheriting the descriptor, which would
    // hold the lock after the game itself has exited.
    lockFd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0) {
        // A read-only folder cannot be shared for writing anyway.
        engine::log("Cannot create " + path + ": " + std::strerror(errno));
        // The run goes on without a lock; lockFd_ stays negative, so the destructor has nothing to
        // close.
        return true;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting for the other run to end.
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
    std::fprintf(stderr,
                 "tumbrix: another tumbrix is already running on the data folder %s; close it "
                 "or give this one another --data-dir\n",
                 dataDir_.c_str());
    ::close(lockFd_);
    // Back to -1 so that the destructor does not close the same number a second time, when it
    // might already belong to another file.
    lockFd_ = -1;
    return false;
}

// Problems here are warnings and the run continues. It comes before lockDataDir() because the lock
// file is created inside this folder. A folder that already exists is no error to
// create_directories.
void GameApp::checkDataDir() {
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (ec) {
        std::fprintf(stderr,
                     "tumbrix: cannot create the data folder %s (%s); nothing is kept after "
                     "this run\n",
                     dataDir_.c_str(), ec.message().c_str());
        return;
    }
    if (::access(dataDir_.c_str(), W_OK) != 0)
        std::fprintf(stderr,
                     "tumbrix: the data folder %s is not writable (%s); nothing is kept after "
                     "this run\n",
                     dataDir_.c_str(), std::strerror(errno));
}

// runWindowed() calls this and the destructor calls it again, so it has to work with the scene
// already gone. The null checks cover runs that ended before openServices(), such as --help or a
// folder in use.
void GameApp::closeScene() {
    // The scene goes first: its components still talk to the services while they close.
    scene_.reset();
    // The services' clocks read the scene's time: back to the real clock.
    if (events_) events_->setClock({});
    if (notifications_) notifications_->setClock({});
    if (remote_) remote_->setClock([] { return engine::WallClock::now(); });
}

void GameApp::openServices(bool headless) {
    engine::Log::toFile((fs::path(dataDir_) / "game.log").string());
    store_ = std::make_unique<engine::Store>((fs::path(dataDir_) / "prefs.sqlite").string());
    if (store_->damaged()) {
        std::string aside = store_->moveAside();
        if (!aside.empty())
            std::fprintf(stderr,
                         "tumbrix: the settings file could not be used and was moved to %s; "
                         "starting on the values that could be read from it\n",
                         aside.c_str());
    } else if (store_->inMemoryFallback()) {
        // A full disk or an I/O error: the file stays as it is for a later run.
        std::fprintf(stderr,
                     "tumbrix: cannot save the settings in %s; playing on, but nothing of this "
                     "run is kept\n",
                     store_->path().c_str());
    }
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
    // Unattended runs close ad overlays by themselves; the autopilot presses their X as a
    // player does; a replay does what its recording did.
    ads.autoClose = tape_ ? tape_->header().adsCloseThemselves : headless && options_.autoplay == 0;
    ads.fillRate = options_.adFill;
    ads.latency = options_.adLatency;
    ads.consentType = options_.adConsent;
    if (options_.seed) ads.seed = static_cast<uint32_t>(*options_.seed);
    ads_ = std::make_unique<engine::DesktopAds>(ads);
    remote_ = std::make_unique<engine::DesktopRemoteConfig>(dataDir_, http_.get());
    if (!options_.remoteFile.empty()) remote_->setFromFile(options_.remoteFile);
    // Before --remote, so a value given there still wins.
    if (options_.monkeyRemote && options_.seed) {
        std::printf("monkey: remote switches:");
        for (const auto& [k, v] : Monkey::remoteSwitches(*options_.seed)) {
            remote_->set(k, v);
            std::printf(" %s=%s", k.c_str(), v.c_str());
        }
        std::printf("\n");
    }
    for (auto& [k, v] : options_.remote) remote_->set(k, v);
    // The leaderboard server and the probe page read these remote texts.
    if (!options_.api.empty()) remote_->set("api", options_.api);
    if (!options_.probeUrl.empty()) remote_->set("probeurl", options_.probeUrl);
}

// Services are passed as bare pointers and stay owned by GameApp, so openServices() must have run.
// Audio and text are filled in after the scene exists, because silent audio needs the scene's
// clock.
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
    if (headless) {
        // monotonicStart_ is -1 until loadReplay() or startRecording() sets it. With a tape, both
        // clocks start at the values in its header, so a headless recording and its replay see the
        // same times; otherwise the virtual clock starts at the present time.
        if (monotonicStart_ >= 0)
            scene.time().useVirtualClocks(clockStart_, monotonicStart_);
        else
            scene.time().useVirtualClocks(engine::WallClock::now());
    }
    remote_->setClock([&scene] { return scene.time().now(); });
    // Event times follow the scene's clock, which headless runs simulate.
    events_->setClock([&scene] { return scene.time().now(); });
    notifications_->setClock([&scene] { return scene.time().now(); });
    // Seeded before a scene is loaded, so that random draws made while loading also follow the
    // seed.
    if (options_.seed) scene.random().seed(*options_.seed);
    // run() skips loadTables() for the demo, so tables_ is null on this path and must not be
    // touched.
    if (options_.demo) {
        scene.registerScene(0, "demo", [](engine::Scene& sc) { engine::buildDemoScene(sc); });
        scene.loadSceneNow("demo");
    } else {
        registerScenes(scene, *tables_);
        scene.loadSceneNow("loader");
    }
}

int GameApp::run() {
    if (options_.help) {
        std::fputs(usageText(), stdout);
        std::printf("folders here:\n  settings, events and log: %s\n  tables: %s\n",
                    defaultDataDir().c_str(), content::findDataDir(options_.tables).c_str());
        return 0;
    }
    const bool listing = options_.listPresses || options_.listRemote;
    bool headless = options_.headless || !options_.screenshot.empty() || options_.monkey > 0 ||
                    !options_.replay.empty() || listing;
    if (!options_.demo && !loadTables()) return 2;
    if (!options_.replay.empty() && !loadReplay()) return 2;
    if (listing && options_.dataDir.empty()) {
        // A listing plays the start-up: never on the player's own settings.
        std::string tmpl = (fs::temp_directory_path() / "tumbrix-list-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return 2;
        options_.dataDir = scratchDir_ = tmpl;
    }
    dataDir_ = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    checkDataDir();
    if (!lockDataDir()) return 3;
    const bool recording = options_.monkey > 0 || !options_.record.empty();
    // Chosen before the services open: the simulated ad network draws from it too.
    if (recording && !options_.seed) options_.seed = std::random_device{}();
    // The consent question is one of the screens the switches are there to reach.
    if (options_.monkey > 0 && options_.monkeyRemote && !options_.adConsentGiven)
        options_.adConsent = Monkey::adConsent(*options_.seed);
    openServices(headless);
    if (tape_) {
        // A replay starts from the recorded settings, whatever the folder held.
        store_->deleteAll();
        for (const engine::Store::Row& row : tape_->header().settings) store_->putRow(row);
        for (const auto& [k, v] : tape_->header().remote) remote_->set(k, v);
    }
    if (recording) {
        std::string path = !options_.record.empty() ? options_.record
                                                    : (fs::path(dataDir_) / "monkey.tape").string();
        if (!startRecording(path)) return 2;
    }
    // Answers from outside go on the tape from the first send, before the scene asks anything.
    if (!options_.replay.empty())
        tape_->answerFrom(*http_);
    else if (tape_)
        tape_->recordAnswersFrom(*http_);
    buildScene(headless);
    if (tape_ && !tapePath_.empty()) tape_->recordFrom(*scene_);
    if (!options_.replay.empty()) {
        tape_->replayInto(*scene_);
        engine::HeadlessRunner runner(*scene_);
        // A run that ended is played to its last frame and no further (what moves on past it
        // is not the recorded run); one cut short gets a moment more to show what it led to.
        runner.frames(static_cast<int>(tape_->frames() + (tape_->ended() ? 0 : 60)));
        endTape();
        std::printf("replay of %s ended after %llu frames\n", options_.replay.c_str(),
                    static_cast<unsigned long long>(scene_->frameCount()));
        return 0;
    }
    if (listing) return runListing();
    if (options_.monkey > 0) return runMonkey();
    if (!options_.screenshot.empty()) return runScreenshot();
    if (headless) return runHeadless();
    return runWindowed();
}

// Silent unless startAutopilot() created a press script. Missed presses do not change the exit
// code.
void GameApp::reportMissedPresses() const {
    if (!presses_) return;
    for (const std::string& name : presses_->missed())
        std::fprintf(stderr, "tumbrix: --press %s: no button of that name showed\n", name.c_str());
}

bool GameApp::loadReplay() {
    tape_ = std::make_unique<InputTape>();
    std::string why;
    if (!tape_->load(options_.replay, why)) {
        std::fprintf(stderr, "tumbrix: --replay: %s\n", why.c_str());
        return false;
    }
    const InputTape::Header& h = tape_->header();
    options_.seed = h.seed;
    options_.remote.clear();
    options_.remoteFile.clear();
    options_.adConsent = h.adConsent;
    clockStart_ = engine::WallTime(std::chrono::milliseconds(h.startMs));
    monotonicStart_ = h.monotonic;
    if (options_.dataDir.empty()) {
        // Never the player's own folder: a replay overwrites the settings it finds.
        std::string tmpl = (fs::temp_directory_path() / "tumbrix-replay-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return false;
        options_.dataDir = tmpl;
        std::printf("replaying into %s\n", tmpl.c_str());
    }
    return true;
}

bool GameApp::startRecording(const std::string& path) {
    InputTape::Header h;
    h.seed = *options_.seed;
    auto now = engine::WallClock::now();
    h.startMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    clockStart_ = engine::WallTime(std::chrono::milliseconds(h.startMs));
    h.monotonic =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    monotonicStart_ = h.monotonic;
    h.adConsent = options_.adConsent;
    if (auto* ads = dynamic_cast<engine::DesktopAds*>(ads_.get()))
        h.adsCloseThemselves = ads->settings().autoClose;
    for (const auto& kv : remote_->localValues()) h.remote.push_back(kv);
    // The player's uid is random: made before the tape starts, it is replayed with the rest.
    if (PermData::needsNewUid(store_->getString("uid", ""), store_->getString("nick", "")))
        if (std::string uid = PermData::randomUid(); !uid.empty()) store_->setString("uid", uid);
    // Credentials stay out of tapes: a replay makes its own.
    for (engine::Store::Row& row : store_->rows())
        if (row.key.find("Secret") == std::string::npos) h.settings.push_back(std::move(row));
    tape_ = std::make_unique<InputTape>();
    std::string why;
    if (!tape_->record(path, h, why)) {
        std::fprintf(stderr, "tumbrix: --record: %s\n", why.c_str());
        return false;
    }
    tapePath_ = path;
    return true;
}

// A recording gets its closing line with the frame count; a plain replay has no tapePath_ and just
// flushes the store. Must run before closeScene(), as it reads the scene.
void GameApp::endTape() {
    if (tape_ && !tapePath_.empty()) tape_->finish(scene_->frameCount());
    store_->flush();
}

int GameApp::runMonkey() {
    engine::Log::setQuiet(true);
    engine::HeadlessRunner runner(*scene_);
    Monkey monkey(*scene_, *options_.seed);
    monkey.attach();
    std::string fault;
    long long frames = 0;
    for (; frames < options_.monkey && fault.empty(); ++frames) {
        try {
            runner.frames(1);
        } catch (const std::exception& e) {
            fault = std::string("an exception escaped a frame: ") + e.what();
        } catch (...) {
            fault = "an exception escaped a frame";
        }
        if (fault.empty() && !monkey.stuck().empty()) fault = "stuck screen: " + monkey.stuck();
    }
    endTape();
    std::printf(
        "monkey: seed %llu, %lld frames, %llu gestures, %zu screens visited:", *options_.seed,
        frames, static_cast<unsigned long long>(monkey.taps()), monkey.screens().size());
    for (const std::string& s : monkey.screens()) std::printf(" %s", s.c_str());
    std::printf("\n");
    std::vector<std::string> missed;
    for (const std::string& s : monkey.screensInScene())
        if (!monkey.screens().count(s)) missed.push_back(s);
    std::printf("monkey: %zu screens never reached:", missed.size());
    for (const std::string& s : missed) std::printf(" %s", s.c_str());
    std::printf("\n");
    if (fault.empty()) {
        std::printf("monkey: nothing caught\n");
        if (options_.record.empty()) {
            std::error_code ec;
            fs::remove(tapePath_, ec);
        }
        return 0;
    }
    std::printf("monkey: FAULT at frame %lld: %s\nmonkey: replay with: tumbrix --replay %s\n",
                frames, fault.c_str(), tapePath_.c_str());
    return 1;
}

int GameApp::runScreenshot() {
    startAutopilot();  // --autoplay with --screenshot --frames shows a moment of play
    bool ok = options_.framesGiven
                  ? engine::saveScreenshot(*scene_, options_.screenshot, options_.frames,
                                           options_.width, options_.height)
                  : engine::saveScreenshotWhen(
                        *scene_, options_.screenshot, [this] { return settledPastLoading(); },
                        kMaxWaitFrames, options_.width, options_.height);
    reportMissedPresses();
    if (!ok) return 1;
    std::printf("screenshot %s (%dx%d after %llu frames)\n", options_.screenshot.c_str(),
                options_.width, options_.height,
                static_cast<unsigned long long>(scene_->frameCount()));
    return 0;
}

bool GameApp::pastLoading() {
    GlobalVariables* h = GlobalVariables::instance;
    if (!h || !h->preparing) return false;
    if (h->preparing->activeInHierarchy()) sawLoading_ = true;
    return sawLoading_ && !h->preparing->activeInHierarchy();
}

bool GameApp::settledPastLoading() {
    const bool still = pastLoading() && (!presses_ || presses_->done());
    settledFrames_ = still ? settledFrames_ + 1 : 0;
    return settledFrames_ >= kSettleFrames;
}

int GameApp::runListing() {
    engine::Log::setQuiet(true);  // the list alone on the output
    engine::HeadlessRunner runner(*scene_);
    for (int i = 0; i < kMaxWaitFrames && !pastLoading(); ++i) runner.frames(1);
    if (!GlobalVariables::instance) {
        std::fprintf(stderr, "tumbrix: the game did not start\n");
        return 1;
    }
    if (options_.listPresses) printPressNames();
    if (options_.listRemote) printRemoteDefaults();
    closeScene();
    if (!scratchDir_.empty()) {
        std::error_code ec;
        fs::remove_all(scratchDir_, ec);
    }
    return 0;
}

namespace {
// Every object under `o` that carries a Button, by name: shown now or not.
void collectButtons(const engine::GameObject& o, std::map<std::string, bool>& out) {
    if (auto* b = o.getComponent<engine::Button>(); b && b->enabled()) {
        bool& shown = out[o.name()];
        shown = shown || o.activeInHierarchy();
    }
    for (const engine::GameObject* c : o.children()) collectButtons(*c, out);
}
}  // namespace

void GameApp::printPressNames() const {
    std::map<std::string, bool> names;
    for (const engine::GameObject* root : scene_->roots()) collectButtons(*root, names);
    std::printf("--press names (* on the first screen; the others once their screen shows):\n");
    for (const auto& [name, shown] : names) std::printf("%s %s\n", shown ? "*" : " ", name.c_str());
}

void GameApp::printRemoteDefaults() const {
    auto* remote = GlobalVariables::instance->gameObject().getComponent<RemoteConfigManager>();
    if (!remote) return;
    std::printf("--remote keys and their defaults:\n");
    for (const auto& [key, value] : remote->defaults) std::printf("%s=%d\n", key.c_str(), value);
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
    autopilot_->setVideos(!options_.noVideos);
    autopilot_->attach();
}

// A last line without a newline counts too, and a file that cannot be opened gives 0.
size_t GameApp::countLines(const std::string& path) {
    std::ifstream in(path);
    size_t n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}

// Prints nothing without an autopilot or when the global game state or its saved data is missing.
void GameApp::printReached() {
    GlobalVariables* hub = GlobalVariables::instance;
    if (!autopilot_ || !hub || !hub->permData) return;
    std::printf("reached level %d after %d levels cleared\n", hub->permData->savedLevel,
                autopilot_->levelsCleared());
}

// Every autoplay is kept in its data folder, so a later run's report can show it beside its
// own (--compare); the page is written when asked for.
void GameApp::writeReport() {
    if (!autopilot_) return;
    AutoplayReport report;
    report.tries = autopilot_->history();
    report.gold = autopilot_->goldFlows();
    report.readEvents((fs::path(dataDir_) / "events.jsonl").string(), eventsAtStart_);
    report.seed = options_.seed ? std::to_string(*options_.seed) : "random";
    report.videos = autopilot_->videos();
    if (!report.keep(dataDir_, eventsAtStart_))
        std::fprintf(stderr, "cannot keep the autoplay in %s\n", dataDir_.c_str());
    if (options_.report.empty()) return;
    if (!options_.compare.empty()) {
        AutoplayReport other;
        std::string why;
        if (other.load(options_.compare, why))
            report.others.push_back(std::move(other));
        else
            std::fprintf(stderr, "--compare: %s\n", why.c_str());
    }
    if (report.write(options_.report))
        std::printf("report %s\n", options_.report.c_str());
    else
        std::fprintf(stderr, "cannot write the report %s\n", options_.report.c_str());
}

// Also the fallback of runWindowed() when no window opens, so it does all the closing steps
// itself.
int GameApp::runHeadless() {
    // An unattended autoplay prints its level lines; the game's log still goes to game.log.
    if (options_.autoplay > 0) engine::Log::setQuiet(true);
    engine::HeadlessRunner runner(*scene_);
    startAutopilot();
    // An explicit --seconds wins. Otherwise an autoplay gets the level timeout plus 60 seconds for
    // each level asked for, so three levels get three timeouts plus 180 seconds; a run with
    // neither lasts 60.
    double limit = options_.seconds > 0    ? options_.seconds
                   : options_.autoplay > 0 ? (Autopilot::kLevelTimeout + 60) * options_.autoplay
                                           : 60.0;
    runner.seconds(limit);
    printReached();
    writeReport();
    reportMissedPresses();
    endTape();
    std::printf("headless run ended after %.1f s, %llu frames\n", scene_->time().unscaledTime(),
                static_cast<unsigned long long>(scene_->frameCount()));
    return 0;
}

int GameApp::runWindowed() {
    engine::SdlApp::Options wo;
    wo.width = options_.width;
    wo.height = options_.height;
    engine::SdlApp app(wo);
    // runHeadless() prints, reports and ends the tape on its own, so its result is returned
    // directly.
    if (!app.open()) {
        engine::log("No window could be opened; running headless instead.");
        return runHeadless();
    }
    // Replaces the estimated text measuring with the window's real font. The renderer belongs to
    // the local app, so the scene has to be closed before this function returns. Without a
    // renderer the estimate stays in use.
    if (app.renderer()) scene_->services().text = &app.renderer()->text();
    startAutopilot();
    int rc = app.run(*scene_);
    printReached();
    writeReport();
    reportMissedPresses();
    endTape();
    store_->flush();
    // SDL goes down with the window: the scene and the mixer must be gone first.
    closeScene();
    audio_.reset();
    return rc;
}

}  // namespace tumbrix
