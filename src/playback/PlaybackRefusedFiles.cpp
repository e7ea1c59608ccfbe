// Sounds whose files were refused after the press (slow storage that never delivered, a file that
// turned out not to be a sound, or none by that name): the sound played, stalled, from the press;
// now it ends with the box the press would have shown and the board as the press would have left
// it, and nothing of it goes into the play log.
#include "playback/Playback.h"

#include "board/BassErrorText.h"
#include "board/Board.h"
#include "board/PlayLog.h"
#include "board/Selection.h"
#include "board/Settings.h"
#include "board/Tracer.h"
#include "platform/Dialogs.h"
#include "playback/PlaybackWindow.h"

#include <algorithm>

bool Playback::DropRefusedSounds()
{
    bool dropped = false;
    int n = 1;
    while (n <= ChannelSlots) {
        const BassHandle h = s_.ChannelArray[n];
        const int code = h != 0 ? BassChannelFileError(h) : 0;
        if (code == 0) {
            ++n;
            continue;
        }
        RefuseFile(n, code); // the slots above move down into n
        dropped = true;
    }
    return dropped;
}

void Playback::RefuseFile(int slot, int errorCode)
{
    const auto i = static_cast<std::size_t>(slot);
    const SlotStart start = s_.ChannelStart[i];
    const int g = s_.ChannelGroup[i];
    const int p = s_.ChannelPage[i];
    const int b = s_.ChannelButton[i];
    tracer_.WriteTracer(QStringLiteral("File refused - ") + start.logText);
    BASS_StreamFree(s_.ChannelArray[i]);
    s_.ChannelArray[i] = 0;
    log_.DropCapture(start.logText);
    if (Board::IsValidAddress(g, p, b)) {
        board_.ButtonState[g][p][b] = start.stateBefore;
        if (OnDisplay(g, p)) {
            win_.SetPanelColor(b, start.panelBefore);
            win_.SetSoundButtonColor(b, set_.ButtonColor);
        }
    }
    EndCueEntry(g, p, b);
    ChannelStackDown(slot);
    const bool tableEmpty = std::all_of(s_.ChannelArray.begin() + 1, s_.ChannelArray.end(),
                                        [](BassHandle h) { return h == 0; });
    // With the table empty the next tick ends the play as at the end of a sound: a list goes on
    // as after a refusal at the press, and Loop does not ask for the file again.
    s_.EndedByRefusal = tableEmpty;
    if (errorCode == BassError::FileMissing) {
        ShowSoundFileNotFound(start.path, g, p, b);
    } else {
        ReportBassError(errorCode, start.routine + QStringLiteral(" - StreamCreateFile"), tracer_, dialogs_);
    }
}

void Playback::ShowSoundFileNotFound(StartPath path, int group, int page, int button)
{
    const bool list = path == StartPath::PlayList || path == StartPath::Next;
    const bool valid = Board::IsValidAddress(group, page, button);
    if (path == StartPath::Next) {
        dialogs_.MessageDlg(QStringLiteral("Sound File Not Found\r") + (valid ? board_.ButtonFile[group][page][button] : QString()),
                            mtWarning, mbOK);
    } else if (!list) {
        dialogs_.MessageDlg(QStringLiteral("Sound File Not Found"), mtWarning, mbOK);
    }
    if (path == StartPath::HotKey || !valid) {
        return; // the hot key leaves the button as it was
    }
    board_.ButtonState[group][page][button] = path == StartPath::Next ? bstPlayed : bstFileMissing;
    if (OnDisplay(group, page)) {
        win_.SetPanelColor(button, path == StartPath::Next ? clRed : clFuchsia);
        if (list) {
            win_.SetSoundButtonColor(button, set_.ButtonColor);
        }
    }
    if (path == StartPath::SoundButton) {
        sel_.PlayingButton = 0;
    }
}
