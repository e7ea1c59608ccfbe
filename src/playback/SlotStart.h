#pragma once
// How a sound in the channel table was started. A sound whose file is still being opened plays
// from the press on (stalled until its data comes); should the file then be refused, the refusal
// is told and the board left as a refusal at the press would have left it.
#include "platform/Color.h"

#include <QString>

enum class StartPath { SoundButton, HotKey, PlayList, Next };

struct SlotStart
{
    StartPath path = StartPath::SoundButton;
    // The routine named in the refusal's box, as at the press.
    QString routine;
    // The button's state and panel colour before the press (the colour while its page is shown).
    int stateBefore = 0;
    TColor panelBefore = clBtnFace;
    // What the play log captured for it, dropped if the file is refused.
    QString logText;
};
