#include <cstdio>
#include <string>
#include <vector>

#include "DesktopGame.h"
#include "DesktopOptions.h"
#include "base/ProcessMemory.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    desktop::DesktopOptions options;
    std::string error;
    if (!desktop::DesktopOptions::parse(args, options, error)) {
        std::fprintf(stderr, "doctor: %s\n%s", error.c_str(), desktop::DesktopOptions::usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s", desktop::DesktopOptions::usage());
        return 0;
    }
    // Before anything is allocated: sheets freed at a relaunch or a context loss must not stay resident.
    engine::ProcessMemory::giveBackLargeBlocks();
    desktop::DesktopGame game(options);
    return game.run();
}
