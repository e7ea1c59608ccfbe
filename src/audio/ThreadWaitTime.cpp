#include "ThreadWaitTime.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

pid_t CurrentThreadId()
{
    return static_cast<pid_t>(syscall(SYS_gettid));
}

namespace {
// "time on the processor, time waiting for one, timeslices", in nanoseconds; false where the
// kernel does not keep them.
bool ReadSchedStat(pid_t thread, unsigned long long& running, unsigned long long& waiting)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/schedstat", static_cast<int>(thread));
    std::FILE* file = std::fopen(path, "re");
    if (file == nullptr) {
        return false;
    }
    const int read = std::fscanf(file, "%llu %llu", &running, &waiting);
    std::fclose(file);
    return read == 2;
}
} // namespace

std::chrono::nanoseconds ThreadWaitTime(pid_t thread)
{
    unsigned long long running = 0;
    unsigned long long waiting = 0;
    return std::chrono::nanoseconds{ReadSchedStat(thread, running, waiting) ? static_cast<long long>(waiting) : 0};
}

std::chrono::nanoseconds ThreadRunTime(pid_t thread)
{
    unsigned long long running = 0;
    unsigned long long waiting = 0;
    return std::chrono::nanoseconds{ReadSchedStat(thread, running, waiting) ? static_cast<long long>(running) : 0};
}

BlockedTime::BlockedTime()
    : thread_(CurrentThreadId()), start_(std::chrono::steady_clock::now()),
      scheduledAtStart_(ThreadRunTime(thread_) + ThreadWaitTime(thread_))
{
}

std::chrono::nanoseconds BlockedTime::elapsed() const
{
    const auto wall = std::chrono::steady_clock::now() - start_;
    const auto scheduled = ThreadRunTime(thread_) + ThreadWaitTime(thread_) - scheduledAtStart_;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(wall) - scheduled;
}

namespace {
// The second figure of an open schedstat file; false where it cannot be read.
bool ReadWaiting(int fd, unsigned long long& waiting)
{
    char text[96];
    const ssize_t got = fd >= 0 ? ::pread(fd, text, sizeof text - 1, 0) : -1;
    if (got <= 0) {
        return false;
    }
    text[got] = '\0';
    char* end = nullptr;
    std::strtoull(text, &end, 10);
    const char* second = end;
    waiting = std::strtoull(second, &end, 10);
    return end != second;
}
} // namespace

ThreadWaitClock::ThreadWaitClock() : fd_(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC))
{
    if (!ReadWaiting(fd_, last_) && fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

ThreadWaitClock::~ThreadWaitClock()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::int64_t ThreadWaitClock::waitedSinceLast()
{
    unsigned long long waiting = 0;
    if (!ReadWaiting(fd_, waiting)) {
        return -1;
    }
    const auto waited = static_cast<std::int64_t>(waiting - last_);
    last_ = waiting;
    return waited;
}
