/*
 * Exercises a key-value store kept in an SQLite file, through normal use, damage, foreign or
 * read-only files and failing writes. Persistence is checked by writing through one Store and
 * reading through another on the same path, so a value held only in the first one's memory can't
 * pass. Tests that kill the process, change its user or limit its file sizes do so in a forked
 * child, which answers through its exit status. Messages are checked by capturing the log around
 * the calls that should, or should not, produce them.
 */
#include "platform/store/store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "support/required_tool.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::Store;

// Gives each test a fresh directory and a database path in it. The file itself isn't created here,
// so a test can choose whether a Store, another tool or raw bytes make it.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tumbrix_store_XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable buffer, and `tmpl` holds the
        // real directory name only after the call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        file_ = (dir_ / "prefs.sqlite").string();
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing out of the teardown.
        fs::remove_all(dir_, ec);
    }

    // A set makes the comparison independent of the order in which the directory is listed. It
    // holds names only, so contents need their own check.
    std::set<std::string> dirEntries() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
        return names;
    }

    fs::path dir_;
    std::string file_;
};

// Binary mode keeps the bytes exact. A file that can't be opened reads as an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(StoreTest, ValuesSurviveCloseAndReopen) {
    // A key full of SQL quoting shows keys travel as parameters.
    const std::string nasty = "it's \"k\"; DROP TABLE prefs; --";
    {
        Store s(file_);
        EXPECT_FALSE(s.inMemoryFallback());
        EXPECT_EQ(s.path(), file_);
        s.setInt("max", std::numeric_limits<int>::max());
        s.setInt("min", std::numeric_limits<int>::min());
        // 0.1 has no exact binary form, so the exact comparison after reopening fails if storage
        // rounds the float at all.
        s.setFloat("volume", 0.1f);
        s.setString("nick", "玩家 one");
        s.setString("empty", "");
        s.setInt(nasty, 7);
        // The same key is written as an int and then as a string. The later write replaces the
        // kind too, so getInt gives its default after reopening.
        s.setInt("changed", 1);
        s.setString("changed", "now text");
    }
    Store s(file_);
    EXPECT_EQ(s.getInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(s.getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(s.getFloat("volume"), 0.1f);
    EXPECT_EQ(s.getString("nick"), "玩家 one");
    EXPECT_TRUE(s.has("empty"));
    // The non-empty default tells a stored empty string from a missing key.
    EXPECT_EQ(s.getString("empty", "def"), "");
    EXPECT_EQ(s.getInt(nasty), 7);
    EXPECT_EQ(s.getString("changed"), "now text");
    EXPECT_EQ(s.getInt("changed", -1), -1);
    EXPECT_FALSE(s.has("never"));
    EXPECT_EQ(s.getInt("never", 5), 5);
}

TEST_F(StoreTest, ReadingAnotherKindGivesTheDefault) {
    // The same checks run in memory and on a file, so both kinds of store must agree.
    for (const std::string& path : {std::string(":memory:"), file_}) {
        SCOPED_TRACE(path);
        Store s(path);
        s.setInt("i", 3);
        s.setFloat("f", 2.5f);
        // Text that looks like a number must still not be converted: getInt gives -1 here, not 12.
        s.setString("s", "12");
        for (const char* key : {"i", "f", "s"}) EXPECT_TRUE(s.has(key)) << key;
        EXPECT_EQ(s.getFloat("i", -1), -1);
        EXPECT_EQ(s.getString("i", "d"), "d");
        EXPECT_EQ(s.getInt("f", -1), -1);
        EXPECT_EQ(s.getString("f", "d"), "d");
        EXPECT_EQ(s.getInt("s", -1), -1);
        EXPECT_EQ(s.getFloat("s", -1), -1);
        EXPECT_EQ(s.getInt("i"), 3);
        EXPECT_EQ(s.getFloat("f"), 2.5f);
        EXPECT_EQ(s.getString("s"), "12");
    }
}

TEST_F(StoreTest, DeleteKeyAndDeleteAllReachTheFile) {
    {
        Store s(file_);
        for (const char* key : {"a", "b", "c"}) s.setInt(key, 1);
        EXPECT_EQ(s.getInt("a"), 1);  // cached before the delete
        s.deleteKey("a");
        // Deleting a key that was never set must be harmless.
        s.deleteKey("missing");
        EXPECT_FALSE(s.has("a"));
        EXPECT_EQ(s.getInt("a", 9), 9);
    }
    {
        Store s(file_);
        EXPECT_FALSE(s.has("a"));
        EXPECT_TRUE(s.has("b"));
        EXPECT_TRUE(s.has("c"));
        s.deleteAll();
        EXPECT_FALSE(s.has("b"));
        // A write after deleteAll must survive while the older keys stay gone.
        s.setString("after", "x");
    }
    Store s(file_);
    EXPECT_FALSE(s.has("b"));
    EXPECT_FALSE(s.has("c"));
    EXPECT_EQ(s.getString("after"), "x");
}

TEST_F(StoreTest, SecondStoreOnTheSameFileSeesFreshValues) {
    Store a(file_);
    Store b(file_);
    a.setInt("coins", 10);
    // This read gives b a value to remember, so the later read of 20 shows that a's write
    // overrides what b remembered.
    EXPECT_EQ(b.getInt("coins"), 10);
    EXPECT_FALSE(b.has("gems"));  // b now remembers "gems" as missing
    a.setInt("coins", 20);
    a.setInt("gems", 3);
    EXPECT_EQ(b.getInt("coins"), 20);
    EXPECT_EQ(b.getInt("gems"), 3);
    // The other direction: a wrote "coins" itself and must still notice that b removed it.
    b.deleteAll();
    EXPECT_FALSE(a.has("coins"));
}

TEST_F(StoreTest, WriteJustBeforeSigkillIsThereAfterRestart) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The Store is opened inside the child because an SQLite connection must not be carried
        // across a fork.
        Store s(file_);
        s.setInt("best", 4321);
        s.setString("nick", "last");
        s.setFloat("sens", 1.75f);
        // SIGKILL can't be caught, so no destructor or flush runs. The values survive only if each
        // set call had already handed them to the system.
        raise(SIGKILL);
        _exit(3);  // never reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Confirms that the child died at the raise and didn't exit some other way.
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    Store s(file_);
    EXPECT_FALSE(s.inMemoryFallback());
    EXPECT_EQ(s.getInt("best"), 4321);
    EXPECT_EQ(s.getString("nick"), "last");
    EXPECT_EQ(s.getFloat("sens"), 1.75f);
}

TEST_F(StoreTest, NanIsLoggedAndDropped) {
    Store s(":memory:");
    s.setFloat("f", 1.5f);
    Log::beginCapture();
    s.setFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Log::countLines("'f'"), 1);
    Log::endCapture();
    // The rejected write leaves the earlier value in place.
    EXPECT_EQ(s.getFloat("f"), 1.5f);
}

TEST_F(StoreTest, FlushKeepsValues) {
    Store s(file_);
    s.setInt("k", 5);
    Log::beginCapture();
    s.flush();
    EXPECT_TRUE(Log::endCapture().empty());
    EXPECT_EQ(s.getInt("k"), 5);
    // A second Store reads the file while the first is still open, so the value can't depend on
    // closing.
    EXPECT_EQ(Store(file_).getInt("k"), 5);
}

// `name` both selects the setup in the test body and becomes the test's name; `reason` must appear
// in the logged line.
struct BadPath {
    const char* name;
    const char* reason;  // part of the log line
};

class StoreBadPathTest : public StoreTest, public ::testing::WithParamInterface<BadPath> {};

TEST_P(StoreBadPathTest, LogsOnceAndKeepsValuesInMemory) {
    const std::string kind = GetParam().name;
    std::string path;
    std::string garbage;
    if (kind == "directory") {
        path = (dir_ / "adir").string();
        fs::create_directory(path);
    } else if (kind == "missing parent") {
        path = (dir_ / "nope" / "prefs.sqlite").string();
    } else {
        path = file_;
        // A fixed seed gives the same garbage on every run, and unsigned arithmetic wraps without
        // undefined behaviour.
        unsigned x = 12345;
        for (int i = 0; i < 4096; ++i) {
            x = x * 1103515245u + 12345u;
            garbage.push_back(static_cast<char>(x >> 16));
        }
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the Store opens it.
        std::ofstream(path, std::ios::binary) << garbage;
    }
    // Taken after the setup, so the directory or garbage file made above counts as already there.
    const auto before = dirEntries();

    Log::beginCapture();
    {
        Store s(path);
        EXPECT_EQ(Log::countLines("'" + path + "'"), 1);
        EXPECT_EQ(Log::countLines(GetParam().reason), 1);
        EXPECT_TRUE(s.inMemoryFallback());
        EXPECT_EQ(s.path(), path);
        s.setInt("k", 8);
        s.setString("t", "x");
        EXPECT_EQ(s.getInt("k"), 8);
        EXPECT_EQ(s.getString("t"), "x");
        s.flush();
    }
    // One line in total, so the path and the reason counted above share it, and neither the
    // writes, the flush nor the closing added another.
    EXPECT_EQ(Log::endCapture().size(), 1u);

    // Nothing was created, replaced or removed next to the bad path.
    EXPECT_EQ(dirEntries(), before);
    if (!garbage.empty()) {
        EXPECT_EQ(readBytes(path), garbage);
    }
    if (kind == "directory") {
        EXPECT_TRUE(fs::is_directory(path));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreBadPathTest,
                         ::testing::Values(BadPath{"directory", "Is a directory"},
                                           BadPath{"missing parent", "No such file"},
                                           BadPath{"garbage", "not a database"}),
                         [](const auto& info) {
                             // Test names can't contain spaces: "missing parent" becomes
                             // "missing_parent".
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

}  // namespace

namespace {

// A file of `rows` texts over several pages, closed so every row is in the main file.
void fillPages(const std::string& path, int rows) {
    Store s(path);
    s.setInt("first", 11);
    for (int i = 0; i < rows; ++i) s.setString("k" + std::to_string(i), std::string(100, 'x'));
    s.setInt("last", 22);
}

TEST_F(StoreTest, ADamagedPageCostsOnlyItsRowsAndTheFileIsMovedAside) {
    fillPages(file_, 400);
    const auto size = fs::file_size(file_);
    // 400 texts of 100 bytes are at least 40,000 bytes, above the 32,768 asked for here, so there
    // are pages in the middle to damage.
    ASSERT_GT(size, 8u * 4096);
    {
        // Scribble over one page in the middle of the table.
        std::fstream f(file_, std::ios::in | std::ios::out | std::ios::binary);
        // Integer division rounds half the size down to a page start: 53,248 / 2 is 26,624, which
        // gives 24,576. Opening for both input and output keeps the rest of the file.
        f.seekp(static_cast<std::streamoff>(size / 2 / 4096 * 4096));
        for (int i = 0; i < 4096; ++i) f.put(static_cast<char>(i * 7 + 3));
    }
    const std::string damagedBytes = readBytes(file_);

    Log::beginCapture();
    Store s(file_);
    EXPECT_TRUE(Log::sawLine("values read from it"));
    Log::endCapture();
    EXPECT_TRUE(s.inMemoryFallback());
    EXPECT_TRUE(s.damaged());
    EXPECT_EQ(s.getInt("first"), 11);
    EXPECT_EQ(s.getInt("last"), 22);
    int kept = 0;
    for (int i = 0; i < 400; ++i) kept += s.has("k" + std::to_string(i));
    // A 4096-byte page holds at most 40 of these 100-byte texts, so losing one page of rows leaves
    // well over 300.
    EXPECT_GT(kept, 300);

    Log::beginCapture();
    std::string aside = s.moveAside();
    EXPECT_TRUE(Log::sawLine("moved to '" + aside + "'"));
    Log::endCapture();
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(readBytes(aside), damagedBytes) << "the old file is kept as it was";
    // After the move the store is back on a file at its old path, and the Store opened below finds
    // the rescued values there beside the new one.
    EXPECT_FALSE(s.inMemoryFallback());
    s.setInt("gold", 40);
    Store again(file_);
    EXPECT_FALSE(again.inMemoryFallback());
    EXPECT_EQ(again.getInt("first"), 11);
    EXPECT_EQ(again.getInt("last"), 22);
    EXPECT_EQ(again.getInt("gold"), 40);
}

TEST_F(StoreTest, AForeignDatabaseIsMovedAsideAndANewFileStarts) {
    // Another program's table of the same name, without our key column.
    std::string sql = "sqlite3 '" + file_ +
                      "' 'CREATE TABLE prefs(a, b); INSERT INTO prefs "
                      "VALUES(1, 2)'";
    if (std::system(sql.c_str()) != 0) SKIP_OR_FAIL_WITHOUT("the sqlite3 shell");
    Log::beginCapture();
    Store s(file_);
    Log::endCapture();
    ASSERT_TRUE(s.damaged());
    EXPECT_FALSE(s.moveAside().empty());
    s.setInt("k", 3);
    EXPECT_EQ(Store(file_).getInt("k"), 3);
}

TEST_F(StoreTest, AValueOfAnotherKindOrOutOfRangeIsLoggedOncePerKey) {
    {
        // Opening a Store first creates the table that the shell command inserts into.
        Store s(file_);
        s.setString("gold", "lots");
        s.setInt("level", 3);
    }
    // 99999999999 exceeds the int maximum of 2147483647, and 1e308 fits a double but not a float,
    // whose maximum is about 3.4e38.
    std::string sql = "sqlite3 '" + file_ +
                      "' \"INSERT INTO prefs VALUES('huge', 'int', 99999999999), "
                      "('inf', 'float', 1e308)\"";
    if (std::system(sql.c_str()) != 0) SKIP_OR_FAIL_WITHOUT("the sqlite3 shell");
    Store s(file_);
    Log::beginCapture();
    // Nine bad reads must give three lines, one per key, in the order of the first round. The good
    // read of "level" adds none.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.getInt("gold", 7), 7);
        EXPECT_EQ(s.getInt("huge", 8), 8);
        EXPECT_EQ(s.getFloat("inf", 9), 9);
        EXPECT_EQ(s.getInt("level"), 3);
    }
    auto lines = Log::endCapture();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("'gold' holds a text, not an int"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("'huge' holds an int out of range;"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("'inf' holds a float out of range;"), std::string::npos) << lines[2];
}

TEST_F(StoreTest, AReadOnlyFileIsStillReadForTheRun) {
    {
        Store s(file_);
        s.setInt("gold", 500);
        s.setInt("savedLevel", 9);
    }
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The owner keeps full rights so that the teardown can delete the directory; other users can
    // list and enter it but not create files in it.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // Root writes to read-only files: the check runs as an ordinary user in a child.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Changing user affects the whole process, hence the child. Exit code 9 marks a failed
        // switch, apart from 1 for a failed check.
        if (geteuid() == 0 && setuid(65534) != 0) _exit(9);
        Store s(file_);
        bool ok = s.inMemoryFallback() && !s.damaged() && s.getInt("gold") == 500 &&
                  s.getInt("savedLevel") == 9;
        s.setInt("gold", 600);  // kept for the run only
        ok = ok && s.getInt("gold") == 600;
        // Test assertions made in the child wouldn't reach the parent, so the result travels as
        // the exit code. _exit also skips the exit handlers inherited from the test runner.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Store(file_).getInt("gold"), 500);
}

}  // namespace

namespace {

// No file may grow in this process any more: writes fail as on a full disk (EFBIG in place
// of ENOSPC, with the signal that would end the process ignored).
void fillTheDisk() {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit none{0, 0};
    // Reading the limits first keeps the hard limit as it is; only the soft one drops to zero.
    getrlimit(RLIMIT_FSIZE, &none);
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
}

// Runs `check` in a child on a full disk; its exit code.
template <class F>
int onAFullDisk(F check) {
    pid_t child = fork();
    if (child == 0) {
        fillTheDisk();
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives -1, so a crash can't pass for the success code 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(StoreTest, AFullDiskAtStartIsNotDamageAndTheFileStays) {
    {
        Store s(file_);
        s.setInt("gold", 500);
        s.setInt("savedLevel", 9);
    }
    const std::string before = readBytes(file_);
    int rc = onAFullDisk([&] {
        Log::beginCapture();
        Store s(file_);
        // A failed write must not be taken for damage, and moveAside must refuse by returning an
        // empty path. Each return code names the check that failed.
        if (s.damaged() || !s.moveAside().empty()) return 1;
        if (s.getInt("gold") != 500 || s.getInt("savedLevel") != 9) return 2;
        s.setInt("gold", 600);
        if (s.getInt("gold") != 600) return 3;  // played on for the run
        return Log::sawLine("cannot use '" + file_ + "'") ? 0 : 4;
    });
    EXPECT_EQ(rc, 0);
    for (const auto& name : dirEntries())
        EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
    // The failed start must leave the file byte for byte as it was.
    EXPECT_EQ(readBytes(file_), before);
    EXPECT_EQ(Store(file_).getInt("gold"), 500);
}

TEST_F(StoreTest, WritesThatFailMidRunAreSaidOnceAndTheValuesKeptForTheRun) {
    {
        Store s(file_);
        s.setInt("gold", 500);
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Store s(file_);  // opened while there was room
        fillTheDisk();
        Log::setQuiet(true);
        Log::beginCapture();
        s.setInt("gold", 700);
        s.setInt("gems", 3);
        // The delete and the write after it must still apply in memory once the file refuses
        // writes.
        s.deleteKey("gold");
        s.setInt("gold", 800);
        int said = 0;
        for (const auto& l : Log::endCapture()) said += l.find("playing on") != std::string::npos;
        // The code carries the count: 10 means no message and 12 means two, while 20 below means
        // wrong values.
        if (said != 1) _exit(10 + said);
        _exit(s.getInt("gold") == 800 && s.getInt("gems") == 3 ? 0 : 20);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // None of the child's changes reached the file, so the value from before the failure is still
    // there.
    EXPECT_EQ(Store(file_).getInt("gold"), 500);
}

}  // namespace
