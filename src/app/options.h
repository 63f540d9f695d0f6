#pragma once
// Command-line options of the game binary.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tumbrix {

struct Options {
    bool headless = false;
    bool demo = false;
    bool help = false;
    int autoplay = 0;     // levels the autopilot clears; 0 = a person plays
    std::string report;   // HTML page written after an autoplay
    std::string compare;  // data folder of another autoplay, shown beside this one
    std::optional<unsigned long long> seed;
    std::string screenshot;    // PNG path
    int frames = 120;          // frames rendered before the screenshot, with framesGiven
    bool framesGiven = false;  // else the screenshot waits for the first screen past loading
    bool listPresses = false;  // print the button names --press accepts, then stop
    bool listRemote = false;   // print the remote keys with their defaults, then stop
    double seconds = 0;        // headless: stop after this much real (simulated) time
    std::string dataDir;
    std::string tables;  // folder of the game's data files (--data); empty: the default one
    std::vector<std::pair<std::string, std::string>> remote;
    std::string remoteFile;
    std::string api;                 // leaderboard server base URL for this run
    std::string probeUrl;            // connectivity probe page for this run
    std::vector<std::string> press;  // buttons clicked in turn once shown (for screenshots)
    bool monkeyRemote = false;       // the monkey runs with the remote switches on
    long long monkey = 0;            // frames of random presses (headless); 0 = none
    std::string record;              // tape of the run's inputs
    std::string replay;              // tape to play back (headless)
    double adFill = 1.0;             // chance that an ad load fills (0..1)
    double adLatency = 1.0;          // seconds from an ad request to its answer
    bool noVideos = false;           // the autopilot turns video offers down
    std::string adConsent = "NONE";  // privacy regime the ad network reports ("GDPR", "CCPA")
    bool adConsentGiven = false;     // --ad-consent was given (else a monkey may draw one)
    int width = 540;
    int height = 960;
};

/// Parses argv; on a bad option returns false and a message naming it.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error);
const char* usageText();

}  // namespace tumbrix
