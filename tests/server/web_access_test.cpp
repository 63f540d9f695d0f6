// The leaderboard from a browser: cross-origin calls for the allowed pages only, and the web
// game served from a folder without a way out of it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <httplib.h>

#include "support/child_process.h"
#include "web_folder.h"

namespace {

namespace fs = std::filesystem;
using tumbrix::server::WebFolder;

// The parent folders come first because an output stream does not create them. Binary mode keeps
// the bytes as given, and the temporary stream closes at the end of its statement, so the file is
// complete on return.
void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Each test gets a fresh tree in which the served folder `site` sits beside secret.txt. One step
// up from `site` therefore reaches a file that really exists, so a refused escape cannot pass
// merely because its target is absent.
class LeaderboardWebTest : public ::testing::Test {
  protected:
    fs::path dir;
    fs::path web;

    void SetUp() override {
        // The process id and test name keep tests running in parallel out of each other's folders.
        dir = fs::temp_directory_path() /
              ("tumbrix-web-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, and creating the symlinks below throws if they are
        // left over from an earlier run.
        fs::remove_all(dir);
        web = dir / "site";
        write(web / "index.html", "<html>menu</html>");
        // The length is explicit because the text starts with a zero byte: built from the bare
        // literal, the string would be empty.
        write(web / "tumbrix.wasm", std::string("\0asm\1\0\0\0", 8));
        write(web / "tumbrix.js", "var Module;");
        write(web / "tumbrix.data", "packed");
        write(web / "sub" / "index.html", "inner");
        write(dir / "secret.txt", "outside");
        // Both links lead out of the folder through paths without any "..", so checking the
        // request's text is not enough to refuse them; the links must be resolved.
        fs::create_directory_symlink(dir, web / "up");
        fs::create_symlink(dir / "secret.txt", web / "leak.txt");
    }
    // remove_all deletes a symlink itself and does not follow it, so `up`, which points back at
    // its own ancestor, causes no loop.
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(LeaderboardWebTest, FolderServesItsFilesWithTheirTypesAndNothingOutsideIt) {
    WebFolder folder(web);
    struct Case {
        const char* path;
        const char* file;  // nullptr: refused
        const char* type;
    };
    // Paths are given still percent-encoded: %74 is "t" and must find tumbrix.js, while %2e%2e is
    // ".." and must be refused like the plain form. /sub/../../secret.txt steps back to `site`,
    // then above it.
    const Case cases[] = {
        {"/", "index.html", "text/html; charset=utf-8"},
        {"/tumbrix.wasm", "tumbrix.wasm", "application/wasm"},
        {"/tumbrix.js", "tumbrix.js", "text/javascript; charset=utf-8"},
        {"/tumbrix.data", "tumbrix.data", "application/octet-stream"},
        {"/sub", "sub/index.html", "text/html; charset=utf-8"},
        {"/sub/./index.html", "sub/index.html", "text/html; charset=utf-8"},
        {"/%74umbrix.js", "tumbrix.js", "text/javascript; charset=utf-8"},
        {"/../secret.txt", nullptr, nullptr},
        {"/sub/../../secret.txt", nullptr, nullptr},
        {"/%2e%2e/secret.txt", nullptr, nullptr},
        {"/%2E%2E%2Fsecret.txt", nullptr, nullptr},
        {"/..%5csecret.txt", nullptr, nullptr},
        {"/up/secret.txt", nullptr, nullptr},
        {"/leak.txt", nullptr, nullptr},
        {"/index.html%00.js", nullptr, nullptr},
        {"/%zz", nullptr, nullptr},
        {"/missing.js", nullptr, nullptr},
        {"relative.js", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const auto found = folder.find(c.path);
        if (!c.file) {
            // The message is evaluated only when the expectation fails, so `found` is dereferenced
            // only when it holds a result.
            EXPECT_FALSE(found) << c.path << " gave " << found->path;
            continue;
        }
        ASSERT_TRUE(found) << c.path;
        // The expected path is made canonical too, since the temporary folder may itself be
        // reached through a symlink.
        EXPECT_EQ(found->path, fs::canonical(web / c.file)) << c.path;
        EXPECT_EQ(found->contentType, c.type) << c.path;
    }
    EXPECT_THROW(WebFolder(dir / "nowhere"), std::runtime_error);
}

TEST_F(LeaderboardWebTest, ServerAnswersAllowedOriginsAndServesTheGame) {
    // As a local, the server is stopped before TearDown deletes the folder holding its database.
    testing_support::ServerProcess server;
    ASSERT_TRUE(server.start({"--db", (dir / "board.sqlite").string(), "--web", web.string(),
                              "--allow-origin", "https://play.example.org", "--allow-origin",
                              "http://192.168.1.5:8080"}));
    httplib::Client client("127.0.0.1", server.port);
    // What a browser asks before a cross-origin POST that carries JSON and the custom secret
    // header.
    const httplib::Headers preflight = {
        {"Origin", "https://play.example.org"},
        {"Access-Control-Request-Method", "POST"},
        {"Access-Control-Request-Headers", "content-type,x-tumbrix-secret"}};
    auto ok = client.Options("/api/basic/tx/save", preflight);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 204);
    EXPECT_EQ(ok->get_header_value("Access-Control-Allow-Origin"), "https://play.example.org");
    EXPECT_NE(ok->get_header_value("Access-Control-Allow-Methods").find("POST"), std::string::npos);
    EXPECT_NE(ok->get_header_value("Access-Control-Allow-Headers").find("X-Tumbrix-Secret"),
              std::string::npos);

    auto other = client.Options("/api/basic/tx/save", {{"Origin", "https://evil.example.org"},
                                                       {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 403);
    EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));

    // The second allowed origin must come back as itself, which a fixed reply naming the first
    // would fail.
    auto read = client.Get("/api/basic/tx/start/get/1", {{"Origin", "http://192.168.1.5:8080"}});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->status, 200);
    EXPECT_EQ(read->get_header_value("Access-Control-Allow-Origin"), "http://192.168.1.5:8080");
    // Without this header the browser keeps the reply from the calling page, so the status is not
    // checked here.
    auto stranger = client.Get("/api/basic/tx/start/get/1", {{"Origin", "https://evil.example"}});
    ASSERT_TRUE(stranger);
    EXPECT_FALSE(stranger->has_header("Access-Control-Allow-Origin"));

    auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, "<html>menu</html>");
    auto wasm = client.Get("/tumbrix.wasm");
    ASSERT_TRUE(wasm);
    EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
    // All 8 bytes arrive, so the zero bytes inside do not cut the body short.
    EXPECT_EQ(wasm->body.size(), 8u);
    auto escape = client.Get("/%2e%2e/secret.txt");
    ASSERT_TRUE(escape);
    EXPECT_EQ(escape->status, 404);
    EXPECT_EQ(escape->body.find("outside"), std::string::npos);
    auto api = client.Get("/api/basic/tx/starter/data/");
    ASSERT_TRUE(api);
    EXPECT_EQ(api->status, 200) << "the API still answers beside the folder";
}

}  // namespace
