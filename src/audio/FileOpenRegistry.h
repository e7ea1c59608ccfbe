#pragma once
// The sound-file opens under way on opener threads, and those that finished with nobody waiting
// (their sources kept for the next ask of the same file). A watch refuses a file whose decoder
// works too long (FileFormat) or whose storage has not delivered it in time (FileOpen); waiting
// for storage or for a processor never counts as the decoder's work. One opener thread is enough
// while opens are quick; another starts only when every one is busy, so a slow file never holds
// up the next, and threads beyond the first end after a while without work.
#include "ArrivingSource.h"
#include "PcmSource.h"

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

using OpenFunction = PcmSource* (*)(const char*, int, const std::atomic<bool>*, int*);

class FileOpenRegistry
{
public:
    using Clock = std::chrono::steady_clock;
    // The decoder is asked for on the opener thread, so its first load never holds up a caller.
    // How long storage may keep an open waiting before the file is refused as one that cannot be
    // opened (a share that went away).
    static constexpr std::chrono::seconds kMaxStorageWait{10};
    explicit FileOpenRegistry(OpenFunction (*decoder)()) : decoder_(decoder), storageLimit_(kMaxStorageWait) {}

    struct Open;
    // Starts an open, or finds the one of the same file already under way. Null when no thread
    // could be started for it.
    std::shared_ptr<Open> start(const std::string& path, int outputChannels);
    // Waits at most maxWait (milliseconds::max(): until it is done) for the open. True with its
    // result when it finished; false when it goes on in the background. With `claim`, an open
    // still running then delivers its result there, to that stream alone, instead of keeping it.
    bool wait(const std::shared_ptr<Open>& job, std::chrono::milliseconds maxWait,
              std::unique_ptr<PcmSource>& source, int& errorCode,
              const std::shared_ptr<FileArrival>& claim = nullptr);
    // The result of an open of this file that finished in the background; false when none is kept.
    bool takeFinished(const std::string& path, int outputChannels, std::unique_ptr<PcmSource>& source,
                      int& errorCode);
    bool opening(const std::string& path);
    // Refused for its decoder's work a moment ago.
    bool recentlyRefused(const std::string& path);
    // Its open went on in the background a while ago: it sits on slow storage.
    bool knownSlow(const std::string& path);
    // Told on the opener's thread each time an open in the background has finished.
    void setListener(std::function<void()> listener);
    // Tests: each open calls this on its opener thread before it starts, and waits in it.
    void setGate(std::function<void(const std::string& path)> gate);
    // Tests: how long storage may keep an open waiting before the file is refused.
    void setStorageWaitLimit(Clock::duration limit);

private:
    struct Finished
    {
        std::string path;
        int outputChannels = 2;
        std::unique_ptr<PcmSource> source;
        int errorCode = 0;
        Clock::time_point at;
    };
    using Noted = std::deque<std::pair<std::string, Clock::time_point>>;

    // A stream that claimed its open, its result handed over: told once the lock is let go.
    using Delivery = std::shared_ptr<FileArrival>;

    void work();
    void finish(Open& job, std::unique_ptr<PcmSource> source, int code, std::vector<Delivery>& deliveries);
    void deliver(std::vector<Delivery>& deliveries);
    void dropExpired();
    void notifyListener();
    void startWatch();
    void watch();
    static bool IsNoted(Noted& noted, const std::string& path, Clock::duration memory);

    OpenFunction (*decoder_)();
    std::mutex mutex_;
    std::condition_variable ready_;
    std::condition_variable finished_;
    std::condition_variable watched_;
    std::deque<std::shared_ptr<Open>> queue_;
    std::vector<std::shared_ptr<Open>> running_;
    std::deque<Finished> kept_;
    Noted refused_;
    Noted slow_;
    int idle_ = 0;
    int threads_ = 0;
    bool watching_ = false;
    Clock::duration storageLimit_;
    std::mutex listenerMutex_;
    std::function<void()> listener_;
    std::function<void(const std::string& path)> gate_;
};
