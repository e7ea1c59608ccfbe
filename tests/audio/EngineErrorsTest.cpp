/*
 * Checks that the engine's entry points refuse misuse and say why through BASS_ErrorGetCode, which
 * each test reads right after the call under test. The first two tests drive the global engine
 * directly and call BASS_Free first so they start uninitialised. The rest run under the
 * ManualEngine fixture and advance playback with Render. Bad files are written under the process's
 * temporary path and removed at the end.
 */
#include "EngineTestSupport.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace EngineTest;

TEST(EngineErrors, CallsBeforeInitialisationFailWithInit)
{
    // The first free clears any engine left by an earlier test, so the second one must fail with
    // Init.
    BASS_Free();
    EXPECT_FALSE(BASS_Free());
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::Init);
    EXPECT_EQ(BASS_StreamCreateFile(false, "/tmp/x.wav", 0, 0, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::Init);
    EXPECT_FALSE(BASS_Start());
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::Init);
    EXPECT_FALSE(BASS_SetVolume(50));
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::Init);
    // The buffer length may be set at any time.
    EXPECT_EQ(BASS_SetConfig(BASS_CONFIG_BUFFER, 300), 300u);
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::Ok);
    // Option 7 is refused as an unknown type, with all bits set in the return.
    EXPECT_EQ(BASS_SetConfig(7, 300), 0xFFFFFFFFu);
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::IllegalType);
    // Only the high half of the version is compared, so the low half may change freely.
    EXPECT_EQ(BASS_GetVersion() >> 16, 0x0203u);
}

TEST(EngineErrors, InitialisationRefusesBadDevicesRatesAndASecondInit)
{
    BASS_Free();
    // Each refused init leaves the engine uninitialised, which is why the valid init after them
    // can still succeed.
    EXPECT_FALSE(BASS_Init(99, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::Device);
    EXPECT_FALSE(BASS_Init(0, 1000, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::Frequency);
    ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    EXPECT_FALSE(BASS_Init(0, 44100, 0, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::Already);
    EXPECT_TRUE(BASS_Free());
}

class EngineHandleErrors : public ManualEngine {};

TEST_F(EngineHandleErrors, FreedHandlesFailSafelyAndAreNeverReused)
{
    const BassHandle h = EngineStreamCreate(Constant(2, 1000, 0.1), 0);
    ASSERT_TRUE(BASS_ChannelPlay(h, false));
    // Rendering lets the stream really play, so freeing a playing stream is what gets checked.
    Render(100);
    ASSERT_TRUE(BASS_StreamFree(h));
    EXPECT_FALSE(BASS_ChannelPlay(h, false));
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::Handle);
    // Every query on the stale handle returns its failure value: -1 for position and length, a
    // negative time, 0 for state and level.
    EXPECT_EQ(BASS_ChannelGetPosition(h), -1);
    EXPECT_EQ(BASS_ChannelGetLength(h), -1);
    EXPECT_LT(BASS_ChannelBytes2Seconds(h, 100), 0.0);
    EXPECT_EQ(BASS_ChannelIsActive(h), 0u);
    EXPECT_EQ(BASS_ChannelGetLevel(h), 0u);
    EXPECT_FALSE(BASS_ChannelSlideAttributes(h, -1, 0, -101, 100));
    EXPECT_FALSE(BASS_StreamFree(h));
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::Handle);
    const BassHandle next = EngineStreamCreate(Constant(2, 1000, 0.1), 0);
    // Handles keep rising, even across a free and a new manual init, so a stale handle never names
    // a later stream.
    EXPECT_GT(next, h);
    BASS_Free();
    ASSERT_TRUE(EngineInitManual(kRate, 0));
    EXPECT_GT(EngineStreamCreate(Constant(2, 1000, 0.1), 0), next);
}

TEST_F(EngineHandleErrors, TransportAndAttributeMisuseGiveTheirCodes)
{
    const BassHandle h = EngineStreamCreate(Constant(2, 1000, 0.1), 0);
    // Pausing needs a playing stream, and a second pause reports Already.
    EXPECT_FALSE(BASS_ChannelPause(h));
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::NotPlaying);
    ASSERT_TRUE(BASS_ChannelPlay(h, false));
    ASSERT_TRUE(BASS_ChannelPause(h));
    EXPECT_FALSE(BASS_ChannelPause(h));
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::Already);
    // A volume of 101 is one past the range that BASS_SetVolume also enforces below.
    EXPECT_FALSE(BASS_ChannelSetAttributes(h, -1, 101, -101));
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::IllegalParam);
    EXPECT_FALSE(BASS_ChannelSetAttributes(h, 5, -1, -101));
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::Frequency);
    EXPECT_FALSE(BASS_SetVolume(101));
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::IllegalParam);
    EXPECT_FALSE(BASS_ChannelSetPosition(h, -4));
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::Position);
    EXPECT_EQ(BASS_ChannelGetData(h, nullptr, 100), -1); // not a decoding stream
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::NotAvailable);
    EXPECT_EQ(BASS_FX_TempoCreate(h, BASS_FX_FREESOURCE), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::Decode);
    EXPECT_FALSE(BASS_FX_TempoSet(h, 10.0f, 0.0f, -100.0f)); // only tempo streams
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::Handle);
    // While the output is stopped, play fails with Start; the final Ok shows that a success resets
    // the last code.
    ASSERT_TRUE(BASS_Stop());
    EXPECT_FALSE(BASS_ChannelPlay(h, false));
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::Start);
    ASSERT_TRUE(BASS_Start());
    EXPECT_TRUE(BASS_ChannelPlay(h, false));
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::Ok);
}

TEST_F(EngineHandleErrors, TooManyLiveStreamsOrEffectsAreRefused)
{
    std::vector<BassHandle> handles;
    bool refused = false;
    // Creation is never refused here, only play, so the loop stops at the first refused play and
    // must reach the cap within 40 streams.
    for (int i = 0; i < 40 && !refused; ++i) {
        const BassHandle h = EngineStreamCreate(Constant(2, 1000, 0.01), 0);
        refused = !BASS_ChannelPlay(h, false);
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::NoChannel);

    const BassHandle h = EngineStreamCreate(Constant(2, 1000, 0.01), 0);
    // Starting at 1 lets the loop run; effects pile onto one stream until one is refused.
    BassFxHandle last = 1;
    for (int i = 0; i < 40 && last != 0; ++i) {
        last = BASS_ChannelSetFX(h, BassFxParamEq, 1);
    }
    EXPECT_EQ(last, 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::NoEffects);
}

TEST_F(EngineHandleErrors, BadFilesGiveFileCodesNeverAStream)
{
    EXPECT_EQ(BASS_StreamCreateFile(false, "/nonexistent/nothing.wav", 0, 0, 0), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::FileOpen);
    const std::string text = ProcessTempPath("engine_not_sound.mp3");
    {
        std::ofstream out(text);
        out << "This is a text file that only looks like an MP3 by its name.\n";
    }
    // The text file is opened as a decoding stream, so the refusal comes from format detection
    // alone.
    EXPECT_EQ(BASS_StreamCreateFile(false, text.c_str(), 0, 0, BASS_STREAM_DECODE), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BassError::FileFormat);
    const std::string empty = ProcessTempPath("engine_empty.wma");
    {
        std::ofstream out(empty);
    }
    EXPECT_EQ(BASS_WMA_StreamCreateFile(false, empty.c_str(), 0, 0, 0), 0u);
    // An empty file only has to fail with some error, not a particular one.
    EXPECT_NE(BASS_ErrorGetCode(), BassError::Ok);
    std::remove(text.c_str());
    std::remove(empty.c_str());
}
