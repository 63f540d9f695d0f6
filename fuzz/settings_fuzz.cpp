// The stored settings file: any bytes where prefs.sqlite should be. The store must open it or
// fall back to memory, read what it can, and move a damaged file aside, without a fault.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/log.h"
#include "platform/store/store.h"

namespace {

std::string folder() {
    static std::string dir = [] {
        // Memory-backed when there is one: SQLite's syncs on a disk cost 50 ms an input.
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string tmpl = (base / "tumbrix_fuzz_XXXXXX").string();
        return mkdtemp(tmpl.data()) ? tmpl : std::string(".");
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::setQuiet(true);
    const std::string dir = folder();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove(e.path(), ec);
    const std::string path = dir + "/prefs.sqlite";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Store store(path);
    for (const char* key : {"gold", "savedLevel", "uid", "currentFuel"}) {
        (void)store.has(key);
        (void)store.getInt(key);
        (void)store.getFloat(key);
        (void)store.getString(key);
    }
    // What was read goes back unchanged, and what is written is what is read.
    const auto rows = store.rows();
    for (const auto& row : rows) store.putRow(row);
    const auto again = store.rows();
    if (again.size() != rows.size()) __builtin_trap();
    for (size_t i = 0; i < rows.size(); ++i)
        if (again[i].key != rows[i].key || again[i].kind != rows[i].kind ||
            again[i].value != rows[i].value)
            __builtin_trap();
    store.setInt("gold", 1);
    store.setString("nick", "fuzz");
    if (store.getInt("gold") != 1 || store.getString("nick") != "fuzz") __builtin_trap();
    if (store.damaged()) store.moveAside();
    return 0;
}
