#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "base/ChunkPool.h"

using namespace engine;

// Objects come in the order asked for, side by side within a chunk, and stay where they are as the
// pool grows; a given-back object is the next one handed out.
TEST(ChunkPool, HandsOutInOrderKeepsAddressesAndReusesGivenBackFirst)
{
    ChunkPool<int, 4> pool;
    std::vector<int*> taken;
    for (int i = 0; i < 10; ++i) {
        taken.push_back(pool.acquire());
        *taken.back() = i;
    }
    for (size_t i = 1; i < taken.size(); ++i) {
        if (i % 4 != 0) {
            EXPECT_EQ(taken[i], taken[i - 1] + 1) << i;
        }
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(*taken[static_cast<size_t>(i)], i);
    EXPECT_EQ(std::set<int*>(taken.begin(), taken.end()).size(), taken.size());

    pool.release(taken[2]);
    pool.release(taken[7]);
    EXPECT_EQ(pool.acquire(), taken[7]);
    EXPECT_EQ(pool.acquire(), taken[2]);
    int* fresh = pool.acquire();
    EXPECT_EQ(std::set<int*>(taken.begin(), taken.end()).count(fresh), 0u);
}
