#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "base/ProcessMemory.h"

namespace {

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

} // namespace
