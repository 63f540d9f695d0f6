#pragma once
// The leaderboard server client: start data (server time), rank data and score saves.

#include <optional>
#include <string>

#include "economy/score_result.h"
#include "online/remote_data.h"
#include "platform/routine/routine.h"
#include "platform/routine/time.h"
#include "platform/scene/component.h"

namespace engine {
class Http;
}  // namespace engine

namespace tumbrix {

/// Talks to the leaderboard server and keeps its last answers.
class NetworkManager : public engine::Component {
  public:
    /// Base URL of the leaderboard server (a build setting; no trailing slash).
    std::string api;
    std::string getStartData = "/basic/tx/starter/data/";
    std::string getBasics = "/basic/tx/start/get/";
    std::string saveData = "/basic/tx/save";
    /// The last decoded rank-data answer.
    std::optional<ScoreResult> scoreResult;
    /// The last start-data answer held a server time that parsed.
    bool dateOk = false;
    /// The last decoded start-data answer.
    std::optional<RemoteData> remoteData;
    /// Server time of the last start-data answer; it does not advance by itself.
    engine::WallTime currentTime{};
    /// When the last start-data request was started.
    engine::WallTime generateTime{};
    /// No start-data request has been started yet.
    bool firstTime = true;

    /// Remote text values that, when set, replace the built-in server address.
    static constexpr const char* kApiKey = "api";
    /// Header carrying this install's secret, so nobody else can overwrite its score.
    static constexpr const char* kSecretHeader = "X-Tumbrix-Secret";
    /// Stored-settings key of that secret.
    static constexpr const char* kSecretKey = "leaderboardSecret";
    /// Every request gives up after this long.
    static constexpr double kTimeoutSeconds = 5;

    /// Notes the creation time and takes the server address from the remote values.
    void awake() override;
    /// Clears the start data and asks for it.
    void start() override;
    /// Asks for the start data, at most once every 10 seconds.
    void startProcess();
    /// Asks for the rank data.
    void getRankData();
    /// Saves the player's score.
    void updateServer(int score, bool useResult);
    /// Shows the leaderboard's failure notice.
    void fail();
    /// Whether start data arrived.
    bool check();
    /// Reads the server's time text.
    engine::WallTime convertDate(const std::string& systemTime);
    /// Logs what the start data would change.
    void setGameData();
    /// The rank-data request.
    engine::Routine getRankDataAction();
    /// The save request.
    engine::Routine updateServerAction(int score, bool useResult);
    /// The start-data request.
    engine::Routine startDataAction();
    /// Full URL of the start-data request (also the default connectivity probe).
    std::string startDataUrl() const { return api + getStartData; }

  private:
    std::string installSecret();
    engine::Http* http();
};

}  // namespace tumbrix
