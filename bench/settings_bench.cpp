// Cost of the settings store: text format both ways, and a durable flush (two fsyncs) to a temp dir.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

#include "core/FileUtils.h"
#include "core/SettingsStore.h"

namespace {

// Times the settings text format and the flush to disk. The two format benchmarks build their
// input before the timed loop, and the parser is fed text the serializer wrote. The flush
// benchmark runs on the singleton store, pointed at a temporary directory.
std::map<std::string, std::string> makeValues(int count)
{
    std::map<std::string, std::string> values;
    // Keys are distinct, so the map holds exactly count entries; i = 2 gives KEY_2 = "15838".
    for (int i = 0; i < count; ++i) values["KEY_" + std::to_string(i)] = std::to_string(i * 7919);
    return values;
}

void BM_Serialize(benchmark::State& state)
{
    const auto values = makeValues(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::SettingsStore::serialize(values));
}
BENCHMARK(BM_Serialize)->Arg(12)->Arg(1000);

void BM_Parse(benchmark::State& state)
{
    const std::string text = engine::SettingsStore::serialize(makeValues(static_cast<int>(state.range(0))));
    std::map<std::string, std::string> out;
    std::string why;
    for (auto _ : state) benchmark::DoNotOptimize(engine::SettingsStore::parse(text, out, why));
}
BENCHMARK(BM_Parse)->Arg(12)->Arg(1000);

void BM_SetAndFlush(benchmark::State& state)
{
    char pattern[] = "/tmp/doctor-bench-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    if (!dir) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    engine::FileUtils::getInstance()->setWritablePath(dir);
    // Drops any earlier instance, so the next getInstance builds one after the writable path is
    // set.
    engine::SettingsStore::destroyInstance();
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    int i = 0;
    for (auto _ : state) {
        // The value changes on each pass (1, 2, 3), so no flush repeats the previous one.
        store->setIntegerForKey("CURR_ROLE", ++i);
        benchmark::DoNotOptimize(store->flush());
    }
    // Copied before the store is destroyed; the file must go first because rmdir removes only an
    // empty directory.
    const std::string path = store->getFilePath();
    engine::SettingsStore::destroyInstance();
    ::unlink(path.c_str());
    ::rmdir(dir);
}
BENCHMARK(BM_SetAndFlush);

} // namespace

BENCHMARK_MAIN();
