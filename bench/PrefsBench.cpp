// The preferences file: one set (written through: WAL, synchronous=FULL, so it
// costs a flush to the disk) and one get (served from memory). The file lives
// in a fresh folder under $TMPDIR (or /tmp): put TMPDIR on the disk you care about.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"

namespace {

// Opens a fresh preferences file for one benchmark and removes it after.
class BenchPrefs {
public:
    BenchPrefs() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/zel-bench-XXXXXX";
        if (mkdtemp(pattern.data())) dir_ = pattern;
        zel::Prefs::install(zel::SqlitePrefsStore::open(dir_));
    }
    ~BenchPrefs() {
        zel::Prefs::install(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    BenchPrefs(const BenchPrefs&) = delete;
    BenchPrefs& operator=(const BenchPrefs&) = delete;

private:
    std::filesystem::path dir_;
};

void PrefsSetInt(benchmark::State& state) {
    BenchPrefs prefs;
    int coins = 0;
    for (auto _ : state) zel::Prefs::setInt("coins", ++coins);
    if (zel::Log::errorCount() != 0) state.SkipWithError("the store logged an error");
}
BENCHMARK(PrefsSetInt)->Unit(benchmark::kMicrosecond);

void PrefsGetInt(benchmark::State& state) {
    BenchPrefs prefs;
    for (int i = 0; i < 200; ++i) zel::Prefs::setInt("key" + std::to_string(i), i);
    zel::Prefs::setInt("coins", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(zel::Prefs::getInt("coins"));
}
BENCHMARK(PrefsGetInt);

}  // namespace
