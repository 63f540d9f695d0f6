// Damaged and hostile tapes: each is refused with a reason that names the tape and the line,
// never a crash, a hang or a run of the wrong length.

#include "app/input_tape.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;
using tumbrix::InputTape;

const std::string kHeader =
    R"({"tape":1,"seed":4,"start":1700000000000,"monotonic":12.5,"remote":[["a","1"]],)"
    R"("settings":[["savedLevel","int","3"]]})";

struct Loaded {
    bool ok = false;
    std::string why;
    uint64_t frames = 0;
};

// Writes the text unchanged to one fixed name, so a later call in the same folder replaces the
// earlier tape. The unnamed stream is destroyed at the end of its statement, which flushes and
// closes the file before the tape reads it.
Loaded load(const TempFolder& dir, const std::string& text) {
    const std::string path = dir.file("t.tape");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    InputTape tape;
    Loaded r;
    r.ok = tape.load(path, r.why);
    r.frames = tape.frames();
    return r;
}

TEST(InputTape, AWholeTapeAndOneCutByACrashBothLoad) {
    TempFolder dir;
    const std::string events = kHeader + "\n" + R"([5,"down",1.5,2,""])" + "\n" +
                               R"([6,"http",0,200,false,"{}",""])" + "\n" +
                               R"([9,"click",0,0,"root/menu/play"])" + "\n";
    Loaded whole = load(dir, events + R"({"end":120})" + "\n");
    EXPECT_TRUE(whole.ok) << whole.why;
    EXPECT_EQ(whole.frames, 120u);
    // With no end line the length falls back to the last whole event: the half-written event at
    // frame 12 is dropped and 9 remains, while the end line above gave 120 for the same events.
    Loaded cut = load(dir, events + R"([12,"mo)");
    EXPECT_TRUE(cut.ok) << cut.why;
    EXPECT_EQ(cut.frames, 9u) << "the last whole event";
}

TEST(InputTape, ADamagedTapeIsRefusedWithTheLineAndWhatIsWrong) {
    struct Case {
        std::string text;
        // Carries its own leading space or colon, because it is glued straight onto the path.
        const char* why;  // the reason after the tape's path
    };
    const std::string head = kHeader + "\n";
    const Case cases[] = {
        {R"({"tape":"1"})", " is not a tape"},
        {R"({"tape":null})", " is not a tape"},
        {R"({"tape":{}})", " is not a tape"},
        {R"({"tape":1})", ": \"seed\" is missing"},
        {R"({"tape":1,"seed":-4,"start":0,"monotonic":0,"remote":[],"settings":[]})",
         ": the seed is not a whole number 0..9223372036854775807"},
        {R"({"tape":1,"seed":4,"start":9223372036854775807,"monotonic":0,"remote":[],)"
         R"("settings":[]})",
         ": the start time is not a whole number 0..4102444800000"},
        {R"({"tape":1,"seed":4,"start":0,"monotonic":1e300,"remote":[],"settings":[]})",
         ": the monotonic time is not a number in range"},
        {R"({"tape":1,"seed":4,"start":0,"monotonic":0,"remote":{},"settings":[]})",
         ": \"remote\" is not a list"},
        {R"({"tape":1,"seed":4,"start":0,"monotonic":0,"remote":[["a",1]],"settings":[]})",
         ": a remote value is not a text"},
        {R"({"tape":1,"seed":4,"start":0,"monotonic":0,"remote":[],"settings":[["k","int"]]})",
         ": a setting is not a list of 3"},
        {head + R"([2000000000,"down",0,0,""])",
         ": line 2: the frame is not a whole number 0..10000000"},
        {head + R"({"end":2147483600})", ": line 2: the end is not a whole number 0..10000000"},
        {head + R"({"end":"9"})", ": line 2: the end is not a whole number 0..10000000"},
        {head + R"([5,"down",0,0])", ": line 2: an event is not a list of 5"},
        {head + R"([5,"down","x",0,""])", ": line 2: a position is not a number in range"},
        {head + R"([5,"http",-1,200,false,"",""])",
         ": line 2: the request number is not a whole number 0..10000000"},
        {head + R"([5,"http",0,200,false,7,""])", ": line 2: the body is not a text"},
        {head + R"([5,7,0,0,""])", ": line 2: the kind is not a text"},
        {head + "[5,\n" + R"({"end":9})", ": line 2 is not JSON"},
        {head + std::string(100, '[') + std::string(100, ']') + "\n", ": line 2 is not JSON"},
        {head + "null\n", ": line 2: is not an event"},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        // The added newline finishes the last line, so damage there cannot pass for a tape cut off
        // in mid-write, which would load.
        Loaded r = load(dir, c.text + "\n");
        EXPECT_FALSE(r.ok) << c.text;
        const std::string path = dir.file("t.tape");
        EXPECT_EQ(r.why, path + c.why) << c.text.substr(0, 200);
    }
}

TEST(InputTape, AFifoOrAnEmptyFileIsNoTape) {
    TempFolder dir;
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so
    // the file type has to be checked before any such open or the test would hang.
    const std::string fifo = dir.file("fifo.tape");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    InputTape tape;
    std::string why;
    EXPECT_FALSE(tape.load(fifo, why));
    EXPECT_EQ(why, fifo + " is not a regular file");
    EXPECT_FALSE(load(dir, "").ok);
}

TEST(InputTape, TheProgramRefusesADamagedTapeWithANonZeroExit) {
    TempFolder dir, play;
    // Two texts break the header and the third has a good header with a bad end line, so both
    // stages of loading are seen to reach the exit code.
    for (const std::string& text : {std::string(R"({"tape":"1"})"), std::string(R"({"tape":{}})"),
                                    kHeader + "\n" + R"({"end":2147483600})"}) {
        std::ofstream(dir.file("bad.tape"), std::ios::trunc) << text << "\n";
        auto r = testing_support::runGame("--replay " + dir.file("bad.tape") + " --data-dir " +
                                          play.path());
        EXPECT_EQ(r.exitCode, 2) << text << "\n" << r.output;
        EXPECT_NE(r.output.find("tumbrix: --replay: " + dir.file("bad.tape")), std::string::npos)
            << r.output;
    }
}

}  // namespace
