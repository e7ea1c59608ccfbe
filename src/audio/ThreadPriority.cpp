#include "audio/ThreadPriority.h"

#include "audio/RunawayWatchdog.h"

#include <dirent.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ThreadPriority {
namespace {
std::atomic<Broker> broker{nullptr};

pid_t Self(pid_t tid)
{
    return tid == 0 ? gettid() : tid;
}

long KernelRtprioLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) != 0) {
        return 0;
    }
    return limit.rlim_cur == RLIM_INFINITY ? 99 : static_cast<long>(limit.rlim_cur);
}

bool KernelSetRealTime(pid_t tid, int priority)
{
    const bool self = tid == gettid();
    if (self) {
        // The watchdog's signal then reaches this thread itself when it runs away (the sound
        // server client's thread keeps every signal out).
        sigset_t watchdog;
        sigemptyset(&watchdog);
        sigaddset(&watchdog, SIGXCPU);
        pthread_sigmask(SIG_UNBLOCK, &watchdog, nullptr);
    }
    sched_param param{};
    param.sched_priority = priority;
    // Reset-on-fork: a process the program starts never inherits the class.
    if (sched_setscheduler(tid, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) != 0) {
        return false;
    }
    if (self) {
        // The kernel zeroes a thread's run without sleeping only when it wakes in the real-time
        // class: raised again after the watchdog, the thread would still carry the run it was
        // moved back for, and meet the limit at once. A short sleep starts the count afresh.
        const timespec pause{0, 100000};
        nanosleep(&pause, nullptr);
    }
    return true;
}

bool KernelIsRealTime(pid_t tid, int* priority)
{
    const int policy = sched_getscheduler(tid) & ~SCHED_RESET_ON_FORK;
    if (policy != SCHED_FIFO && policy != SCHED_RR) {
        return false;
    }
    sched_param param{};
    *priority = sched_getparam(tid, &param) == 0 ? param.sched_priority : 0;
    return true;
}

bool KernelSetNice(pid_t tid, int nice)
{
    // On Linux the call acts on the one thread the id names.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice) == 0;
}

bool KernelRaiseGroup(int nice)
{
    // Present only with sched_autogroup_enabled; the weight is the whole session's, so it is
    // raised once, by the first thread that asks.
    static std::atomic<int> done{-1};
    int expected = -1;
    if (!done.compare_exchange_strong(expected, 0)) {
        return done.load() == 1;
    }
    FILE* group = std::fopen("/proc/self/autogroup", "w");
    if (group == nullptr) {
        return false;
    }
    const bool written = std::fprintf(group, "%d", nice) > 0;
    const bool ok = std::fclose(group) == 0 && written;
    done.store(ok ? 1 : 0);
    return ok;
}

const char* NameOf(Role role)
{
    return role == Role::Output ? "rbx-output" : "rbx-feeder";
}

// The program's sound threads by name, with their roles; the plug-in's thread moves the output.
std::vector<std::pair<pid_t, Role>> SoundThreads()
{
    std::vector<std::pair<pid_t, Role>> found;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return found;
    }
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        const auto tid = static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10));
        if (name == NameOf(Role::Output) || name == "threaded-ml") {
            found.emplace_back(tid, Role::Output);
        } else if (name == NameOf(Role::Feeder)) {
            found.emplace_back(tid, Role::Feeder);
        }
    }
    closedir(tasks);
    return found;
}
} // namespace

const System& Kernel()
{
    static const System kernel{&KernelRtprioLimit, &KernelSetRealTime, &KernelIsRealTime,
                               &KernelSetNice,     &KernelRaiseGroup,  &RunawayWatchdog::Arm};
    return kernel;
}

int PriorityFor(Role role, long rtprioLimit)
{
    const int wanted = role == Role::Output ? kOutputPriority : kFeederPriority;
    if (rtprioLimit <= 0 || rtprioLimit >= kOutputPriority) {
        return wanted;
    }
    // A lower limit: the output at the top of it, the feeder just below where there is room.
    const int top = static_cast<int>(rtprioLimit);
    return role == Role::Output || top == 1 ? top : top - 1;
}

Outcome Raise(Role role, pid_t tid, const System& system)
{
    const pid_t thread = Self(tid);
    Outcome outcome;
    // The niceness first: a thread the watchdog moves back lands at it.
    const bool niced = system.setNice(thread, kRaisedNice);
    int priority = 0;
    if (system.isRealTime(thread, &priority)) {
        outcome.granted = Granted::RealTime; // the broker was quicker
    } else {
        priority = PriorityFor(role, system.rtprioLimit());
        if (system.armWatchdog() && system.setRealTime(thread, priority)) {
            outcome.granted = Granted::RealTime;
        }
    }
    if (outcome.granted == Granted::RealTime) {
        outcome.policy = SCHED_FIFO;
        outcome.priority = priority;
        return outcome;
    }
    outcome.groupRaised = system.raiseGroup(kRaisedNice);
    outcome.granted = niced ? Granted::Nice : Granted::Unchanged;
    outcome.policy = SCHED_OTHER;
    return outcome;
}

bool KeepRaised(Role role)
{
    struct Kept
    {
        bool asked = false;
        bool realTime = false;         // was in the real-time class when last seen
        std::int64_t movedBackMs = -1; // when the watchdog's move back was first seen
    };
    thread_local Kept kept;
    if (!kept.asked) {
        kept.asked = true;
        kept.realTime = Raise(role).granted == Granted::RealTime;
        return kept.realTime;
    }
    const int policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
    if (policy == SCHED_FIFO || policy == SCHED_RR) {
        kept.realTime = true; // also when the broker granted it later
        kept.movedBackMs = -1;
        return true;
    }
    if (!kept.realTime) {
        return false; // never granted: nothing was taken back
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t nowMs = static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    if (kept.movedBackMs < 0) {
        kept.movedBackMs = nowMs;
        return false;
    }
    if (nowMs - kept.movedBackMs < kRaiseAgainAfterMs) {
        return false;
    }
    kept.movedBackMs = -1;
    kept.realTime = Raise(role).granted == Granted::RealTime;
    if (!kept.realTime) {
        AskBrokerInBackground();
    }
    return kept.realTime;
}

int WatchdogTrips()
{
    return RunawayWatchdog::Trips();
}

void SetBroker(Broker ask)
{
    broker.store(ask);
}

void AskBrokerInBackground()
{
    const Broker ask = broker.load();
    if (ask == nullptr) {
        return;
    }
    // Detached: a broker that does not answer holds up only this thread, never a sound or the
    // window; each call it makes is bounded.
    std::thread([ask] {
        const System& system = Kernel();
        if (!system.armWatchdog()) {
            return; // no thread is made real-time without the watchdog
        }
        const long limit = system.rtprioLimit();
        for (const auto& [tid, role] : SoundThreads()) {
            int priority = 0;
            if (!system.isRealTime(tid, &priority)) {
                if (!RunawayWatchdog::BoundForBroker()) {
                    return;
                }
                ask(getpid(), tid, PriorityFor(role, limit));
            }
        }
    }).detach();
}
} // namespace ThreadPriority
