#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <sys/mman.h>

#include "base/ProcessMemory.h"

namespace {

// Blocks escape through here, so the compiler cannot drop their allocation and writes.
char* volatile g_escaped = nullptr;

TEST(ProcessMemoryTest, ResidentMemoryRisesWithTouchedPagesAndThePeakKeepsIt)
{
    const size_t before = engine::ProcessMemory::residentBytes();
    ASSERT_GT(before, 0u);

    constexpr size_t kBlock = 64u << 20;
    {
        std::unique_ptr<char[]> block(new char[kBlock]);
        // Pages count once written.
        std::memset(block.get(), 1, kBlock);
        EXPECT_GE(engine::ProcessMemory::residentBytes(), before + kBlock / 2);
        EXPECT_EQ(block[kBlock - 1], 1);
    }
    // The kernel's tallies trail by a few pages, so the peak is held to the block, not to the byte.
    EXPECT_GE(engine::ProcessMemory::peakResidentBytes(), before + kBlock / 2);
}

// In a child of one thread, so nothing else touches pages between the readings.
TEST(ProcessMemoryTest, AResetPeakStartsFromThePresentSizeWhileTheProcessPeakStays)
{
    if (!engine::ProcessMemory::resetPeak()) GTEST_SKIP() << "the system keeps its high-water mark";
    const auto peakRestarts = [] {
        constexpr size_t kBlock = 64u << 20;
        // Pages of its own straight from the system, so no allocator (a sanitizer's quarantine)
        // keeps them once they are given back.
        void* pages = mmap(nullptr, kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) std::_Exit(2);
        auto* block = static_cast<char*>(pages);
        std::memset(block, 1, kBlock);
        g_escaped = block;
        const size_t withBlock = engine::ProcessMemory::residentBytes();
        munmap(pages, kBlock);
        engine::ProcessMemory::resetPeak();
        const bool restarted = engine::ProcessMemory::peakSinceReset() + kBlock / 2 < withBlock;
        const bool kept = engine::ProcessMemory::peakResidentBytes() + kBlock / 8 > withBlock;
        // A second reset must not lose the first stretch's peak either.
        engine::ProcessMemory::resetPeak();
        const bool keptAgain = engine::ProcessMemory::peakResidentBytes() + kBlock / 8 > withBlock;
        std::_Exit(restarted && kept && keptAgain ? 0 : 1);
    };
    EXPECT_EXIT(peakRestarts(), ::testing::ExitedWithCode(0), "");
}

// Measured in a child process of one thread: in a process that runs other tests, a worker or the
// software renderer may allocate between the two readings of the resident size.
TEST(ProcessMemoryTest, ALargeBlockFreedBelowASmallOneGoesBackToTheSystem)
{
    if (!engine::ProcessMemory::giveBackLargeBlocks())
        GTEST_SKIP() << "the allocator has no threshold to set";
    const auto freedBlockLeaves = [] {
        engine::ProcessMemory::giveBackLargeBlocks();
        constexpr size_t kBlock = 16u << 20;
        const auto touched = [] {
            auto* block = static_cast<char*>(std::malloc(kBlock));
            std::memset(block, 1, kBlock);
            g_escaped = block;
            return block;
        };
        // One picture-sized block freed first, as the previous sheet would be.
        std::free(touched());
        char* block = touched();
        // Small and allocated after the block, so a block served from the heap could not be trimmed.
        void* pin = std::malloc(64);
        const size_t withBlock = engine::ProcessMemory::residentBytes();
        std::free(block);
        const size_t freed = engine::ProcessMemory::residentBytes();
        std::free(pin);
        std::_Exit(freed + kBlock / 2 < withBlock ? 0 : 1);
    };
    EXPECT_EXIT(freedBlockLeaves(), ::testing::ExitedWithCode(0), "");
}

} // namespace
