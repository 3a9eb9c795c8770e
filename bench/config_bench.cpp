// Cost of the configuration path: a first read (file, parse, records) against the cached lookups that
// every later screen pays, and the list splitting every record member goes through.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "Entity/ConfigDataCenter.h"
#include "Entity/ItemList.h"
#include "Entity/JsonReader.h"
#include "Util/Utils.h"
#include "core/FileUtils.h"

namespace {

// A tool file the size of the shipped one: 23 tools with every member.
std::string toolFile()
{
    // Ids run from 0 to 22 in file order, so the id 22 looked up by the first-read benchmark
    // belongs to the last record.
    std::string json = "[";
    for (int id = 0; id < 23; ++id) {
        // The comma goes before every record but the first, because JSON allows none after the
        // last.
        if (id) json += ",";
        json += R"({"ID": )" + std::to_string(id) +
                R"(, "scene": 1, "TriggerTpye": 1, "MonsterTpye": 2, "Image": "prop_01.png",
                "Tips": "tips_01.png", "TipsPos": "{120,640}", "Trigger": "{0,0,80,80}",
                "MoveRange": "{0,0,640,960}", "SoundID": "{3,4,5}", "AniID": "{101,102,103,104}",
                "ConfigPos": "{320,480}", "ProcessId": 2, "RoleAniType": 1, "IsLock": 0, "IsVideo": 0})";
    }
    return json + "]";
}

class ConfigDir {
public:
    ConfigDir()
    {
        // mkdtemp overwrites the X's in place, so this must be a writable array; afterwards it
        // holds the real folder name.
        char pattern[] = "/tmp/config_bench_XXXXXX";
        _dir = mkdtemp(pattern) ? std::string(pattern) + "/" : std::string("/tmp/");
        engine::FileUtils::getInstance()->createDirectory(_dir + "Config");
        engine::FileUtils::getInstance()->writeStringToFile(toolFile(), _dir + "Config/Item.json");
        engine::FileUtils::getInstance()->setSearchPaths({_dir});
    }
    ~ConfigDir()
    {
        // Innermost first, since rmdir only removes empty folders.
        std::remove((_dir + "Config/Item.json").c_str());
        rmdir((_dir + "Config").c_str());
        rmdir(_dir.c_str());
    }

private:
    std::string _dir;
};

void BM_FirstReadOfToolFile(benchmark::State& state)
{
    ConfigDir dir;
    for (auto _ : state) {
        // The purge sits inside the timed loop, so its own cost is part of the figure.
        ConfigDataCenter::getInstance()->purgeItem();
        ItemList list(ConfigDataCenter::getInstance()->item());
        benchmark::DoNotOptimize(list.getItemByID(22));
    }
}
BENCHMARK(BM_FirstReadOfToolFile);

void BM_CachedAccessor(benchmark::State& state)
{
    ConfigDir dir;
    // Loads the records before timing starts, leaving only the repeated accessor call in the loop.
    ConfigDataCenter::getInstance()->item();
    for (auto _ : state) benchmark::DoNotOptimize(&ConfigDataCenter::getInstance()->item());
}
BENCHMARK(BM_CachedAccessor);

void BM_SplitStringToInt(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Utils::SplitStringToInt("{3,7,1,2,4,5,6,8,9,10,11,12}", ","));
}
BENCHMARK(BM_SplitStringToInt);

} // namespace

BENCHMARK_MAIN();
