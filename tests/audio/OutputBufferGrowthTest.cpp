#include "audio/OutputBufferGrowth.h"

#include <gtest/gtest.h>

// At 1000 frames a second a frame is a millisecond: chosen buffer 16, at most 256, a quiet while
// of 1000.
namespace {
OutputBufferGrowth Growth()
{
    return OutputBufferGrowth(1000, 16, 256, 1000);
}
} // namespace

TEST(OutputBufferGrowth, ShortWaitsForAProcessorKeepTheChosenBuffer)
{
    OutputBufferGrowth growth = Growth();
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(growth.waited(0));
        EXPECT_FALSE(growth.waited(3)); // under a quarter of 16
        EXPECT_FALSE(growth.wrote(4));
    }
    EXPECT_EQ(growth.bufferMs(), 16);
}

TEST(OutputBufferGrowth, AWaitOfAQuarterOfTheBufferGrowsItToMoreThanFourTimesTheWait)
{
    OutputBufferGrowth growth = Growth();
    EXPECT_TRUE(growth.waited(4));
    EXPECT_EQ(growth.bufferMs(), 32);
    EXPECT_FALSE(growth.waited(7)); // 32 holds it
    EXPECT_TRUE(growth.waited(20)); // 4 x 20 = 80 needs 128
    EXPECT_EQ(growth.bufferMs(), 128);
    EXPECT_TRUE(growth.ranDry());
    EXPECT_EQ(growth.bufferMs(), 256);
    EXPECT_FALSE(growth.ranDry()); // at the most already
    EXPECT_FALSE(growth.waited(500));
    EXPECT_EQ(growth.bufferMs(), 256);
}

TEST(OutputBufferGrowth, AQuietWhileHalvesTheBufferBackToTheChosenOneUnlessAWaitTheHalvedOneWouldNotHold)
{
    OutputBufferGrowth growth = Growth();
    EXPECT_TRUE(growth.ranDry());
    EXPECT_TRUE(growth.ranDry());
    EXPECT_EQ(growth.bufferMs(), 64);
    EXPECT_FALSE(growth.wrote(996));
    // 8 ms: harmless now, but a quarter of 32.
    EXPECT_FALSE(growth.waited(8));
    EXPECT_FALSE(growth.wrote(996));
    EXPECT_TRUE(growth.wrote(4));
    EXPECT_EQ(growth.bufferMs(), 32);
    EXPECT_FALSE(growth.waited(3)); // under a quarter of 16: no reason to stay
    EXPECT_TRUE(growth.wrote(1000));
    EXPECT_EQ(growth.bufferMs(), 16);
    EXPECT_FALSE(growth.wrote(5000));
    EXPECT_EQ(growth.bufferMs(), 16);
}
