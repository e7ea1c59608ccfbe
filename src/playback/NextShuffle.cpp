// The Next button: ends what plays and starts the next sound of the shown page's play list,
// drawing it itself on a shuffle page.
#include "playback/PlayListStyle.h"

#include "board/Board.h"
#include "board/Selection.h"
#include "board/Settings.h"
#include "board/Tracer.h"
#include "playback/PlaybackWindow.h"

bool Playback::ShuffleAllOn() const
{
    return s_.ShuffleAll && set_.Shuffle;
}

void Playback::ReseedRandom()
{
    ownRandom_.Randomize();
}

void Playback::ShufflePlayButtonClick()
{
    Guarded(QStringLiteral("ShufflePlayButtonClick"), [&] {
        tracer_.WriteTracer(QStringLiteral("Next Button Shuffle Play"));
        s_.PlayListRunning = true;
        s_.NextPressed = true;
        win_.FocusDummy();
        if (s_.Paused) {
            s_.Paused = false;
            win_.SetModeButtonColor(ModeButton::Pause, set_.ButtonColor);
            win_.SetDisplayInterval(1000);
        }
        if (s_.Playing) {
            const auto startsBefore = s_.StartCount;
            // The stop may wait on a fade; a sound started inside that wait wins over this press.
            if (!StopProcess(QStringLiteral("SoundButton")) || s_.StartCount != startsBefore) {
                s_.NextPressed = false;
                return true;
            }
        }
        sel_.PlayingGroup = sel_.CurrentGroup;
        sel_.PlayingPage = sel_.CurrentPage;
        if (board_.PageShuffle[sel_.CurrentGroup][sel_.CurrentPage] != QStringLiteral("T")) {
            PlayList();
            s_.NextPressed = false;
            return true;
        }
        s_.NextPressed = false;
        NextShuffleDraw();
        return true;
    });
}

// The draw of Next on a shuffle page, over the shown page (or its group with Shuffle All).
bool Playback::NextShuffleDraw()
{
    return ShuffleDraw(sel_.CurrentGroup, sel_.CurrentPage, ListStartStyle::Next());
}
