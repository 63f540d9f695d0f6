// The score board kept in the settings ("scoreBoard": the last leaderboard answer), read back
// to show the board offline.

#include "answer_decoders.h"
#include "economy/score_result.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::decodeAs<tumbrix::ScoreResult>(fuzzing::textOf(data, size));
    return 0;
}
