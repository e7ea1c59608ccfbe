#pragma once
// A stream whose file is still being opened (slow storage, a cold start) is handed back at once
// and stalls, as a network stream waits for its data: its seek, volume, slides, pause and tempo
// are kept and its first sample comes when the file is open. FileArrival is where the opener
// leaves the file's source (or the reason it was refused); ArrivingSource is the stream's source
// until then and forwards to the file's own from then on.
#include "PcmSource.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class FileArrival
{
public:
    enum State : int
    {
        Waiting = 0,
        Arrived = 1,
        Refused = 2
    };
    // onDelivered is what notifyDelivered runs (the feeder is woken there).
    explicit FileArrival(std::function<void()> onDelivered = {}) : onDelivered_(std::move(onDelivered)) {}

    // Opener thread, once: the source, or null with the reason it was refused. Never calls out,
    // so the opener may hand it over under its own lock; notifyDelivered follows outside it.
    void deliver(std::unique_ptr<PcmSource> source, int errorCode);
    void notifyDelivered() const;
    State state() const { return static_cast<State>(state_.load(std::memory_order_acquire)); }
    // The reason a refused file was refused; 0 otherwise.
    int errorCode() const { return state() == Refused ? errorCode_.load() : 0; }
    // Valid once state() is Arrived; owned here.
    PcmSource* source() const { return state() == Arrived ? source_.get() : nullptr; }

    // The length the stream reports until the file tells its own (the button's stored time).
    void setStandInFrames(std::int64_t frames) { standInFrames_.store(frames); }
    std::int64_t standInFrames() const { return standInFrames_.load(); }

private:
    std::function<void()> onDelivered_;
    std::mutex mutex_;
    std::unique_ptr<PcmSource> source_;
    std::atomic<int> errorCode_{0};
    std::atomic<int> state_{Waiting};
    std::atomic<std::int64_t> standInFrames_{0};
};

class ArrivingSource : public PcmSource
{
public:
    // The rate a stream reports while its file is not open yet; positions are in frames and so
    // do not depend on it, and the stream takes the file's own rate when it comes.
    static constexpr int kProvisionalRate = 44100;

    ArrivingSource(std::shared_ptr<FileArrival> arrival, int outputChannels)
        : arrival_(std::move(arrival)), channels_(outputChannels)
    {}

    int sampleRate() const override;
    int channels() const override { return channels_; }
    std::int64_t lengthFrames() const override;
    std::int64_t lengthFramesWithin(std::chrono::milliseconds maxWait, bool& exact) const override;
    std::int64_t read(std::int16_t* interleaved, std::int64_t frames) override;
    // Kept while the file is not open: the feeder seeks afresh once it is.
    bool seekFrame(std::int64_t frame) override;
    bool fileChanged() const override;
    bool waitingForFile() const override { return arrival_->state() == FileArrival::Waiting; }

private:
    std::shared_ptr<FileArrival> arrival_;
    int channels_;
};
