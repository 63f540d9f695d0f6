/*
 * Runs three HTTP exchanges as routines: fetching start data that carries the server's time,
 * fetching the score board, and posting the player's score. The base address must be settled in
 * `awake`, because `start` launches the first request at once and each URL is built on that
 * address. Each routine builds a request, suspends until it ends, then decodes the JSON answer;
 * failures are logged rather than thrown to the caller. Start data stays in this component, while
 * score answers go to the hub's permanent record and its rank manager.
 */
#include "online/network_manager.h"

#include <chrono>
#include <exception>
#include <memory>
#include <string>

#include "build_settings.h"

#include "core/global_variables.h"
#include "core/hub.h"
#include "core/perm_data.h"
#include "online/rank_manager.h"
#include "platform/base/log.h"
#include "platform/base/token.h"
#include "platform/net/http.h"
#include "platform/net/json.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/remote_config.h"
#include "platform/store/store.h"

namespace tumbrix {

using engine::log;

namespace {

// Does no bounds check, so the caller must have verified the string's length first.
bool digitsAt(const std::string& s, size_t from, size_t count) {
    for (size_t i = from; i < from + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Call only after `digitsAt` accepted the same range: `std::stoi` alone would also take a sign or
// leading spaces, and throws when it finds no number.
int number(const std::string& s, size_t from, size_t count) {
    return std::stoi(s.substr(from, count));
}

// Century years need the 400 rule: 2024 and 2000 are leap years, 1900 is not.
bool leapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// "dd.MM.yyyy HH:mm:ss" exactly: two digits for day, month, hour, minute and second, four for
// the year, and a real calendar day.
bool parseExact(const std::string& s, engine::WallTime& out) {
    // The length test must stay first, since short-circuiting is what keeps the fixed indexes here
    // and in the digit checks within the string.
    if (s.size() != 19 || s[2] != '.' || s[5] != '.' || s[10] != ' ' || s[13] != ':' ||
        s[16] != ':')
        return false;
    if (!digitsAt(s, 0, 2) || !digitsAt(s, 3, 2) || !digitsAt(s, 6, 4) || !digitsAt(s, 11, 2) ||
        !digitsAt(s, 14, 2) || !digitsAt(s, 17, 2))
        return false;
    const int day = number(s, 0, 2), month = number(s, 3, 2), year = number(s, 6, 4);
    const int hour = number(s, 11, 2), minute = number(s, 14, 2), second = number(s, 17, 2);
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59)
        return false;
    // The month was range-checked above, so the table index is valid. February gives 28 + 1 = 29
    // for 2024 and 28 for 2023, so "29.02.2023 10:00:40" is rejected.
    const int monthDays = kDays[month - 1] + (month == 2 && leapYear(year) ? 1 : 0);
    if (day < 1 || day > monthDays) return false;
    return engine::parseDateTime(s, out);
}

}  // namespace

engine::Http* NetworkManager::http() {
    return scene().services().http;
}

void NetworkManager::awake() {
    generateTime = scene().time().now();
    // An address already set on the component wins over the build setting; a non-empty remote
    // value then replaces either.
    if (api.empty()) api = build::kServerUrl;
    // A deployment may point the game at another server through its remote values; read
    // here, before the hub's first save goes out.
    try {
        if (engine::RemoteConfig* remote = scene().services().remoteConfig) {
            // The request paths begin with a slash, so trailing ones are stripped to avoid
            // doubling them. A value made only of slashes ends up empty and leaves the address as
            // it was.
            std::string configured = remote->getValue(kApiKey).string();
            while (!configured.empty() && configured.back() == '/') configured.pop_back();
            if (!configured.empty()) api = configured;
        }
    } catch (const std::exception& e) {
        log(std::string("Err: ") + e.what());
    }
}

void NetworkManager::start() {
    dateOk = false;
    remoteData.reset();
    startProcess();
}

void NetworkManager::startProcess() {
    const engine::WallTime now = scene().time().now();
    // `firstTime` lets the first request through even though `awake` has just stamped
    // `generateTime`. After a request at second 0, a call at second 9 is dropped and one at second
    // 10 goes out. The stamp is taken at launch, so failed requests count towards the wait too.
    if (!firstTime && now - generateTime < std::chrono::seconds(10)) return;
    firstTime = false;
    generateTime = now;
    startRoutine(startDataAction());
}

engine::Routine NetworkManager::startDataAction() {
    engine::Http* client = http();
    const std::string url = startDataUrl();
    if (!client) {
        log("ERR:no http client");
        log("---->" + url);
        co_return;
    }
    engine::HttpRequestSpec spec;
    spec.url = url;
    spec.timeoutSeconds = kTimeoutSeconds;
    std::shared_ptr<engine::HttpRequest> request = client->send(std::move(spec));
    co_await engine::waitFor(request);
    // Leaving here keeps `remoteData`, `dateOk` and `currentTime` from any earlier answer.
    if (request->networkError() || request->httpError()) {
        log("ERR:" + request->errorText());
        log("---->" + url);
        co_return;
    }
    const std::string& body = request->body();
    try {
        remoteData = engine::fromJson<RemoteData>(body);
        log(engine::toJson(*remoteData));
        // `check` only tells whether data was decoded. `convertDate` then overwrites `dateOk` with
        // the parse result, which is why the flag is tested a second time below.
        dateOk = check();
        if (dateOk) {
            currentTime = convertDate(remoteData->systemTime);
            if (dateOk) {
                log("***DATA VERSION: " + std::to_string(remoteData->version));
                setGameData();
                co_return;
            }
        }
        log("***DATA CORRUPTED! - " + body);
    } catch (const std::exception& e) {
        log(std::string("Err: ") + e.what());
    }
}

bool NetworkManager::check() {
    if (!remoteData) {
        log("***DATA IS NULL");
        return false;
    }
    // The `dateOk` logged here is still the value from before this answer, because the caller
    // assigns it after the return.
    log("version: " + std::to_string(remoteData->version) +
        " dateOk: " + (dateOk ? "True" : "False") + " systemTime: " + remoteData->systemTime);
    return true;
}

engine::WallTime NetworkManager::convertDate(const std::string& systemTime) {
    try {
        // The server sends hours and minutes only; the seconds are always taken as 40.
        const std::string full = systemTime + ":40";
        // "05.03.2024 14:07" becomes "05.03.2024 14:07:40", exactly the 19 characters `parseExact`
        // demands. On failure the caller gets a default time, so `dateOk` has to be consulted
        // before the result is used.
        engine::WallTime parsed{};
        if (parseExact(full, parsed)) {
            log("**PARSED :" + systemTime);
            dateOk = true;
            return parsed;
        }
        log("**NOT PARSED :" + systemTime);
        dateOk = false;
        return {};
    } catch (const std::exception&) {
        dateOk = false;
        return {};
    }
}

// Dereferences `remoteData` unchecked, so it must be called only once an answer has been decoded.
void NetworkManager::setGameData() {
    log("***Game Data is updated!");
    if (remoteData->adFreqInSec > 1) log("***Adfreq is updated!");
    if (remoteData->startAdLevel > 0) log("***StartAdLevel is updated!");
}

void NetworkManager::getRankData() {
    startRoutine(getRankDataAction());
}

void NetworkManager::fail() {
    RankManager* rank = hub().rankManager;
    if (!rank) return;
    if (rank->loadingScoreBoard) rank->loadingScoreBoard->setActive(false);
    if (rank->failedScoreBoard) rank->failedScoreBoard->setActive(true);
}

engine::Routine NetworkManager::getRankDataAction() {
    const std::string url = api + getBasics + hub().permData->uid;
    log("->" + url);
    RankManager* rank = hub().rankManager;
    if (rank && rank->loadingScoreBoard) rank->loadingScoreBoard->setActive(true);
    engine::Http* client = http();
    if (!client) {
        log("ERR:no http client URL:" + url);
        fail();
        co_return;
    }
    engine::HttpRequestSpec spec;
    spec.url = url;
    spec.timeoutSeconds = kTimeoutSeconds;
    std::shared_ptr<engine::HttpRequest> request = client->send(std::move(spec));
    co_await engine::waitFor(request);
    if (request->networkError() || request->httpError()) {
        log("ERR:" + request->errorText() + " URL:" + url);
        fail();
        co_return;
    }
    try {
        // Looked up again after the wait, so that a pointer taken before the suspension is not
        // relied on.
        rank = hub().rankManager;
        if (rank && rank->loadingScoreBoard) rank->loadingScoreBoard->setActive(false);
        // Decoding comes before storing: a body that does not decode throws here and the saved
        // score board stays untouched. The record receives the raw text, not the decoded struct.
        scoreResult = engine::fromJson<ScoreResult>(request->body());
        hub().permData->setScoreBoard(request->body());
        if (rank) rank->fillScoreBoard(*scoreResult);
    } catch (const std::exception& e) {
        // The loading panel may already be hidden by now; `fail` hides it again harmlessly and
        // shows the failure panel.
        fail();
        log(std::string("Err: ") + e.what());
    }
}

void NetworkManager::updateServer(int score, bool useResult) {
    startRoutine(updateServerAction(score, useResult));
}

// Creates the token on first use and returns the stored one afterwards, so later saves carry the
// same value. Without a store it returns an empty string, and the save goes out without the
// header.
std::string NetworkManager::installSecret() {
    engine::Store* store = scene().services().store;
    if (!store) return {};
    std::string secret = store->getString(kSecretKey, "");
    if (secret.empty()) {
        secret = engine::randomToken();
        store->setString(kSecretKey, secret);
    }
    return secret;
}

engine::Routine NetworkManager::updateServerAction(int score, bool useResult) {
    PermData& record = *hub().permData;
    // A player without a nick is never sent to the server.
    if (record.nick.empty()) {
        log("***** DONE NOTHING");
        co_return;
    }
    const std::string url = api + saveData;
    log("***GAME IS SAVING... ");
    log(url);
    ScoreItem item;
    item.uid = record.uid;
    item.nick = record.nick;
    item.appver = "3.5";
    item.diamond = "0";
    item.score = score;
    item.savedLevel = record.savedLevel;
    const std::string body = engine::toJson(item);
    log(body);

    engine::HttpRequestSpec spec;
    spec.method = engine::HttpMethod::Post;
    spec.url = url;
    spec.headers.emplace_back("Content-Type", "application/json");
    try {
        // The secret itself never goes to the log.
        if (std::string secret = installSecret(); !secret.empty())
            spec.headers.emplace_back(kSecretHeader, secret);
    } catch (const std::exception& e) {
        // A failure while getting the secret does not stop the save; the request continues without
        // that header.
        log(std::string("Err: ") + e.what());
    }
    spec.body = body;
    spec.timeoutSeconds = kTimeoutSeconds;
    engine::Http* client = http();
    if (!client) {
        log("ERR:no http client");
        co_return;
    }
    std::shared_ptr<engine::HttpRequest> request = client->send(std::move(spec));
    co_await engine::waitFor(request);
    if (request->networkError() || request->httpError()) {
        log("ERR:" + request->errorText());
        // Refused, not lost on the way: the player should know, the next save will not help.
        const long status = request->networkError() ? 0 : request->status();
        if ((status == 403 || status == 429) && hub().rankManager)
            hub().rankManager->saveRefused(status);
        co_return;
    }
    try {
        // Decoded even when `useResult` is set and the value goes unused, so a malformed answer
        // throws before anything is stored or the nick entry is completed.
        ScoreResult result = engine::fromJson<ScoreResult>(request->body());
        hub().permData->setScoreBoard(request->body());
        RankManager* rank = hub().rankManager;
        if (!rank) co_return;
        if (useResult)
            rank->enterNickReturnAction();
        else
            rank->setRank(result);
    } catch (const std::exception&) {
        log("***ERROR SAVING GAME");
    }
}

}  // namespace tumbrix
