// assetcheck: checks an asset pack against what the game looks up.
//   assetcheck PACK [--manifest tools/manifest/manifest.json]   every problem on its own line; exit 1 if any
//   assetcheck --file FILE                                       one line: a summary or the precise error
#include "AssetManifest.h"
#include "FileInspector.h"
#include "PackChecker.h"

#include "base/Log.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    std::string pack;
    std::string file;
    std::string manifestPath = "tools/manifest/manifest.json";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--file") && i + 1 < argc)
            file = argv[++i];
        else if (!std::strcmp(argv[i], "--manifest") && i + 1 < argc)
            manifestPath = argv[++i];
        else if (argv[i][0] != '-' && pack.empty())
            pack = argv[i];
        else {
            std::fprintf(stderr, "usage: assetcheck PACK [--manifest FILE] | assetcheck --file FILE\n");
            return 2;
        }
    }
    if (!file.empty()) {
        std::string line;
        bool ok = FileInspector::inspect(file, line);
        std::printf("%s\n", line.c_str());
        return ok ? 0 : 1;
    }
    if (pack.empty()) {
        std::fprintf(stderr, "usage: assetcheck PACK [--manifest FILE] | assetcheck --file FILE\n");
        return 2;
    }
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
