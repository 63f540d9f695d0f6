/*
 * Turns the command line into one options record and hands it to the game; bad options end with
 * code 2.
 */
#include <cstdio>

#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
    tumbrix::Options options;
    std::string error;
    if (!tumbrix::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "tumbrix: %s\n%s", error.c_str(), tumbrix::usageText());
        return 2;
    }
    tumbrix::GameApp app(std::move(options));
    return app.run();
}
