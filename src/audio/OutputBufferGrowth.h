#pragma once

#include <cstdint>

// The device buffer of an output whose thread a busy machine may starve (no real-time class). A
// machine that held the thread off for a processor once holds it off that long again, and longer;
// an idle one never does, however far apart the server's requests come. So the buffer is kept
// more than four times the longest such wait: a wait of a quarter of the buffer grows it (to the
// smallest doubling over four times the wait), before the first silence; where the server ran dry
// all the same it doubles. After a quiet while in which no wait came to a quarter of the halved
// buffer, it halves again, step by step back to the chosen buffer. All figures in frames at the
// output rate; one thread at a time calls it (the output's, under its lock).
class OutputBufferGrowth
{
public:
    OutputBufferGrowth(int rate, int chosenMs, int maxMs, int quietMs);

    int bufferMs() const { return bufferMs_; }
    // The server played out everything written. True when the buffer changed.
    bool ranDry();
    // The output's thread waited `frames` for a processor since it last answered the server.
    // True when the buffer changed.
    bool waited(std::int64_t frames);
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
    std::int64_t quietSoFar_ = 0; // frames written since a wait came to a quarter of the halved buffer
};
