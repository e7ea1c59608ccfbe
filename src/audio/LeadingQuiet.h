#pragma once
// The skip over a sound's quiet beginning (Instant Play), made where the sound is decoded so no
// window thread reads the file for it.
#include "PcmSource.h"

#include <chrono>
#include <cstdint>

// Reads the source from its current place and returns the frame its sound begins at: the first
// sample above `level`, moved back to where the rise starts (the last sample at or below a
// quarter of the level before it), searched within blocks of 10000 samples. The scan stops at
// `deadline` with what it has read (a sound that starts after a very long quiet part starts part
// way into it), and at the end of the source. The source's place is left wherever the scan got.
std::int64_t LeadingQuietFrames(PcmSource& source, int level, std::chrono::steady_clock::time_point deadline);
