#pragma once
// How a play-list start differs between the play list itself and the Next button: message
// prefixes, what a missing file becomes, the custom-start rule, the slot volume and the ducking,
// what starts the fades, and the shuffle draw's trace lines.
#include "playback/Playback.h"

#include <QString>

struct Playback::ListStartStyle
{
    bool next = false;
    QString typePrefix;
    QString streamPrefix;
    QString tableRefusedTrace;
    // The shuffle draw's trace lines; an empty text writes none. A page with nothing left to draw
    // ends the list with the spent trace, then the spent-leaving one; the pick trace is followed
    // by the group, page and button drawn.
    QString shuffleAllDrawTrace{};
    QString shuffleDrawTrace{};
    QString shuffleSpentTrace{};
    QString shuffleSpentLeavingTrace = QStringLiteral("  Leaving Play List");
    QString shufflePickTrace{};

    static ListStartStyle PlayList()
    {
        return {false, QStringLiteral("Playlist-ContinueShuffle"), QStringLiteral("Playlist"),
                QStringLiteral("TableChannel returned False B")};
    }
    static ListStartStyle Next()
    {
        return {.next = true,
                .typePrefix = QStringLiteral("ShufflePlayButtonClick"),
                .streamPrefix = QStringLiteral("ShufflePlayButtonClicked"),
                .tableRefusedTrace = QStringLiteral("TableChannel returned False"),
                .shuffleAllDrawTrace = QStringLiteral("  Next Shuffle All Play"),
                .shuffleDrawTrace = QStringLiteral("Next Button - Regular Shuffle"),
                .shuffleSpentTrace = QStringLiteral("All regular shuffle songs played"),
                .shuffleSpentLeavingTrace = QStringLiteral("  Leaving Next Regular Shuffle Play"),
                .shufflePickTrace = QStringLiteral("Regular Shuffle Song Available")};
    }
};
