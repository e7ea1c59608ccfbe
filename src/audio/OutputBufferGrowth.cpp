#include "audio/OutputBufferGrowth.h"

#include <algorithm>

OutputBufferGrowth::OutputBufferGrowth(int rate, int chosenMs, int maxMs, int quietMs)
    : rate_(rate), chosenMs_(chosenMs), maxMs_(std::max(chosenMs, maxMs)),
      quietFrames_(static_cast<std::int64_t>(rate) * quietMs / 1000), bufferMs_(chosenMs)
{}

bool OutputBufferGrowth::ranDry()
{
    quietSoFar_ = 0;
    return growTo(2 * bufferMs_);
}

bool OutputBufferGrowth::waited(std::int64_t frames)
{
    if (8 * frames >= framesFor(bufferMs_)) {
        quietSoFar_ = 0; // a quarter of the halved buffer
    }
    if (4 * frames < framesFor(bufferMs_)) {
        return false;
    }
    int ms = 2 * bufferMs_;
    while (ms < maxMs_ && framesFor(ms) <= 4 * frames) {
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
