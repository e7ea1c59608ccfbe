#pragma once

#include "audio/NullOutput.h"
#include "audio/OutputBufferGrowth.h"
#include "audio/OutputDevice.h"
#include "audio/OutputIdle.h"
#include "audio/ThreadWaitTime.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_time_event;
struct pa_io_event;
struct pa_buffer_attr;
struct pa_mainloop_api;
struct timeval;

// The system's default output straight on the sound server's own client library, where one
// answers. Through ALSA's plug-in every period wakes two threads (the device's and the
// plug-in's); here one thread renders on the server's request. After a stretch of silence the
// stream is corked, which costs no wake-ups and, unlike ending the stream, keeps the server's
// stream: the next play uncorks it, so the sound arrives whole, one buffer after the play, without
// the glitches a freshly built server stream shows on a busy machine. Same buffer as every
// output (OutputDevice::BufferMs): 16 ms, requested in 4 ms pieces. RBX_OUTPUT_PORTAUDIO (set to
// anything) sends the default output through PortAudio.
//
// A stream starved by a busy machine (its thread not run in time, as happens without the
// real-time class) runs dry and is heard as a silence. Before that, the thread is seen waiting for
// a processor, which on an idle machine it never does for long: the stream's buffer grows
// (OutputBufferGrowth, up to kMaxBufferMs) to more than four times the longest wait, so a longer
// stall passes unheard; it doubles too when the server runs dry all the same. After kQuietMs
// without a wait that the halved buffer would not hold as well, it halves again, back to the
// chosen buffer. The output trace notes the buffer in force. A sound started meanwhile still
// sounds at once (rejoin); a stop or a fade is heard that much later.
//
// A server that goes away (killed, restarted, the desktop's sound service ended) must not end a
// show. From then on a silent stand-in renders in real time, so sounds play on, end and report
// positions as on a working device, and the output's own loop tries a new connection a few times
// a second; once the server takes a stream again the stand-in stops and the stream carries the
// sound from that moment on. losses() counts the connections lost, for the operator to be told.
class PulseOutput : public OutputDevice
{
public:
    static constexpr int kIdleMs = OutputIdle::kDefaultIdleMs;
    static constexpr int kRetryMs = 250;
    static constexpr int kMaxBufferMs = 256;
    static constexpr int kQuietMs = 30000;
    // How long a write takes at most to reach the server, for a sound written where it reads next.
    static constexpr int kWriteLeadUs = 1500;
    // How far ahead of what the server plays now a joined sound begins at the earliest: the write's
    // way there and the server's taking back of what it had read ahead.
    static constexpr int kJoinLeadUs = 3000;

    PulseOutput(int rate, int channels, Render render);
    ~PulseOutput() override;
    // Connects to the sound server and opens a (corked) stream; false when no server answers.
    bool open();
    bool start() override;
    bool stop() override;
    bool running() const override { return running_.load(); }
    bool wake() override;
    int restarts() const override { return restarts_; }
    bool parked() const override { return connected_.load() && idle_.parked(); }
    int losses() const override { return losses_.load(); }
    void setLossNotice(int eventFd) override { lossNotice_ = eventFd; }
    void setStartNotice(int eventFd, Render join) override;
    bool connected() const override { return connected_.load(); }
    int bufferMs() const override { return bufferMs_.load(); }

private:
    static void OnWrite(pa_stream* stream, std::size_t bytes, void* self);
    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnUnderflow(pa_stream* stream, void* self);
    static void OnRetry(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when, void* self);
    void fill(std::size_t bytes); // mainloop thread, or any thread holding the mainloop's lock
    void uncork();                // with the mainloop's lock: runs again and writes what the server will take
    // Mainloop thread: mixes the streams started since into the queued sound the server has not
    // read yet and writes it again over the same stretch.
    void rejoin();
    // Into sent_, at written_.
    void keep(const float* frames, std::int64_t count);
    bool waitReady();
    void close();
    // With the mainloop's lock (or its thread stopped) from here on.
    bool connectContext();
    bool openStream();
    // The server's buffer for `ms` of sound, in the output's periods.
    pa_buffer_attr bufferAttr(int ms) const;
    // With the mainloop's lock: the stream's buffer follows growth_.
    void applyBuffer();
    void dropConnection();
    void connectionLost();
    void streamReady();
    void armRetry();
    void retryTick();
    void startStandIn();

    int rate_;
    int channels_;
    Render render_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    pa_time_event* retry_ = nullptr;
    pa_io_event* startEvent_ = nullptr;
    Render join_;
    // The last frames written (a ring as long as the largest server buffer), so a stream started
    // meanwhile can be mixed into what is still queued; written_ counts the frames written to the
    // present server stream, its write index.
    std::vector<float> sent_;
    std::int64_t written_ = 0;
    // written_ when the server last began playing (a start, or after running dry).
    std::int64_t playingFrom_ = 0;
    // Steady clock when the server last asked for sound (mainloop thread's).
    std::int64_t lastRequestNs_ = 0;
    // The buffer's size (mainloop thread's); its figure for the trace; and whether a change is
    // asked of the server and not yet taken.
    OutputBufferGrowth growth_;
    std::unique_ptr<ThreadWaitClock> waitClock_; // the mainloop thread's, made on its first request
    std::atomic<int> bufferMs_;
    bool bufferChanging_ = false;

    int retryTicks_ = 0;                  // ticks the current connection attempt has taken
    int probedAway_ = 0;                  // ticks the server's socket took no connection
    std::string serverSocket_;            // the server's socket where it is on this machine
    bool opened_ = false;                 // open() succeeded: from then on a lost server is waited for
    std::unique_ptr<NullOutput> standIn_; // renders while the server is away
    int restarts_ = 0;
    OutputIdle idle_;
    std::atomic<bool> running_{false};
    std::atomic<bool> connected_{false};
    std::atomic<int> losses_{0};
    int lossNotice_ = -1;
};
