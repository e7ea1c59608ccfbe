#pragma once

// The bound on a real-time thread's work between two sleeps (audio/ThreadPriority.h raises the
// threads). The kernel counts each thread's real-time run without sleeping against RLIMIT_RTTIME
// and, past the soft limit, sends SIGXCPU to the process, not to the thread: any thread that lets
// the signal in takes it. The handler therefore moves back to the ordinary class the thread that
// ran away, whichever thread it runs on:
//   - on a real-time thread, itself: the kernel hands the signal to the thread over the limit
//     when that thread lets it in (ThreadPriority lets it into every thread it raises itself);
//   - elsewhere, every real-time thread of the process found running, since the one over the
//     limit keeps the signal out (the sound server client's threads block every signal).
// It then puts the soft limit back, which the kernel raised by a second with the signal. The
// hard limit ends the process: it is set only for the desktop's broker, which grants nothing
// without one, and then a whole soft limit above the soft one. A handler on a thread of the
// ordinary class may wait for a processor that long on a loaded machine, so without the broker
// the program keeps the system's own (unlimited as a rule). All of it is async-signal-safe:
// system calls only.
namespace RunawayWatchdog {
// Installs the handler and the limits once for the process, whichever copy of this file (the
// program's or a module's) comes first. Any thread; never blocks.
bool Arm();

// Sets the hard limit the broker asks for (ThreadPriority::kRtHardUs), before it is asked.
bool BoundForBroker();

// How many times this copy's handler ran.
int Trips();
} // namespace RunawayWatchdog
