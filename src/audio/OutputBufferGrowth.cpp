#include "audio/OutputBufferGrowth.h"

#include <algorithm>

OutputBufferGrowth::OutputBufferGrowth(int rate, int chosenMs, int periodMs, int maxMs, int quietMs)
    : rate_(rate), chosenMs_(chosenMs), periodMs_(periodMs), maxMs_(std::max(chosenMs, maxMs)),
      quietFrames_(static_cast<std::int64_t>(rate) * quietMs / 1000), bufferMs_(chosenMs)
{}

bool OutputBufferGrowth::ranDry()
{
    quietSoFar_ = 0;
    return growTo(2 * bufferMs_);
}

bool OutputBufferGrowth::requested(std::int64_t frames, std::int64_t serverBufferFrames)
{
    const std::int64_t period = framesFor(periodMs_);
    if (frames + period >= framesFor(chosenMs_)) {
        quietSoFar_ = 0; // the chosen buffer would have been within a period of running dry
    }
    if (frames + period < serverBufferFrames) {
        return false;
    }
    // As late again must leave a period to spare: the smallest doubling of the chosen buffer
    // that holds the lateness and a period more, at least twice the buffer now.
    int ms = std::max(2 * bufferMs_, chosenMs_);
    while (ms < maxMs_ && framesFor(ms) < frames + 2 * period) {
        ms *= 2;
    }
    return growTo(ms);
}

bool OutputBufferGrowth::wrote(std::int64_t frames)
{
    if (bufferMs_ <= chosenMs_ || (quietSoFar_ += frames) < quietFrames_) {
        return false;
    }
    quietSoFar_ = 0;
    bufferMs_ = std::max(chosenMs_, bufferMs_ / 2);
    return true;
}

bool OutputBufferGrowth::growTo(int ms)
{
    const int next = std::min(ms, maxMs_);
    if (next <= bufferMs_) {
        return false;
    }
    bufferMs_ = next;
    return true;
}
