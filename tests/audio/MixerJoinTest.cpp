#include "audio/Channel.h"
#include "audio/LiveChannels.h"
#include "audio/Mixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
constexpr int kRate = 48000;
constexpr int kBlock = 64;

// A stream whose samples are given by its frame number, `frames` of them ready in its ring.
std::shared_ptr<Channel> Stream(float (*sample)(int), int frames)
{
    auto channel = std::make_shared<Channel>(1, nullptr, 0);
    channel->ring.allocate(frames / kBlock + 2, kBlock, 2);
    channel->scratch.assign(static_cast<std::size_t>(Mixer::kChunkFrames * 2), 0.0f);
    channel->meter.configure(kRate);
    for (int start = 0; start < frames; start += kBlock) {
        PcmBlock* block = channel->ring.writeSlot();
        block->frames = std::min(kBlock, frames - start);
        block->sourceStartFrame = start;
        for (int i = 0; i < block->frames; ++i) {
            block->samples[2 * i] = block->samples[2 * i + 1] = sample(start + i);
        }
        channel->ring.commitWrite();
    }
    channel->state.store(Channel::Playing);
    return channel;
}

float Bed(int)
{
    return 0.25f;
}

float Ramp(int frame)
{
    return 0.001f * static_cast<float>(frame);
}

std::vector<float> Render(Mixer& mixer, int frames)
{
    std::vector<float> out(static_cast<std::size_t>(frames * 2));
    mixer.render(out.data(), frames, 0);
    return out;
}
} // namespace

// The device has sent a stretch of the bed and not played it yet when a second sound starts: the
// sound is mixed into that stretch from its start and goes on in the next render where it left off.
TEST(MixerJoin, AStreamStartedSinceIsMixedIntoTheSentStretchAndGoesOnWithoutAJump)
{
    LiveChannels live;
    Mixer mixer(live, kRate, 2);
    auto bed = Stream(&Bed, 1024);
    ASSERT_TRUE(live.add(bed));
    Render(mixer, 128);
    std::vector<float> sent = Render(mixer, 256);
    auto sound = Stream(&Ramp, 512);
    ASSERT_TRUE(live.add(sound));
    ASSERT_TRUE(mixer.join(sent.data(), 256, 0));
    for (int i = 0; i < 256; ++i) {
        EXPECT_FLOAT_EQ(sent[static_cast<std::size_t>(2 * i)], 0.25f + 0.001f * static_cast<float>(i)) << i;
    }
    const std::vector<float> next = Render(mixer, 128);
    for (int i = 0; i < 128; ++i) {
        EXPECT_FLOAT_EQ(next[static_cast<std::size_t>(2 * i + 1)],
                        0.25f + 0.001f * static_cast<float>(256 + i))
            << i;
    }
    // Both are in the stretch sent last: nothing is added twice.
    std::vector<float> again = next;
    EXPECT_FALSE(mixer.join(again.data(), 128, 0));
    EXPECT_EQ(again, next);
}

// With less read ahead than the stretch the sound starts later inside it, never breaking off.
TEST(MixerJoin, AStreamWithLessReadAheadStartsLaterInsideTheStretch)
{
    LiveChannels live;
    Mixer mixer(live, kRate, 2);
    std::vector<float> sent = Render(mixer, 256);
    auto sound = Stream(&Ramp, 100);
    ASSERT_TRUE(live.add(sound));
    ASSERT_TRUE(mixer.join(sent.data(), 256, 0));
    for (int i = 0; i < 156; ++i) {
        EXPECT_EQ(sent[static_cast<std::size_t>(2 * i)], 0.0f) << i;
    }
    for (int i = 156; i < 256; ++i) {
        EXPECT_FLOAT_EQ(sent[static_cast<std::size_t>(2 * i)], 0.001f * static_cast<float>(i - 156)) << i;
    }
}
