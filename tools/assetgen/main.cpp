// assetgen: generates the demo asset pack.
//   assetgen --out DIR [--manifest tools/manifest/manifest.json] [--threads N]
#include "ArmatureWriter.h"
#include "AssetManifest.h"
#include "ConfigWriter.h"
#include "EffectsWriter.h"
#include "LayoutWriter.h"
#include "PackWriter.h"
#include "PictureBook.h"
#include "SoundBook.h"

#include <getopt.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {
// What the generator wrote must cover every path and frame the manifest lists.
void checkAgainstManifest(PackWriter& pack, const AssetManifest& manifest, const PictureBook& book)
{
    // These members are arrays of paths, while the ones read with keys below are objects whose
    // keys are the paths. A member that is absent or of the wrong type reads as an empty list and
    // so reports nothing. The checks do not stop at the first miss; each one is recorded in the
    // pack.
    for (const char* member : {"files", "particles", "shaders", "sounds"})
        for (const std::string& path : manifest.strings(member))
            if (!pack.has(path))
                pack.fail("the manifest lists " + path + " (" + member + "), which was not generated");
    for (const std::string& path : manifest.keys("configs"))
        if (!pack.has(path))
            pack.fail("the manifest lists the configuration file " + path + ", which was not generated");
    // Only the layout's path is compared here; the widget list in layout.second is not looked at.
    for (const auto& layout : manifest.layouts())
        if (!pack.has(layout.first))
            pack.fail("the manifest lists the layout " + layout.first + ", which was not generated");
    for (const std::string& path : manifest.keys("armatureFiles"))
        if (!pack.has(path))
            pack.fail("the manifest lists the armature file " + path + ", which was not generated");
    for (const std::string& path : manifest.keys("skeletons"))
        if (!pack.has(path))
            pack.fail("the manifest lists the skeleton " + path + ", which was not generated");
    // A frame is a name inside a sheet and not a file of its own, so the book is asked instead of
    // the pack.
    for (const std::string& frame : manifest.strings("frames"))
        if (!book.hasFrame(frame))
            pack.fail("the manifest lists the sprite frame " + frame + ", which no sheet holds");
    for (const std::string& sheet : manifest.keys("sheets"))
        if (!pack.has(sheet))
            pack.fail("the manifest lists the sheet " + sheet + ", which was not generated");
}

// The thread count: a whole number from 1 to kMaxThreads, nothing else.
constexpr long kMaxThreads = 64;

bool parseThreads(const char* text, unsigned& threads)
{
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    // end == text means no digits were read, as with an empty value, and a character left at end
    // rejects input such as "4x". The range is checked while n is still a long, before the cast
    // could wrap a negative number. On failure threads keeps its old value.
    if (end == text || *end != '\0' || errno == ERANGE || n < 1 || n > kMaxThreads) return false;
    threads = static_cast<unsigned>(n);
    return true;
}

int usageError(const std::string& reason)
{
    std::fprintf(stderr, "assetgen: %s\nusage: assetgen --out DIR [--manifest FILE] [--threads N]\n",
                 reason.c_str());
    // Exit code 2 means a bad command line; 1 is used for an unreadable manifest or errors during
    // generation.
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string out;
    std::string manifestPath = "tools/manifest/manifest.json";
    // hardware_concurrency may return 0 when the count is unknown, which the outer max turns into
    // 1. A 16-core machine gets 8 by default; the option may ask for more, up to kMaxThreads.
    unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    static const option kOptions[] = {{"out", required_argument, nullptr, 'o'},
                                      {"manifest", required_argument, nullptr, 'm'},
                                      {"threads", required_argument, nullptr, 't'},
                                      {nullptr, 0, nullptr, 0}};
    opterr = 0; // the reasons below name the option as it was written
    // The leading colon makes getopt_long return ':' for a missing value instead of '?', so the
    // two cases get separate messages. No short options are listed, so the letters in the table
    // serve only as return codes.
    for (int code; (code = getopt_long(argc, argv, ":", kOptions, nullptr)) != -1;) {
        switch (code) {
        case 'o':
            out = optarg;
            break;
        case 'm':
            manifestPath = optarg;
            break;
        case 't':
            if (!parseThreads(optarg, threads))
                return usageError("--threads wants a whole number from 1 to " + std::to_string(kMaxThreads) +
                                  ", got \"" + optarg + "\"");
            break;
        case ':':
            // An option lacking its value is the last argument read, so it sits just before
            // optind.
            return usageError(std::string(argv[optind - 1]) + " needs a value");
        default:
            return usageError("unknown option \"" + std::string(argv[optind - 1]) + "\"");
        }
    }
    if (optind < argc) return usageError("unexpected argument \"" + std::string(argv[optind]) + "\"");
    // Catches both a missing option and an empty value given to it.
    if (out.empty()) {
        std::fprintf(stderr, "assetgen: --out DIR is required\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();

    AssetManifest manifest;
    std::string error;
    // Loading comes before any generation, so a bad manifest ends the run before the writers
    // start.
    if (!manifest.load(manifestPath, error)) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }

    PackWriter pack(out);
    PictureBook book;
    EffectsWriter::addPictures(book);
    // Sounds are encoded while the pictures are drawn; both spread over their own threads.
    std::thread sounds(
        [&] { SoundBook::write(pack, manifest.strings("sounds"), std::max(1u, threads / 2)); });
    // The sound thread is already running and uses pack too, so both threads call into it at the
    // same time. With threads at 8, four sound workers run beside the picture work; with 1, sounds
    // still get one worker.
    book.write(pack, threads);
    ConfigWriter::write(pack, book.preloadSheets());
    LayoutWriter(book).writeAll(pack);
    ArmatureWriter armatures;
    armatures.write(pack);
    armatures.verifyAnimationTable(pack);
    EffectsWriter::write(pack);
    // Must come before the check and before the errors are read: until the join, sounds may still
    // be missing from the pack or failing. The thread also refers to manifest and pack, which have
    // to outlive it.
    sounds.join();
    checkAgainstManifest(pack, manifest, book);

    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<std::string> errors = pack.errors();
    for (const std::string& e : errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
    std::printf("assetgen: %zu files in %s (%.2f s)%s\n", pack.written().size(), out.c_str(), seconds,
                errors.empty() ? "" : ", with errors");
    // A single recorded error makes the run fail, even though the summary line is still printed.
    return errors.empty() ? 0 : 1;
}
