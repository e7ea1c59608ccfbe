#pragma once

#include <cstdint>

// The device buffer of an output whose thread a busy machine may starve (no real-time class): it
// doubles when the server ran dry, and grows before that when a request shows the server came
// within a period of running dry, enough to cover that lateness; after a quiet while, in which
// the chosen buffer would not have come that close either, it halves again, back to the chosen
// buffer. All figures in frames at the output rate; one thread (the output's) calls it.
class OutputBufferGrowth
{
public:
    OutputBufferGrowth(int rate, int chosenMs, int periodMs, int maxMs, int quietMs);

    int bufferMs() const { return bufferMs_; }
    // The server played out everything written. True when the buffer changed.
    bool ranDry();
    // The server asked for `frames` while holding a buffer of `serverBufferFrames` (its own
    // figure, which follows a change only once the server has taken it). True when the buffer
    // changed.
    bool requested(std::int64_t frames, std::int64_t serverBufferFrames);
    // `frames` were written. True when the buffer changed (a quiet while has passed).
    bool wrote(std::int64_t frames);

private:
    std::int64_t framesFor(int ms) const { return static_cast<std::int64_t>(rate_) * ms / 1000; }
    bool growTo(int ms);

    int rate_;
    int chosenMs_;
    int periodMs_;
    int maxMs_;
    std::int64_t quietFrames_;
    int bufferMs_;
    std::int64_t quietSoFar_ = 0; // frames written since the chosen buffer last came close to dry
};
