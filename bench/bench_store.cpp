// One stored-settings write and one read on a real file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/store/store.h"

namespace {

namespace fs = std::filesystem;

// A fresh store file per benchmark, removed with its write-ahead log afterwards.
class TempStoreFile {
  public:
    // The process id keeps two runs at the same time from sharing a file. Anything left behind
    // under the same name is removed first, so the store starts empty.
    explicit TempStoreFile(const char* name)
        : path_((fs::temp_directory_path() / ("tumbrix_bench_" + std::string(name) + "_" +
                                              std::to_string(getpid()) + ".sqlite"))
                    .string()) {
        removeAll();
    }
    ~TempStoreFile() { removeAll(); }
    const std::string& path() const { return path_; }

  private:
    void removeAll() {
        // With an error code, remove() does not throw on a failure, which matters because the
        // destructor calls this.
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path_ + suffix, ec);
    }
    std::string path_;
};

void BM_SetInt(benchmark::State& state) {
    // Declared before the store, so the store is closed before its files are deleted.
    TempStoreFile file("set");
    engine::Store store(file.path());
    int v = 0;
    // The value changes each time, so no write repeats the one before.
    for (auto _ : state) store.setInt("bench.score", ++v);
    if (store.getInt("bench.score") != v) state.SkipWithError("value lost");
}
BENCHMARK(BM_SetInt);

void BM_GetInt(benchmark::State& state) {
    TempStoreFile file("get");
    engine::Store store(file.path());
    store.setInt("bench.score", 42);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("bench.score"));
}
BENCHMARK(BM_GetInt);

}  // namespace

BENCHMARK_MAIN();
