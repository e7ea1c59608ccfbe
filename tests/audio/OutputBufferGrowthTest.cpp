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

TEST(OutputBufferGrowth, OnTimeAnswersKeepTheChosenBuffer)
{
    OutputBufferGrowth growth = Growth();
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(growth.answered(4));
        EXPECT_FALSE(growth.answered(7)); // late, not within half the buffer
        EXPECT_FALSE(growth.wrote(4));
    }
    EXPECT_EQ(growth.bufferMs(), 16);
}

// A wait of half the buffer leaves room still, but tells of a machine that starves the thread: the
// buffer grows to twice the wait before the first silence.
TEST(OutputBufferGrowth, AnAnswerWithinHalfTheBufferGrowsItToTwiceTheWait)
{
    OutputBufferGrowth growth = Growth();
    EXPECT_TRUE(growth.answered(8));
    EXPECT_EQ(growth.bufferMs(), 32);
    EXPECT_FALSE(growth.answered(15));
    EXPECT_TRUE(growth.answered(40)); // twice 40 needs 128
    EXPECT_EQ(growth.bufferMs(), 128);
    EXPECT_TRUE(growth.ranDry());
    EXPECT_EQ(growth.bufferMs(), 256);
    EXPECT_FALSE(growth.ranDry()); // at the most already
    EXPECT_FALSE(growth.answered(300));
    EXPECT_EQ(growth.bufferMs(), 256);
}

TEST(OutputBufferGrowth, AQuietWhileWithoutAWaitOfHalfTheHalvedBufferHalvesItBackToTheChosenOne)
{
    OutputBufferGrowth growth = Growth();
    EXPECT_TRUE(growth.ranDry());
    EXPECT_TRUE(growth.ranDry());
    EXPECT_EQ(growth.bufferMs(), 64);
    EXPECT_FALSE(growth.wrote(996));
    EXPECT_FALSE(growth.answered(16)); // harmless now, but half of 32
    EXPECT_FALSE(growth.wrote(996));
    EXPECT_FALSE(growth.answered(15)); // 32 would have held it with more than half to spare
    EXPECT_TRUE(growth.wrote(4));
    EXPECT_EQ(growth.bufferMs(), 32);
    EXPECT_TRUE(growth.wrote(1000));
    EXPECT_EQ(growth.bufferMs(), 16);
    EXPECT_FALSE(growth.wrote(5000));
    EXPECT_EQ(growth.bufferMs(), 16);
}
