#include "audio/OutputBufferGrowth.h"

#include <gtest/gtest.h>

// At 1000 frames a second a frame is a millisecond: chosen buffer 16, period 4, at most 256, a
// quiet while of 1000.
namespace {
OutputBufferGrowth Growth()
{
    return OutputBufferGrowth(1000, 16, 4, 256, 1000);
}
} // namespace

TEST(OutputBufferGrowth, OnTimeRequestsKeepTheChosenBuffer)
{
    OutputBufferGrowth growth = Growth();
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(growth.requested(4, 16));
        EXPECT_FALSE(growth.requested(11, 16)); // five ms left: late, not within a period of dry
        EXPECT_FALSE(growth.wrote(4));
    }
    EXPECT_EQ(growth.bufferMs(), 16);
}

TEST(OutputBufferGrowth, ARequestThatLeftAPeriodOrLessGrowsTheBufferToHoldThatLatenessAndAPeriod)
{
    OutputBufferGrowth growth = Growth();
    EXPECT_TRUE(growth.requested(12, 16)); // four ms were left
    EXPECT_EQ(growth.bufferMs(), 32);
    EXPECT_TRUE(growth.requested(70, 32)); // ran 70 ms late: 70 + 2 periods needs 128
    EXPECT_EQ(growth.bufferMs(), 128);
    EXPECT_TRUE(growth.ranDry());
    EXPECT_EQ(growth.bufferMs(), 256);
    EXPECT_FALSE(growth.ranDry()); // at the most already
    EXPECT_EQ(growth.bufferMs(), 256);
}

TEST(OutputBufferGrowth, AQuietWhileHalvesTheBufferBackToTheChosenOneUnlessTheChosenOneWouldHaveComeClose)
{
    OutputBufferGrowth growth = Growth();
    EXPECT_TRUE(growth.ranDry());
    EXPECT_TRUE(growth.ranDry());
    EXPECT_EQ(growth.bufferMs(), 64);
    EXPECT_FALSE(growth.wrote(996));
    // 13 ms late: harmless now, but 16 ms would have been within a period of running dry.
    EXPECT_FALSE(growth.requested(13, 64));
    EXPECT_FALSE(growth.wrote(996));
    EXPECT_TRUE(growth.wrote(4));
    EXPECT_EQ(growth.bufferMs(), 32);
    EXPECT_TRUE(growth.wrote(1000));
    EXPECT_EQ(growth.bufferMs(), 16);
    EXPECT_FALSE(growth.wrote(5000));
    EXPECT_EQ(growth.bufferMs(), 16);
}
