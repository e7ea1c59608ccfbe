#include "audio/ThreadPriority.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {
using ThreadPriority::Granted;
using ThreadPriority::Role;

// What a stand-in kernel was asked, in order, and what it allows.
struct Asked
{
    long rtprio = 0;
    bool allowRealTime = false;
    bool allowGroup = false;
    std::string calls;
    int priority = 0;
    int nice = 0;
} asked;

ThreadPriority::System StandIn()
{
    asked.calls.clear();
    return {[] { return asked.rtprio; },
            [](pid_t, int priority) {
                asked.calls += "realtime ";
                asked.priority = priority;
                return asked.allowRealTime;
            },
            [](pid_t, int*) { return false; },
            [](pid_t, int nice) {
                asked.calls += "nice ";
                asked.nice = nice;
                return true;
            },
            [](int) {
                asked.calls += "group ";
                return asked.allowGroup;
            },
            [] {
                asked.calls += "watchdog ";
                return true;
            }};
}
} // namespace

TEST(ThreadPriority, AsksForTheRealTimeClassWithinTheLimitAfterArmingTheWatchdog)
{
    asked = {};
    asked.rtprio = 95;
    asked.allowRealTime = true;
    const auto system = StandIn();
    const auto output = ThreadPriority::Raise(Role::Output, 1, system);
    EXPECT_EQ(asked.calls, "nice watchdog realtime ");
    EXPECT_EQ(output.granted, Granted::RealTime);
    EXPECT_EQ(output.policy, SCHED_FIFO);
    EXPECT_EQ(output.priority, 10);
    EXPECT_FALSE(output.groupRaised);
    // A lower limit: the output at its top, the feeder just below.
    asked.rtprio = 4;
    EXPECT_EQ(ThreadPriority::Raise(Role::Output, 1, system).priority, 4);
    EXPECT_EQ(ThreadPriority::Raise(Role::Feeder, 1, system).priority, 3);
}

TEST(ThreadPriority, RefusedRealTimeFallsBackToTheRaisedNicenessAndTheGroupsWeight)
{
    asked = {};
    asked.allowGroup = true;
    const auto feeder = ThreadPriority::Raise(Role::Feeder, 1, StandIn());
    EXPECT_EQ(asked.calls, "nice watchdog realtime group ");
    EXPECT_EQ(asked.priority, 9);
    EXPECT_EQ(asked.nice, -10);
    EXPECT_EQ(feeder.granted, Granted::Nice);
    EXPECT_EQ(feeder.policy, SCHED_OTHER);
    EXPECT_TRUE(feeder.groupRaised);
}

namespace {
// A thread that keeps every signal out, as the sound server client's thread does, spinning in the
// real-time class well past the watchdog's bound. raiseItself: it asks for the class itself, as
// the output and read-ahead threads do; else another thread raises it by its id. Returns its
// scheduling policy at the end of the spin, or -1 when the real-time class was not granted.
int PolicyAfterARunaway(bool raiseItself)
{
    std::atomic<pid_t> tid{0};
    std::atomic<int> granted{0}; // 0 waiting, 1 real-time, -1 refused
    std::atomic<int> policy{-1};
    std::thread runaway([&] {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        tid.store(gettid());
        if (raiseItself) {
            granted.store(ThreadPriority::Raise(Role::Output).granted == Granted::RealTime ? 1 : -1);
        }
        while (granted.load() == 0) {
            std::this_thread::yield();
        }
        if (granted.load() < 0) {
            return;
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        while (std::chrono::steady_clock::now() < end) {
        }
        policy.store(sched_getscheduler(0) & ~SCHED_RESET_ON_FORK);
    });
    if (!raiseItself) {
        while (tid.load() == 0) {
            std::this_thread::yield();
        }
        granted.store(ThreadPriority::Raise(Role::Output, tid.load()).granted == Granted::RealTime ? 1 : -1);
    }
    runaway.join();
    return policy.load();
}
} // namespace

TEST(ThreadPriority, ARunawayThreadThatKeepsSignalsOutIsMovedBackAndTheProcessLives)
{
    const int trips = ThreadPriority::WatchdogTrips();
    const int raisedItself = PolicyAfterARunaway(true);
    if (raisedItself < 0) {
        GTEST_SKIP() << "the real-time class is not granted to this process";
    }
    EXPECT_EQ(raisedItself, SCHED_OTHER);
    EXPECT_EQ(PolicyAfterARunaway(false), SCHED_OTHER);
    EXPECT_GE(ThreadPriority::WatchdogTrips(), trips + 2);
}
