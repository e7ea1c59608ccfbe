#include "audio/RunawayWatchdog.h"

#include "audio/ThreadPriority.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace RunawayWatchdog {
namespace {
std::atomic<int> trips{0};

bool IsRealTime(pid_t tid)
{
    const int policy = sched_getscheduler(tid);
    if (policy < 0) {
        return false;
    }
    return (policy & ~SCHED_RESET_ON_FORK) == SCHED_FIFO || (policy & ~SCHED_RESET_ON_FORK) == SCHED_RR;
}

// The soft limit within a hard one: a whole soft limit below it, so that the handler has that
// long to act before the kernel ends the process.
rlim_t SoftWithin(rlim_t hard)
{
    const auto soft = static_cast<rlim_t>(ThreadPriority::kRtSoftUs);
    return hard != RLIM_INFINITY && hard < 2 * soft ? hard / 2 : soft;
}

void MoveBack(pid_t tid)
{
    sched_param ordinary{};
    sched_setscheduler(tid, SCHED_OTHER, &ordinary);
}

// "/proc/self/task/<tid>/stat" without the formatting functions, which a handler may not call.
void StatPath(pid_t tid, char (&path)[64])
{
    char digits[16];
    int count = 0;
    for (auto n = static_cast<unsigned long>(tid); count == 0 || n > 0; n /= 10) {
        digits[count++] = static_cast<char>('0' + n % 10);
    }
    static constexpr char kHead[] = "/proc/self/task/";
    static constexpr char kTail[] = "/stat";
    std::size_t at = 0;
    for (char c : kHead) {
        path[at++] = c;
    }
    --at; // over the head's terminator
    while (count > 0) {
        path[at++] = digits[--count];
    }
    std::memcpy(path + at, kTail, sizeof kTail);
}

// The thread's state letter: 'R' while it runs or waits for a processor, never after a sleep.
char StateOf(pid_t tid)
{
    char path[64];
    StatPath(tid, path);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return '?';
    }
    char text[256];
    const ssize_t read = ::read(fd, text, sizeof text);
    close(fd);
    // "<tid> (<name>) <state> ...": the name may hold a parenthesis, the fields after it do not.
    for (ssize_t at = read - 1; at > 0; --at) {
        if (text[at] == ')') {
            return at + 2 < read ? text[at + 2] : '?';
        }
    }
    return '?';
}

// Every other real-time thread of the process found running: one of them is over the limit.
void MoveBackRunningOthers(pid_t self)
{
    const int tasks = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (tasks < 0) {
        return;
    }
    alignas(dirent64) char entries[2048];
    for (ssize_t filled; (filled = getdents64(tasks, entries, sizeof entries)) > 0;) {
        for (ssize_t at = 0; at < filled;) {
            unsigned short length = 0;
            std::memcpy(&length, entries + at + offsetof(dirent64, d_reclen), sizeof length);
            const char* name = entries + at + offsetof(dirent64, d_name);
            at += length;
            pid_t tid = 0;
            for (; *name >= '0' && *name <= '9'; ++name) {
                tid = tid * 10 + (*name - '0');
            }
            if (*name == '\0' && tid > 0 && tid != self && IsRealTime(tid) && StateOf(tid) == 'R') {
                MoveBack(tid);
            }
        }
    }
    close(tasks);
}

// The soft limit, and the hard one where the broker asks for it: the hard limit ends the process,
// so it is left as the system gave it (unlimited as a rule) unless a broker must be asked.
bool SetLimits(bool forBroker)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) != 0) {
        return false;
    }
    const auto brokersMost = static_cast<rlim_t>(ThreadPriority::kRtHardUs);
    if (forBroker && (limit.rlim_max == RLIM_INFINITY || limit.rlim_max > brokersMost)) {
        limit.rlim_max = brokersMost;
    }
    limit.rlim_cur = SoftWithin(limit.rlim_max);
    return setrlimit(RLIMIT_RTTIME, &limit) == 0;
}

void OnRunaway(int)
{
    const int saved = errno;
    const pid_t self = gettid();
    if (IsRealTime(self)) {
        MoveBack(self);
    } else {
        MoveBackRunningOthers(self);
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_RTTIME, &limit) == 0) {
        limit.rlim_cur = SoftWithin(limit.rlim_max);
        setrlimit(RLIMIT_RTTIME, &limit);
    }
    trips.fetch_add(1, std::memory_order_relaxed);
    errno = saved;
}
} // namespace

bool Arm()
{
    struct sigaction current{};
    if (sigaction(SIGXCPU, nullptr, &current) == 0 && current.sa_handler != SIG_DFL &&
        current.sa_handler != SIG_IGN) {
        return true;
    }
    struct sigaction handler{};
    handler.sa_handler = &OnRunaway;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    if (sigaction(SIGXCPU, &handler, nullptr) != 0) {
        return false;
    }
    return SetLimits(false);
}

bool BoundForBroker()
{
    return SetLimits(true);
}

int Trips()
{
    return trips.load(std::memory_order_relaxed);
}
} // namespace RunawayWatchdog
