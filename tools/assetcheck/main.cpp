// assetcheck: checks an asset pack against what the game looks up.
//   assetcheck PACK [--manifest tools/manifest/manifest.json]   every problem on its own line; exit 1 if any
//   assetcheck --file FILE                                       one line: a summary or the precise error
#include "AssetManifest.h"
#include "FileInspector.h"
#include "PackChecker.h"

#include "base/Log.h"

#include <getopt.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr const char* kUsage = "usage: assetcheck PACK [--manifest FILE] | assetcheck --file FILE\n";

int usageError(const std::string& reason)
{
    std::fprintf(stderr, "assetcheck: %s\n%s", reason.c_str(), kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string pack;
    std::string file;
    std::string manifestPath = "tools/manifest/manifest.json";
    static const option kOptions[] = {{"file", required_argument, nullptr, 'f'},
                                      {"manifest", required_argument, nullptr, 'm'},
                                      {nullptr, 0, nullptr, 0}};
    opterr = 0; // the reasons below name the option as it was written
    for (int code; (code = getopt_long(argc, argv, ":", kOptions, nullptr)) != -1;) {
        switch (code) {
        case 'f':
            file = optarg;
            break;
        case 'm':
            manifestPath = optarg;
            break;
        case ':':
            return usageError(std::string(argv[optind - 1]) + " needs a value");
        default:
            return usageError("unknown option \"" + std::string(argv[optind - 1]) + "\"");
        }
    }
    // The pack is the one argument that is not an option (it may come before or after them).
    if (optind < argc) pack = argv[optind++];
    if (optind < argc) return usageError("unexpected argument \"" + std::string(argv[optind]) + "\"");
    if (!file.empty()) {
        std::string line;
        bool ok = FileInspector::inspect(file, line);
        std::printf("%s\n", line.c_str());
        return ok ? 0 : 1;
    }
    if (pack.empty()) return usageError("a PACK or --file FILE is needed");
    AssetManifest manifest;
    std::string error;
    if (!manifest.load(manifestPath, error)) {
        std::fprintf(stderr, "assetcheck: %s\n", error.c_str());
        return 2;
    }
    PackChecker checker(pack, manifest);
    bool ok = checker.run();
    for (const std::string& p : checker.problems()) std::printf("missing or wrong: %s\n", p.c_str());
    std::printf("assetcheck: %zu checks, %zu problem(s) in %s\n", checker.checkedCount(),
                checker.problems().size(), pack.c_str());
    return ok ? 0 : 1;
}
