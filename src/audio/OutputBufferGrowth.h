#pragma once

#include <cstdint>

// The device buffer of an output whose thread a busy machine may starve (no real-time class): a
// machine that held the thread off for a while holds it off that long again, and longer. The
// buffer is kept at least twice the longest wait: an answer to the server that came within half
// the buffer doubles it (or more, to twice that wait), before the first silence; where the server
// ran dry unseen it doubles too. After a quiet while in which no answer came within half of the
// halved buffer, it halves again, step by step back to the chosen buffer. All figures in frames
// at the output rate; one thread at a time calls it (the output's, under its lock).
class OutputBufferGrowth
{
public:
    OutputBufferGrowth(int rate, int chosenMs, int maxMs, int quietMs);

    int bufferMs() const { return bufferMs_; }
    // The server played out everything written. True when the buffer changed.
    bool ranDry();
    // The thread answered a request of the server, which had played `playedFrames` since the
    // thread's last answer. True when the buffer changed.
    bool answered(std::int64_t playedFrames);
    // `frames` were written. True when the buffer changed (a quiet while has passed).
    bool wrote(std::int64_t frames);

private:
    std::int64_t framesFor(int ms) const { return static_cast<std::int64_t>(rate_) * ms / 1000; }
    bool growTo(int ms);

    int rate_;
    int chosenMs_;
    int maxMs_;
    std::int64_t quietFrames_;
    int bufferMs_;
    std::int64_t quietSoFar_ = 0; // frames written since an answer came within half the halved buffer
};
