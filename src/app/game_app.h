#pragma once
// The game program: outside services, the scene, and the chosen way to run it.

#include <memory>
#include <string>

#include "app/options.h"
#include "platform/routine/time.h"

namespace engine {
class Scene;
class Store;
class Http;
class EventLog;
class Analytics;
class Attribution;
class Social;
class Device;
class Share;
class Haptics;
class Notifications;
class Ads;
class Audio;
class DesktopNotifications;
class DesktopRemoteConfig;
class TextRenderer;
}  // namespace engine

namespace tumbrix {

namespace content {
struct GameData;
}  // namespace content

class Autopilot;
class PressScript;
class InputTape;

/// Owns everything a run needs and outlives the scene it serves.
class GameApp {
  public:
    explicit GameApp(Options options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// Runs in the mode the options ask for; the process exit code.
    int run();

    engine::Scene& scene() { return *scene_; }
    const std::string& dataDir() const { return dataDir_; }

  private:
    /// Reads the game's tables; false (and the message naming file, entry and field) when
    /// one is missing or wrong.
    bool loadTables();
    /// Creates the data folder; a clear message when it cannot be made or written.
    void checkDataDir();
    /// One run per data folder; false (and a message) when another run holds it.
    bool lockDataDir();
    void openServices(bool headless);
    void buildScene(bool headless);
    int runHeadless();
    int runWindowed();
    int runScreenshot();
    int runMonkey();
    /// --list-presses and --list-remote: runs past the loading screen and prints.
    int runListing();
    void printPressNames() const;
    void printRemoteDefaults() const;
    /// The game scene is up and its loading overlay has come and gone.
    bool pastLoading();
    /// Past loading, the --press clicks done, and the screen still for a moment.
    bool settledPastLoading();
    /// Loads --replay's tape and sets the run up to start where the recording did.
    bool loadReplay();
    /// Starts --record's tape (or the monkey's own) once the services are open.
    bool startRecording(const std::string& path);
    /// What a replay compares: the stored values and the event log without times.
    void endTape();
    void startAutopilot();
    /// Names each --press that never happened on stderr.
    void reportMissedPresses() const;
    void closeScene();

    Options options_;
    std::string dataDir_;
    /// A throwaway data folder of a listing run, removed at its end.
    std::string scratchDir_;
    bool sawLoading_ = false;
    int settledFrames_ = 0;
    int lockFd_ = -1;
    std::unique_ptr<engine::Store> store_;
    std::unique_ptr<engine::Http> http_;
    std::unique_ptr<engine::EventLog> events_;
    std::unique_ptr<engine::Analytics> analytics_;
    std::unique_ptr<engine::Attribution> attribution_;
    std::unique_ptr<engine::Social> social_;
    std::unique_ptr<engine::Device> device_;
    std::unique_ptr<engine::Share> share_;
    std::unique_ptr<engine::Haptics> haptics_;
    std::unique_ptr<engine::DesktopNotifications> notifications_;
    std::unique_ptr<engine::Ads> ads_;
    std::unique_ptr<engine::Audio> audio_;
    std::unique_ptr<engine::DesktopRemoteConfig> remote_;
    std::unique_ptr<engine::TextRenderer> textEstimate_;
    std::unique_ptr<content::GameData> tables_;
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<Autopilot> autopilot_;
    std::unique_ptr<PressScript> presses_;
    std::unique_ptr<InputTape> tape_;
    std::string tapePath_;
    // Where the virtual clocks start (a replay starts where its recording did).
    engine::WallTime clockStart_{};
    double monotonicStart_ = -1;
    // The autoplay's per-level sums and where its analytics events begin in the event file.
    double levelSeconds_ = 0;
    size_t eventsAtStart_ = 0;
    void writeReport();
    void printReached();
    static size_t countLines(const std::string& path);
};

/// Where a run keeps its files when no --data-dir is given (created if missing).
std::string defaultDataDir();

}  // namespace tumbrix
