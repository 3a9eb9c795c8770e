// Cost of building screens from layout files: the largest layout of the demo pack (read, parsed and
// built with its pictures from the pack's sheets), the same from memory, a clone of it, and a generated
// layout of many rows for scale.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "core/FileUtils.h"
#include "render/SpriteFrameCache.h"
#include "ui/LayoutReader.h"
#include "ui/Widget.h"

namespace {

// Ends in a slash so that folder names can be appended directly.
const std::string kPack = std::string(DEMO_ASSETS_DIR) + "/";

// Gives 0 for a file that cannot be examined, and largestLayout then never picks it.
size_t fileSize(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
}

// The biggest .json layout under the pack's UI/ and Minigames/ folders, as a pack-relative name.
std::string largestLayout()
{
    // Stays empty when neither folder can be opened or no layout with content is found;
    // skipWithoutPack tests for that.
    std::string best;
    size_t bestSize = 0;
    for (const char* folder : {"UI/", "Minigames/"}) {
        DIR* dir = ::opendir((kPack + folder).c_str());
        if (!dir) continue;
        while (dirent* entry = ::readdir(dir)) {
            // Copied at once, because the entry's storage may be reused by the next readdir.
            const std::string name = entry->d_name;
            // The length test must come first: for a shorter name size() - 5 would wrap round and
            // compare would throw.
            if (name.size() < 5 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
            const size_t size = fileSize(kPack + folder + name);
            // Strictly greater, so an empty file is never chosen and the first one found wins a
            // tie.
            if (size > bestSize) {
                bestSize = size;
                best = folder + name;
            }
        }
        ::closedir(dir);
    }
    return best;
}

// Search paths as the game sets them, and the sheets the logo screen preloads (Config/gather.json).
bool preparePack()
{
    // Set only after the whole list has been handled, so a failed attempt is tried again by the
    // next benchmark while a successful one loads the sheets just once.
    static bool ready = false;
    if (ready) return true;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({kPack, kPack + "UI/", kPack + "Config/", kPack + "Picture/"});
    const std::string gather = files->getStringFromFile("Config/gather.json");
    rapidjson::Document doc;
    doc.Parse(gather.c_str());
    // An empty text is also a parse error for rapidjson, so it ends here as well.
    if (doc.HasParseError() || !doc.IsArray()) return false;
    for (const auto& entry : doc.GetArray()) {
        // FindMember requires each entry to be an object; an object without a "File" string is
        // passed over.
        auto file = entry.FindMember("File");
        if (file != entry.MemberEnd() && file->value.IsString())
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(file->value.GetString());
    }
    ready = true;
    return true;
}

// Counts the widget itself plus its widget descendants. A child that is a plain node is skipped
// together with everything below it.
int countWidgets(const engine::Widget* w)
{
    int n = 1;
    for (const engine::Node* child : w->getChildren())
        if (const auto* c = dynamic_cast<const engine::Widget*>(child)) n += countWidgets(c);
    return n;
}

// Returns true when the caller must return at once, with the error already set on the state;
// otherwise layout holds the name to load. The layout is looked for first, so no sheets are loaded
// when there is none.
bool skipWithoutPack(benchmark::State& state, std::string& layout)
{
    layout = largestLayout();
    if (layout.empty() || !preparePack()) {
        state.SkipWithError("no demo pack under build/assets (run the asset generator first)");
        return true;
    }
    return false;
}

void BM_LoadLargestDemoLayout(benchmark::State& state)
{
    std::string layout;
    if (skipWithoutPack(state, layout)) return;
    int widgets = 0;
    for (auto _ : state) {
        engine::Widget* root = engine::LayoutReader::createWidgetFromFile(layout);
        if (!root) {
            state.SkipWithError(("cannot load " + layout).c_str());
            // After SkipWithError the loop has to be left by hand, as the library does not stop
            // the body itself.
            break;
        }
        // The tree is not retained here, so it must be counted before the pool is cleared. The
        // walk is inside the timed part.
        widgets = countWidgets(root);
        engine::AutoreleasePool::getInstance().clear();
    }
    state.SetLabel(layout + ", " + std::to_string(fileSize(kPack + layout)) + " bytes, " +
                   std::to_string(widgets) + " widgets");
}
BENCHMARK(BM_LoadLargestDemoLayout)->Unit(benchmark::kMicrosecond);

void BM_BuildLargestDemoLayoutFromMemory(benchmark::State& state)
{
    std::string layout;
    if (skipWithoutPack(state, layout)) return;
    // Read once before the loop, so the file access that BM_LoadLargestDemoLayout includes is left
    // out here.
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(layout);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::LayoutReader::createWidgetFromString(text, layout));
        engine::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_BuildLargestDemoLayoutFromMemory)->Unit(benchmark::kMicrosecond);

void BM_CloneLargestDemoLayout(benchmark::State& state)
{
    std::string layout;
    if (skipWithoutPack(state, layout)) return;
    engine::Widget* root = engine::LayoutReader::createWidgetFromFile(layout);
    if (!root) {
        state.SkipWithError(("cannot load " + layout).c_str());
        return;
    }
    // Clearing the pool in the loop would otherwise drop the pool's hold on the source tree after
    // the first clone; the release after the loop balances this.
    root->retain();
    for (auto _ : state) {
        benchmark::DoNotOptimize(root->clone());
        // Clearing in every iteration keeps the clones from piling up, and puts the cost of
        // destroying them into the figure.
        engine::AutoreleasePool::getInstance().clear();
    }
    root->release();
}
BENCHMARK(BM_CloneLargestDemoLayout)->Unit(benchmark::kMicrosecond);

// A list of `rows` rows, each a panel with a button, three images and a text: 6 widgets a row. File
// pictures that do not exist would log; these widgets carry none, so the cost is the tree itself.
std::string generatedLayout(int rows)
{
    // Collects the rows separated by commas; with no rows it stays empty and the list is still
    // valid JSON with no children.
    std::string items;
    for (int r = 0; r < rows; ++r) {
        if (r) items += ",";
        // Only the panel's name and the label's text carry the row number; the button, images and
        // text have the same names in every row.
        items += "{\"type\":\"Layout\",\"name\":\"Panel_Row" + std::to_string(r) +
                 "\",\"size\":[600,120],\"backgroundColor\":[200,220,240],\"children\":["
                 "{\"type\":\"Button\",\"name\":\"Button_go\",\"position\":[540,60],\"size\":[100,80],"
                 "\"title\":\"Go\",\"titleFontSize\":20},"
                 "{\"type\":\"ImageView\",\"name\":\"Item_1\",\"position\":[60,60],\"size\":[80,80]},"
                 "{\"type\":\"ImageView\",\"name\":\"Item_2\",\"position\":[160,60],\"size\":[80,80]},"
                 "{\"type\":\"ImageView\",\"name\":\"Item_3\",\"position\":[260,60],\"size\":[80,80]},"
                 "{\"type\":\"Text\",\"name\":\"Label_name\",\"position\":[400,60],\"text\":\"Row " +
                 std::to_string(r) + "\",\"fontSize\":24}]}";
    }
    return "{\"version\":1,\"root\":{\"type\":\"ListView\",\"name\":\"ListView_Items\",\"size\":[640,960],"
           "\"itemMargin\":8,\"children\":[" +
           items + "]}}";
}

// Needs no demo pack, so unlike the benchmarks above it does not go through skipWithoutPack.
void BM_BuildGeneratedList(benchmark::State& state)
{
    const std::string text = generatedLayout(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::LayoutReader::createWidgetFromString(text, "generated.json"));
        engine::AutoreleasePool::getInstance().clear();
    }
    // Six widgets a row plus the ListView at the root: 10 rows make 61 and 100 rows make 601.
    state.SetLabel(std::to_string(text.size()) + " bytes, " + std::to_string(state.range(0) * 6 + 1) +
                   " widgets");
}
BENCHMARK(BM_BuildGeneratedList)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
