#include "ArrivingSource.h"

void FileArrival::deliver(std::unique_ptr<PcmSource> source, int errorCode)
{
    {
        std::lock_guard lock(mutex_);
        if (state() != Waiting) {
            return;
        }
        errorCode_.store(source ? 0 : errorCode);
        source_ = std::move(source);
        // After the source: a reader that sees the state sees what it names.
        state_.store(source_ ? Arrived : Refused, std::memory_order_release);
    }
}

void FileArrival::notifyDelivered() const
{
    if (onDelivered_) {
        onDelivered_();
    }
}

int ArrivingSource::sampleRate() const
{
    const PcmSource* file = arrival_->source();
    return file != nullptr ? file->sampleRate() : kProvisionalRate;
}

std::int64_t ArrivingSource::lengthFrames() const
{
    bool exact = false;
    return lengthFramesWithin(std::chrono::milliseconds::max(), exact);
}

std::int64_t ArrivingSource::lengthFramesWithin(std::chrono::milliseconds maxWait, bool& exact) const
{
    switch (arrival_->state()) {
    case FileArrival::Arrived:
        return arrival_->source()->lengthFramesWithin(maxWait, exact);
    case FileArrival::Refused:
        exact = true;
        return 0;
    default:
        exact = false;
        return arrival_->standInFrames();
    }
}

std::int64_t ArrivingSource::read(std::int16_t* interleaved, std::int64_t frames)
{
    PcmSource* file = arrival_->source();
    return file != nullptr ? file->read(interleaved, frames) : 0;
}

bool ArrivingSource::seekFrame(std::int64_t frame)
{
    switch (arrival_->state()) {
    case FileArrival::Arrived:
        return arrival_->source()->seekFrame(frame);
    case FileArrival::Refused:
        return false;
    default:
        return true;
    }
}

bool ArrivingSource::fileChanged() const
{
    const PcmSource* file = arrival_->source();
    return file != nullptr && file->fileChanged();
}
