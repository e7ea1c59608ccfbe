#pragma once
// How long a thread of this process has run, and how long it has waited for a processor (the
// kernel's scheduler statistics). A file's open is judged by the processor time its decoder
// spends, not by what a busy machine or slow storage keeps it waiting.
#include <chrono>
#include <cstdint>
#include <sys/types.h>

// The calling thread's id, for ThreadWaitTime and ThreadRunTime.
pid_t CurrentThreadId();

// Time the thread has spent ready but not running since it started; zero where the kernel does
// not keep the figure.
std::chrono::nanoseconds ThreadWaitTime(pid_t thread);

// Time the thread has spent on a processor since it started; zero where the kernel does not keep
// the figure.
std::chrono::nanoseconds ThreadRunTime(pid_t thread);

// Time the calling thread spends blocked (neither running nor waiting for a processor: on
// storage, mostly) from the moment this is made: a busy machine does not count, a slow disk does.
class BlockedTime
{
public:
    BlockedTime();
    std::chrono::nanoseconds elapsed() const;

private:
    pid_t thread_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::nanoseconds scheduledAtStart_;
};

// The calling thread's wait for a processor, read again and again at the cost of one read (the
// kernel's file is kept open, nothing is allocated): for a thread that must answer in time, to
// learn how long a busy machine held it off.
class ThreadWaitClock
{
public:
    ThreadWaitClock(); // the calling thread's
    ~ThreadWaitClock();
    ThreadWaitClock(const ThreadWaitClock&) = delete;
    ThreadWaitClock& operator=(const ThreadWaitClock&) = delete;

    // Nanoseconds waited since the last call (the first: since made); -1 where the kernel does not
    // keep the figure.
    std::int64_t waitedSinceLast();

private:
    int fd_ = -1;
    unsigned long long last_ = 0;
};
