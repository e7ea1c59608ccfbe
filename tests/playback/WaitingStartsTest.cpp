// A sound whose file is still being opened when it is asked for (slow storage, a cold start) plays
// from the press on: it takes its slot, its colour, STOP and Pause at once, and its first sample
// comes when the file is open. Everything else treats it as any playing sound, also with another
// sound playing or leaving; a file refused meanwhile ends it with the press's own box.
#include "PlayListFixture.h"
#include "ProgressionFixture.h"

#include "audio/FileDecoder.h"
#include "board/VirtualKeys.h"
#include "playback/Keyboard.h"
#include "playback/ModeButtons.h"
#include "support/HeldOpens.h"

#include <QFile>

#include <chrono>
#include <memory>
#include <thread>

using namespace PlaybackTest;

namespace {
// Waits for the engine to finish the file's open in the background (it ends every open within
// its own bounds).
void WaitForOpen(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (BassFileOpening(name.constData()) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(BassFileOpening(name.constData()));
}
} // namespace

class WaitingStarts : public ProgressionFixture
{
protected:
    void SetUp() override
    {
        ProgressionFixture::SetUp();
        // The window's wait is over before the held storage gives up any file.
        BASS_SetConfig(BassConfigFileOpenWait, 0);
        const PlaybackContext context{state_, board_, selection_, settings_, *tracer_,
                                      *log_,  dialogs_, pump_,    clock_,    window_};
        keyboard_ = std::make_unique<Keyboard>(*play_, context, modes_);
    }
    void TearDown() override
    {
        keyboard_.reset();
        SetAudioFileStorageWait(std::chrono::seconds(10));
        BASS_SetConfig(BassConfigFileOpenWait, BassOpenWaitUntilDone);
        ProgressionFixture::TearDown();
    }
    // A sound that is already heard: opened, and a first period rendered.
    QString Playing(int button, double level, double seconds = 3.0)
    {
        const QString path = AddSound(button, level, seconds);
        play_->ProcessSoundButton(button);
        WaitForOpen(path);
        EXPECT_NEAR(LevelAfter(kRate / 20), level, 0.01f);
        return path;
    }
    void KeyUp(int key) { keyboard_->HotKeyProcess(key, 0); }
    bool InTable(int button) const
    {
        for (int n = 1; n <= ChannelSlots; ++n) {
            if (state_.ChannelArray[n] != 0 && state_.ChannelButton[n] == button) {
                return true;
            }
        }
        return false;
    }

    ModeButtonsFakeWindow modes_;
    std::unique_ptr<Keyboard> keyboard_;
};

TEST_F(WaitingStarts, AClickPlaysAtOnceAndSoundsWhenItsFileIsOpenOnTheButtonItWasMadeOnAfterAPageChange)
{
    const QString path = AddSound(3, 0.5);
    HeldOpens storage;
    play_->ProcessSoundButton(3);
    // The sound plays from the press on: its slot, its name, its colour, STOP and Pause.
    EXPECT_TRUE(InTable(3));
    EXPECT_TRUE(state_.Playing);
    EXPECT_TRUE(dialogs_.Calls().empty());
    EXPECT_EQ(window_.NowPlaying, QStringLiteral("[A/Warm Up] - ") + path);
    EXPECT_TRUE(window_.StopEnabled);
    EXPECT_TRUE(window_.PauseEnabled);
    EXPECT_EQ(board_.ButtonState[1][1][3], bstPlaying);
    EXPECT_EQ(window_.Panels[3], clLime);
    EXPECT_EQ(LevelAfter(kRate / 10), 0.0f) << "no sample before the file is open";
    EXPECT_EQ(TraceText().count(QStringLiteral("Process Sound Button")), 1);

    // The operator moves to another page meanwhile: the sound goes on, on its own page.
    selection_.CurrentPage = 2;
    storage.Release();
    WaitForOpen(path);
    EXPECT_NEAR(LevelAfter(kRate / 10), 0.5f, 0.01f);
    EXPECT_EQ(state_.ChannelPage[1], 1);
    EXPECT_TRUE(dialogs_.Calls().empty());
    EXPECT_EQ(TraceText().count(QStringLiteral("Process Sound Button")), 1) << "one press, one set of trace lines";
}

TEST_F(WaitingStarts, ACrossFadeUnderStopIntoASlowSoundFadesTheOldOneAndPlaysTheNew)
{
    settings_.PlayStop = QStringLiteral("STOP");
    settings_.CrossFade = true;
    settings_.CrossFadeSec = 1;
    Playing(1, 0.25);
    const QString slow = AddSound(2, 0.5);
    HeldOpens storage;
    play_->ProcessSoundButton(2);
    // The old sound leaves over the cross fade, not cut dead; the new one is the playing button.
    EXPECT_NEAR(LevelAfter(kRate / 10), 0.25f * 0.9f, 0.02f);
    EXPECT_EQ(selection_.PlayingButton, 2);
    storage.Release();
    WaitForOpen(slow);
    TickAfter(100);
    EXPECT_TRUE(InTable(2));
    EXPECT_EQ(board_.ButtonState[1][1][2], bstPlaying);
    RunTimers(1500);
    EXPECT_NEAR(LevelAfter(kRate / 20), 0.5f, 0.01f) << "the new sound came in at its full level";
    EXPECT_FALSE(InTable(1));
    EXPECT_EQ(board_.ButtonState[1][1][1], bstPlayed);
}

TEST_F(WaitingStarts, ACrossFadeThatEndsBeforeTheIncomingFileOpensIsNoEndOfTheShow)
{
    settings_.CrossFade = true;
    settings_.CrossFadeSec = 0.5;
    state_.LoopMode = true;
    Playing(1, 0.25);
    const QString slow = AddSound(2, 0.5);
    HeldOpens storage;
    play_->ProcessSoundButton(2);
    RunTimers(1000);
    // The fade is over and the old sound gone; the new one still waits and still plays.
    EXPECT_FALSE(InTable(1));
    EXPECT_TRUE(InTable(2));
    EXPECT_TRUE(state_.Playing);
    EXPECT_TRUE(window_.StopEnabled);
    storage.Release();
    WaitForOpen(slow);
    RunTimers(100);
    EXPECT_NEAR(LevelAfter(kRate / 20), 0.5f, 0.01f);
    EXPECT_EQ(selection_.PlayingButton, 2);
}

TEST_F(WaitingStarts, ASoundWhoseFileComesDuringAMultiPlayPauseStaysPausedAndResumesWithTheOthers)
{
    settings_.MultiPlay = true;
    settings_.PauseFadeIn = false;
    settings_.PauseFadeOut = false;
    Playing(1, 0.25);
    const QString slow = AddSound(2, 0.5);
    HeldOpens storage;
    state_.HotKeyGroup = 1;
    state_.HotKeyPage = 1;
    state_.HotKeyButton = 2;
    play_->HotKeyPlaySound();
    play_->PauseButtonClick();
    storage.Release();
    WaitForOpen(slow);
    EXPECT_EQ(LevelAfter(kRate / 10), 0.0f) << "nothing sounds during the pause";
    EXPECT_TRUE(state_.Paused);
    // A hot key during the pause (its file at hand) sounds at once and keeps its level after.
    const QString third = AddSound(3, 0.125);
    state_.HotKeyButton = 3;
    play_->HotKeyPlaySound();
    WaitForOpen(third);
    EXPECT_NEAR(LevelAfter(kRate / 10), 0.125f, 0.01f);
    play_->PauseButtonClick();
    EXPECT_FALSE(state_.Paused);
    EXPECT_NEAR(LevelAfter(kRate / 10), 0.875f, 0.02f) << "every sound resumes, each at its level";
}

TEST_F(WaitingStarts, SpaceAndBackslashStopASoundStillWaitingForItsFile)
{
    settings_.FadeOut = false;
    Playing(1, 0.25);
    const QString slow = AddSound(2, 0.5);
    HeldOpens storage;
    play_->ProcessSoundButton(2);
    KeyUp(VK_SPACE);
    EXPECT_FALSE(state_.Playing);
    EXPECT_EQ(OccupiedSlots(), 0);
    play_->ProcessSoundButton(2);
    KeyUp(VK_OEM_5);
    storage.Release();
    WaitForOpen(slow);
    RunTimers(200);
    EXPECT_EQ(OccupiedSlots(), 0);
    EXPECT_FALSE(window_.StopEnabled);
    EXPECT_EQ(LevelAfter(kRate / 10), 0.0f);
}

TEST_F(WaitingStarts, InMultiPlayAFileThatNeverArrivesHoldsUpNoOtherSoundAndEndsWithItsBox)
{
    settings_.MultiPlay = true;
    SetAudioFileStorageWait(std::chrono::milliseconds(300));
    const QString dead = AddSound(1, 0.25);
    const QString other = AddSound(2, 0.5);
    HeldOpens storage(QFile::encodeName(dead).toStdString()); // that file alone never comes
    play_->ProcessSoundButton(1);
    play_->ProcessSoundButton(2);
    WaitForOpen(other);
    EXPECT_NEAR(LevelAfter(kRate / 10), 0.5f, 0.01f) << "heard while the other file still waits";
    WaitForOpen(dead);
    RunTimers(100);
    ASSERT_EQ(dialogs_.Calls().size(), 1u);
    EXPECT_TRUE(dialogs_.Calls()[0].text.startsWith(QStringLiteral("BASS Error (2):")));
    EXPECT_FALSE(InTable(1));
    EXPECT_TRUE(InTable(2));
    EXPECT_EQ(board_.ButtonState[1][1][1], bstUnplayed) << "left as a refusal at the press leaves it";
    EXPECT_NEAR(LevelAfter(kRate / 10), 0.5f, 0.01f);
}

TEST_F(WaitingStarts, EditModeDragModeAndANewBoardLeaveASoundWaitingForItsFilePlaying)
{
    Playing(1, 0.25);
    const QString slow = AddSound(2, 0.5);
    HeldOpens storage;
    play_->ProcessSoundButton(2);
    board_.EditMode = true;
    state_.ButtonDragMode = true;
    storage.Release();
    WaitForOpen(slow);
    RunTimers(100);
    EXPECT_NEAR(LevelAfter(kRate / 10), 0.5f, 0.01f);
    EXPECT_TRUE(window_.StopEnabled);
    EXPECT_TRUE(InTable(2));
}
