#include "platform/store.h"

#include <gtest/gtest.h>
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

#include "platform/log.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::Store;

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tumbrix_store_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        file_ = (dir_ / "prefs.sqlite").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::set<std::string> dirEntries() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
        return names;
    }

    fs::path dir_;
    std::string file_;
};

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
        s.setFloat("volume", 0.1f);
        s.setString("nick", "玩家 one");
        s.setString("empty", "");
        s.setInt(nasty, 7);
        s.setInt("changed", 1);
        s.setString("changed", "now text");
    }
    Store s(file_);
    EXPECT_EQ(s.getInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(s.getInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(s.getFloat("volume"), 0.1f);
    EXPECT_EQ(s.getString("nick"), "玩家 one");
    EXPECT_TRUE(s.has("empty"));
    EXPECT_EQ(s.getString("empty", "def"), "");
    EXPECT_EQ(s.getInt(nasty), 7);
    EXPECT_EQ(s.getString("changed"), "now text");
    EXPECT_EQ(s.getInt("changed", -1), -1);
    EXPECT_FALSE(s.has("never"));
    EXPECT_EQ(s.getInt("never", 5), 5);
}

TEST_F(StoreTest, ReadingAnotherKindGivesTheDefault) {
    for (const std::string& path : {std::string(":memory:"), file_}) {
        SCOPED_TRACE(path);
        Store s(path);
        s.setInt("i", 3);
        s.setFloat("f", 2.5f);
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
    EXPECT_EQ(b.getInt("coins"), 10);
    EXPECT_FALSE(b.has("gems"));  // b now remembers "gems" as missing
    a.setInt("coins", 20);
    a.setInt("gems", 3);
    EXPECT_EQ(b.getInt("coins"), 20);
    EXPECT_EQ(b.getInt("gems"), 3);
    b.deleteAll();
    EXPECT_FALSE(a.has("coins"));
}

TEST_F(StoreTest, WriteJustBeforeSigkillIsThereAfterRestart) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        Store s(file_);
        s.setInt("best", 4321);
        s.setString("nick", "last");
        s.setFloat("sens", 1.75f);
        raise(SIGKILL);
        _exit(3);  // never reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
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
    EXPECT_EQ(s.getFloat("f"), 1.5f);
}

TEST_F(StoreTest, FlushKeepsValues) {
    Store s(file_);
    s.setInt("k", 5);
    Log::beginCapture();
    s.flush();
    EXPECT_TRUE(Log::endCapture().empty());
    EXPECT_EQ(s.getInt("k"), 5);
    EXPECT_EQ(Store(file_).getInt("k"), 5);
}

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
        unsigned x = 12345;
        for (int i = 0; i < 4096; ++i) {
            x = x * 1103515245u + 12345u;
            garbage.push_back(static_cast<char>(x >> 16));
        }
        std::ofstream(path, std::ios::binary) << garbage;
    }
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
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

}  // namespace
