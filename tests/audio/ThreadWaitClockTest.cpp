#include "audio/ThreadWaitTime.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {
void PinTo(pthread_t thread, int cpu)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    pthread_setaffinity_np(thread, sizeof set, &set);
}
} // namespace

TEST(ThreadWaitClock, CountsTheTimeAThreadSharingItsProcessorWaitedForIt)
{
    ThreadWaitClock clock;
    if (clock.waitedSinceLast() < 0) {
        GTEST_SKIP() << "the kernel keeps no scheduler statistics";
    }
    cpu_set_t allowed;
    pthread_getaffinity_np(pthread_self(), sizeof allowed, &allowed);
    const int cpu = sched_getcpu();
    PinTo(pthread_self(), cpu);
    std::atomic<bool> spin{true};
    std::thread rival([&] {
        PinTo(pthread_self(), cpu);
        while (spin.load()) {
        }
    });
    // Both runnable on one processor for a while: the scheduler makes this one wait its turns.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < until) {
    }
    const std::int64_t waited = clock.waitedSinceLast();
    spin.store(false);
    rival.join();
    EXPECT_GT(waited, 0);
    EXPECT_LT(waited, std::chrono::nanoseconds(std::chrono::seconds(60)).count());
    pthread_setaffinity_np(pthread_self(), sizeof allowed, &allowed);
}
