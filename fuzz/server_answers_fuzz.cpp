// The start-data, rank-data and save answers of the leaderboard server.

#include "answer_decoders.h"
#include "economy/score_result.h"
#include "online/remote_data.h"
#include "platform/routine/time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzzing::textOf(data, size);
    fuzzing::decodeAs<tumbrix::RemoteData>(text);   // start data
    fuzzing::decodeAs<tumbrix::ScoreResult>(text);  // rank data and save answers
    engine::WallTime at{};
    (void)engine::parseDateTime(std::string(text), at);  // the start data's server time
    return 0;
}
