// Files from outside the game: a hostile remote values file, FIFOs and devices where the
// game's own files should be. None of them may crash, hang or exhaust memory at start-up.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/services/desktop/desktop_remote_config.h"
#include "platform/services/event_log.h"

namespace {

namespace fs = std::filesystem;
using engine::DesktopRemoteConfig;
using engine::Log;
using engine::ValueSource;

// Gives each test a fresh temporary folder, removed afterwards, with helpers to put ordinary files
// or FIFOs in it.
class OutsideFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tumbrix_outside_XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside tmpl itself, so the folder's real name is known only
        // after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed clean-up from throwing out of the test.
        fs::remove_all(dir_, ec);
    }
    std::string file(const char* name) const { return (dir_ / name).string(); }
    void write(const char* name, const std::string& text) const {
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before a test opens it.
        std::ofstream(file(name), std::ios::binary) << text;
    }
    std::string fifo(const char* name) const {
        std::string p = file(name);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns a string.
        EXPECT_EQ(mkfifo(p.c_str(), 0600), 0);
        return p;
    }
    fs::path dir_;
};

TEST_F(OutsideFiles, DeepNestingCostsOnlyItsOwnValue) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    write("nested.json", "{\"deep\": " + deep + ", \"intfreq\": 7, \"shallow\": [1, [2]]}");
    DesktopRemoteConfig rc("");
    Log::beginCapture();
    EXPECT_TRUE(rc.setFromFile(file("nested.json")));
    EXPECT_TRUE(Log::sawLine("'deep' is nested too deep"));
    Log::endCapture();
    EXPECT_EQ(rc.getValue("intfreq").number(), 7);
    // Arrays come back as compact JSON text, without the space the file had.
    EXPECT_EQ(rc.getValue("shallow").string(), "[1,[2]]");
    // Static here shows that the refused key got nothing from the file.
    EXPECT_EQ(rc.getValue("deep").source, ValueSource::Static);

    // A file that is nothing but brackets is not an object at all, and must not crash either.
    write(DesktopRemoteConfig::kFileName, deep);
    Log::beginCapture();
    // Given a folder, the constructor itself reads the file named kFileName in it, so the capture
    // must start before this line.
    DesktopRemoteConfig fromDir(dir_.string());
    EXPECT_TRUE(Log::sawLine("remote.json: not"));
    Log::endCapture();
}

TEST_F(OutsideFiles, OneBadValueRejectsOnlyThatValue) {
    write("values.json",
          "{\"huge\": 1e400, \"tiny\": -1e400, \"latin1\": \"caf\xe9\", \"\xff\": 3, "
          "\"intfreq\": 30, \"nick\": \"caf\xc3\xa9\", \"broken\": 12x}");
    DesktopRemoteConfig rc("");
    Log::beginCapture();
    EXPECT_TRUE(rc.setFromFile(file("values.json")));
    auto lines = Log::endCapture();
    // One line for each refused entry: huge, tiny, latin1, the key that is not valid UTF-8, and
    // broken.
    EXPECT_EQ(lines.size(), 5u);
    EXPECT_EQ(rc.getValue("intfreq").number(), 30);
    EXPECT_EQ(rc.getValue("nick").string(), "caf\xc3\xa9");
    for (const char* key : {"huge", "tiny", "latin1", "broken"})
        EXPECT_EQ(rc.getValue(key).source, ValueSource::Static) << key;
}

TEST_F(OutsideFiles, RemoteFilesThatAreNotSmallRegularFilesAreRefusedAtOnce) {
    std::string big = file("big.json");
    std::ofstream(big) << "{}";
    // Grows the file to 50 MiB (50 << 20 bytes). It still begins with a valid {}, so its size is
    // what must get it refused.
    fs::resize_file(big, 50u << 20);
    struct Case {
        std::string path;
        const char* reason;
    };
    // Reading /dev/zero would never end, and opening a FIFO that has no writer would block, so the
    // kind of file has to be checked before any read.
    for (const Case& c :
         {Case{"/dev/zero", "not a regular file"}, Case{fifo("pipe.json"), "not a regular file"},
          Case{big, "larger than"}, Case{dir_.string(), "not a regular file"}}) {
        SCOPED_TRACE(c.path);
        DesktopRemoteConfig rc("");
        Log::beginCapture();
        EXPECT_FALSE(rc.setFromFile(c.path));
        EXPECT_TRUE(Log::sawLine(c.reason));
        Log::endCapture();
    }
}

TEST_F(OutsideFiles, FifosInTheDataFolderDoNotBlockStartUp) {
    fifo(DesktopRemoteConfig::kFileName);
    std::string events = fifo("events.jsonl");
    std::string log = fifo("game.log");
    Log::beginCapture();
    DesktopRemoteConfig rc(dir_.string());
    engine::EventLog ev(events);
    Log::toFile(log);
    ev.write("app", "started", {});
    Log::toFile("");
    // One line from each of the three users of a FIFO: the remote values, the event log and the
    // game log.
    EXPECT_EQ(Log::countLines("not a regular file"), 3);
    Log::endCapture();
    EXPECT_EQ(ev.count("app", "started"), 1);  // kept in memory
}

}  // namespace

namespace {

TEST_F(OutsideFiles, AnEventAfterATornLineStartsALineOfItsOwn) {
    // The disk filled up (or the run was killed) in the middle of an event.
    write("events.jsonl", "{\"sdk\":\"a\",\"name\":\"whole\"}\n{\"sdk\":\"a\",\"na");
    {
        // The inner block destroys the event log before the file is read back.
        engine::EventLog ev(file("events.jsonl"));
        ev.write("game", "next");
    }
    std::ifstream in(file("events.jsonl"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // The whole line, the torn one and the new event. Were the event appended straight after the
    // fragment, there would be two lines and the event would be unreadable.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "{\"sdk\":\"a\",\"na");
    EXPECT_EQ(lines[2].rfind("{\"sdk\":\"game\",\"name\":\"next\"", 0), 0u) << lines[2];
}

}  // namespace
