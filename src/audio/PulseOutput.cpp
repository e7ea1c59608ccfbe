#include "audio/PulseOutput.h"

#include "audio/ThreadPriority.h"
#include "audio/ThreadWaitTime.h"

#include <sys/eventfd.h>

#include <pulse/pulseaudio.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace {
void Signal(pa_threaded_mainloop* loop)
{
    pa_threaded_mainloop_signal(loop, 0);
}

std::int64_t SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A request's handle is not needed; a dead connection gives none.
void Drop(pa_operation* operation)
{
    if (operation != nullptr) {
        pa_operation_unref(operation);
    }
}

// A connection attempt that has not reached a ready stream after this many retry ticks (a server
// that takes the connection and never answers) is dropped and begun again.
constexpr int kAttemptTicks = 3000 / PulseOutput::kRetryMs;

// The socket of a server on this machine ("unix:/path" or "/path"); empty for any other.
std::string LocalSocketPath(const char* server)
{
    std::string path = server != nullptr ? server : "";
    if (path.rfind("unix:", 0) == 0) {
        path.erase(0, 5);
    }
    return !path.empty() && path.front() == '/' ? path : std::string();
}

// Whether anything takes connections on the socket. Far cheaper than a new context, which reads
// the client configuration and sets up a memory pool only to learn that the server is still away.
bool SocketAnswers(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || path.size() >= sizeof(address.sun_path)) {
        if (fd >= 0) {
            ::close(fd);
        }
        return true; // cannot tell: the real connection is tried
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    const int error = errno;
    ::close(fd);
    return result == 0 || (error != ECONNREFUSED && error != ENOENT);
}
} // namespace

PulseOutput::PulseOutput(int rate, int channels, Render render)
    : rate_(rate), channels_(channels), render_(std::move(render)),
      growth_(rate, OutputDevice::BufferMs(), kMaxBufferMs, kQuietMs),
      bufferMs_(growth_.bufferMs()), idle_(OutputIdle::ParkAfterFrames(rate, kIdleMs))
{}

PulseOutput::~PulseOutput()
{
    close();
}

void PulseOutput::close()
{
    if (loop_ == nullptr) {
        return;
    }
    pa_threaded_mainloop_stop(loop_);
    // The loop's thread has ended: what it owned is this thread's now.
    standIn_.reset();
    if (retry_ != nullptr) {
        pa_threaded_mainloop_get_api(loop_)->time_free(retry_);
        retry_ = nullptr;
    }
    if (startEvent_ != nullptr) {
        pa_threaded_mainloop_get_api(loop_)->io_free(startEvent_);
        startEvent_ = nullptr;
    }
    dropConnection();
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
    running_.store(false);
    connected_.store(false);
}

void PulseOutput::dropConnection()
{
    // Callbacks first: a disconnect reports the ended state, which is no loss.
    if (stream_ != nullptr) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        // A stream its server dropped is no longer tied to a context: nothing to disconnect.
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) {
            pa_stream_disconnect(stream_);
        }
        pa_stream_unref(stream_);
        stream_ = nullptr;
    }
    if (context_ != nullptr) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
}

bool PulseOutput::connectContext()
{
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Rallybox");
    if (context_ == nullptr) {
        return false;
    }
    pa_context_set_state_callback(context_, &PulseOutput::OnContextState, this);
    // No autospawn: where no server runs the caller falls back to PortAudio at once.
    return pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0;
}

// With the lock held: waits until context and stream are ready; false on failure. A server that
// takes the connection but never answers would otherwise hold the caller for good: a timer on the
// output's own loop ends the wait after 3 s.
bool PulseOutput::waitReady()
{
    struct Deadline
    {
        pa_threaded_mainloop* loop;
        bool passed = false;
    } deadline{loop_};
    pa_time_event* timer = pa_context_rttime_new(
        context_, pa_rtclock_now() + 3 * PA_USEC_PER_SEC,
        [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* d) {
            auto* self = static_cast<Deadline*>(d);
            self->passed = true;
            Signal(self->loop);
        },
        &deadline);
    bool ready = false;
    for (;;) {
        const pa_context_state_t c = pa_context_get_state(context_);
        if (!PA_CONTEXT_IS_GOOD(c)) {
            break;
        }
        if (stream_ != nullptr) {
            const pa_stream_state_t s = pa_stream_get_state(stream_);
            if (!PA_STREAM_IS_GOOD(s)) {
                break;
            }
            if (s == PA_STREAM_READY) {
                ready = true;
                break;
            }
        } else if (c == PA_CONTEXT_READY) {
            ready = true;
            break;
        }
        if (deadline.passed || timer == nullptr) {
            break;
        }
        pa_threaded_mainloop_wait(loop_);
    }
    if (timer != nullptr) {
        pa_threaded_mainloop_get_api(loop_)->time_free(timer);
    }
    return ready;
}

bool PulseOutput::open()
{
    loop_ = pa_threaded_mainloop_new();
    if (loop_ == nullptr) {
        return false;
    }
    pa_threaded_mainloop_set_name(loop_, "rbx-output");
    if (!connectContext() || pa_threaded_mainloop_start(loop_) < 0) {
        close();
        return false;
    }
    pa_threaded_mainloop_lock(loop_);
    const bool ok = waitReady() && openStream() && waitReady();
    if (ok) {
        opened_ = true;
        connected_.store(true);
        serverSocket_ = LocalSocketPath(pa_context_get_server(context_));
    }
    pa_threaded_mainloop_unlock(loop_);
    if (!ok) {
        close();
    }
    return ok;
}

bool PulseOutput::openStream()
{
    pa_sample_spec format{PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(rate_),
                          static_cast<std::uint8_t>(channels_)};
    stream_ = pa_stream_new(context_, "Rallybox", &format, nullptr);
    if (stream_ == nullptr) {
        return false;
    }
    const pa_buffer_attr attr = bufferAttr(bufferMs_.load());
    pa_stream_set_state_callback(stream_, &PulseOutput::OnStreamState, this);
    pa_stream_set_write_callback(stream_, &PulseOutput::OnWrite, this);
    pa_stream_set_underflow_callback(stream_, &PulseOutput::OnUnderflow, this);
    // A new server stream starts its write index at 0; what was sent is kept for the largest buffer.
    written_ = 0;
    sent_.assign(static_cast<std::size_t>(bufferAttr(kMaxBufferMs).tlength / sizeof(float)), 0.0f);
    // The server's own clock tells where it plays now (rejoin): interpolated between its updates.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_EARLY_REQUESTS |
                                                      PA_STREAM_INTERPOLATE_TIMING |
                                                      PA_STREAM_AUTO_TIMING_UPDATE);
    return pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) == 0;
}

pa_buffer_attr PulseOutput::bufferAttr(int ms) const
{
    const auto frameBytes = static_cast<std::uint32_t>(sizeof(float) * channels_);
    const auto bytesFor = [&](int part) {
        return static_cast<std::uint32_t>(rate_ * part / 1000) * frameBytes;
    };
    pa_buffer_attr attr{};
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = bytesFor(ms);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = bytesFor(OutputDevice::PeriodMs());
    attr.fragsize = static_cast<std::uint32_t>(-1);
    return attr;
}

void PulseOutput::applyBuffer()
{
    bufferMs_.store(growth_.bufferMs());
    const pa_buffer_attr attr = bufferAttr(growth_.bufferMs());
    // Until the server has taken the new buffer its requests are measured against the old one.
    bufferChanging_ = true;
    Drop(pa_stream_set_buffer_attr(
        stream_, &attr,
        [](pa_stream*, int, void* self) { static_cast<PulseOutput*>(self)->bufferChanging_ = false; }, this));
}

// Mainloop thread: the server played out everything written, so a silence was heard.
void PulseOutput::OnUnderflow(pa_stream*, void* self)
{
    auto* out = static_cast<PulseOutput*>(self);
    if (!out->running_.load() || out->idle_.parked()) {
        return;
    }
    out->playingFrom_ = out->written_;
    // It reports running dry after the requests it made meanwhile: the wait behind those has
    // grown the buffer for this stall already.
    if (!out->bufferChanging_ && out->growth_.ranDry()) {
        out->applyBuffer();
    }
}

void PulseOutput::OnContextState(pa_context* context, void* self)
{
    auto* out = static_cast<PulseOutput*>(self);
    Signal(out->loop_);
    if (!out->opened_) {
        return; // open() follows the states itself
    }
    const pa_context_state_t state = pa_context_get_state(context);
    if (!PA_CONTEXT_IS_GOOD(state)) {
        out->connectionLost();
    } else if (state == PA_CONTEXT_READY && out->stream_ == nullptr) {
        out->openStream(); // a failure is dropped by the next retry tick
    }
}

void PulseOutput::OnStreamState(pa_stream* stream, void* self)
{
    auto* out = static_cast<PulseOutput*>(self);
    Signal(out->loop_);
    if (!out->opened_) {
        return;
    }
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (state == PA_STREAM_READY && !out->connected_.load()) {
        out->streamReady();
    } else if (!PA_STREAM_IS_GOOD(state)) {
        out->connectionLost();
    }
}

// Mainloop thread. The dead connection is dropped by the retry tick, outside its own callbacks.
void PulseOutput::connectionLost()
{
    if (!connected_.exchange(false)) {
        return;
    }
    losses_.fetch_add(1);
    if (lossNotice_ >= 0) {
        eventfd_write(lossNotice_, 1);
    }
    if (running_.load()) {
        startStandIn();
    }
    armRetry();
}

// Mainloop thread: a new stream is ready after a loss. It takes over from the stand-in at once.
void PulseOutput::streamReady()
{
    standIn_.reset();
    if (running_.load()) {
        playingFrom_ = written_;
        uncork();
    }
    connected_.store(true);
}

void PulseOutput::startStandIn()
{
    if (!standIn_) {
        standIn_ = std::make_unique<NullOutput>(rate_, channels_, render_);
        standIn_->start();
    }
}

void PulseOutput::armRetry()
{
    if (retry_ != nullptr) {
        return;
    }
    retryTicks_ = kAttemptTicks; // the first tick drops the dead connection and tries anew
    timeval when{};
    pa_timeval_add(pa_gettimeofday(&when), static_cast<pa_usec_t>(kRetryMs) * PA_USEC_PER_MSEC);
    retry_ = pa_threaded_mainloop_get_api(loop_)->time_new(pa_threaded_mainloop_get_api(loop_), &when,
                                                           &PulseOutput::OnRetry, this);
}

void PulseOutput::OnRetry(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self)
{
    static_cast<PulseOutput*>(self)->retryTick();
}

void PulseOutput::retryTick()
{
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    if (connected_.load()) {
        api->time_free(retry_);
        retry_ = nullptr;
        return;
    }
    const bool failed = context_ == nullptr || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) ||
                        (stream_ != nullptr && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_))) ||
                        (stream_ == nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY);
    if (failed || ++retryTicks_ > kAttemptTicks) {
        // While the server's socket takes no connection the server is away: only every few
        // seconds is a real connection tried then, in case it came back somewhere else.
        const bool away = failed && !serverSocket_.empty() && ++probedAway_ < kAttemptTicks &&
                          !SocketAnswers(serverSocket_);
        if (!away) {
            probedAway_ = 0;
            dropConnection();
            retryTicks_ = 0;
            // The context's state callback opens the stream once the server answers.
            connectContext();
        }
    }
    timeval when{};
    pa_timeval_add(pa_gettimeofday(&when), static_cast<pa_usec_t>(kRetryMs) * PA_USEC_PER_MSEC);
    api->time_restart(retry_, &when);
}

void PulseOutput::OnWrite(pa_stream*, std::size_t bytes, void* self)
{
    auto* out = static_cast<PulseOutput*>(self);
    out->lastRequestNs_ = SteadyNs();
    const bool realTime = ThreadPriority::KeepRaised(ThreadPriority::Role::Output);
    // How late the thread answers is not in the request (the server asks a period at a time and
    // stops once its whole buffer is asked for), nor in the time between requests (an idle server
    // spaces them as it likes): the time the thread waited for a processor is. In the real-time
    // class it waits only for the kernel, which a larger buffer would not make any sooner.
    if (!out->waitClock_) {
        out->waitClock_ = std::make_unique<ThreadWaitClock>();
    }
    const std::int64_t waitedNs = out->waitClock_->waitedSinceLast();
    if (!realTime && out->running_.load() && !out->idle_.parked() && waitedNs > 0 &&
        out->growth_.waited(waitedNs * out->rate_ / 1000000000)) {
        out->applyBuffer();
    }
    out->fill(bytes);
}

void PulseOutput::fill(std::size_t bytes)
{
    // Nothing is written while stopped or corked for silence: what a corked stream holds is
    // flushed on the next play, and a sound rendered into it would lose its start.
    if (!running_.load() || idle_.parked() || bytes == 0) {
        return;
    }
    void* data = nullptr;
    if (pa_stream_begin_write(stream_, &data, &bytes) < 0 || data == nullptr) {
        return; // a connection that just died: its state callback follows
    }
    const int frames = static_cast<int>(bytes / (sizeof(float) * channels_));
    const std::uint64_t ticket = idle_.periodStart();
    const bool sounding = render_(static_cast<float*>(data), frames);
    keep(static_cast<const float*>(data), frames);
    if (pa_stream_write(stream_, data, static_cast<std::size_t>(frames) * sizeof(float) * channels_, nullptr,
                        0, PA_SEEK_RELATIVE) < 0) {
        return;
    }
    if (idle_.periodDone(ticket, sounding, frames)) {
        Drop(pa_stream_cork(stream_, 1, nullptr, nullptr));
    }
    if (growth_.wrote(frames)) {
        applyBuffer();
    }
}

void PulseOutput::keep(const float* frames, std::int64_t count)
{
    const auto ringFrames = static_cast<std::int64_t>(sent_.size()) / channels_;
    // Only the last ring's worth matters; it goes in in at most two pieces.
    for (std::int64_t i = std::max<std::int64_t>(0, count - ringFrames); i < count;) {
        const std::int64_t at = (written_ + i) % ringFrames;
        const std::int64_t n = std::min(count - i, ringFrames - at);
        std::copy_n(frames + i * channels_, n * channels_, sent_.begin() + at * channels_);
        i += n;
    }
    written_ += count;
}

void PulseOutput::setStartNotice(int eventFd, Render join)
{
    if (loop_ == nullptr || eventFd < 0) {
        return;
    }
    pa_threaded_mainloop_lock(loop_);
    join_ = std::move(join);
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    startEvent_ = api->io_new(
        api, eventFd, PA_IO_EVENT_INPUT,
        [](pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
            eventfd_t count = 0;
            eventfd_read(fd, &count);
            static_cast<PulseOutput*>(self)->rejoin();
        },
        this);
    pa_threaded_mainloop_unlock(loop_);
}

void PulseOutput::rejoin()
{
    if (!join_ || !running_.load() || !connected_.load() || idle_.parked() || written_ == 0) {
        return;
    }
    const pa_buffer_attr* attr = pa_stream_get_buffer_attr(stream_);
    const std::size_t writable = pa_stream_writable_size(stream_);
    if (attr == nullptr || writable == static_cast<std::size_t>(-1)) {
        return;
    }
    // What the server holds unread, as its last request says: its buffer less what it asked for.
    // It reads a period at a time and asks for it at once: while its last request is recent
    // enough for this write to arrive before its next read, the new sound goes in where it reads
    // next; later, one period after that, since it may have read that period meanwhile (and
    // could take back only what it has not yet played of it).
    const auto frameBytes = static_cast<std::int64_t>(sizeof(float)) * channels_;
    const std::int64_t unread =
        (static_cast<std::int64_t>(attr->tlength) - static_cast<std::int64_t>(writable)) / frameBytes;
    const std::int64_t periodFrames = static_cast<std::int64_t>(attr->minreq) / frameBytes;
    const std::int64_t sinceRequestUs = (SteadyNs() - lastRequestNs_) / 1000;
    const bool beforeNextRead = sinceRequestUs < periodFrames * 1000000 / rate_ - kWriteLeadUs;
    const std::int64_t ringFrames = static_cast<std::int64_t>(sent_.size()) / channels_;
    std::int64_t span = std::min({unread - (beforeNextRead ? 0 : periodFrames), ringFrames, written_});
    // The requests tell what the server has read only as fresh as this thread took them: on a busy
    // machine one comes late and the server has read on meanwhile. What it has played by then it
    // cannot take back, and a sound laid over that would lose its head: by the server's clock the
    // join starts no earlier than what it plays now and the write's way there.
    pa_usec_t playingUs = 0;
    if (pa_stream_get_time(stream_, &playingUs) < 0) {
        return;
    }
    std::int64_t earliest = static_cast<std::int64_t>(playingUs + kJoinLeadUs) * rate_ / 1000000;
    // Until the server reports the stream playing again after a stop for silence, its clock stands
    // where the stop left it while the server plays on from there, and the first period it reads
    // at the resume it does not take back. (Its clock came from a report whose read index holds.)
    const pa_timing_info* timing = pa_stream_get_timing_info(stream_);
    if (timing != nullptr && timing->playing == 0) {
        earliest = std::max(earliest, timing->read_index / frameBytes + periodFrames +
                                          static_cast<std::int64_t>(kWriteLeadUs) * rate_ / 1000000);
    }
    span = std::min(span, written_ - earliest);
    // A stream the server has only just started playing (or again, after running dry) is read
    // ahead of its requests and can take back only what it has played since: its first buffer
    // after that is left as written.
    if (span <= 0 || written_ - playingFrom_ < 2 * static_cast<std::int64_t>(attr->tlength) / frameBytes) {
        return;
    }
    std::size_t bytes = static_cast<std::size_t>(span * frameBytes);
    void* data = nullptr;
    if (pa_stream_begin_write(stream_, &data, &bytes) < 0 || data == nullptr ||
        bytes < static_cast<std::size_t>(span * frameBytes)) {
        if (data != nullptr) {
            pa_stream_cancel_write(stream_);
        }
        return;
    }
    auto* frames = static_cast<float*>(data);
    const std::int64_t from = written_ - span;
    for (std::int64_t i = 0; i < span;) {
        const std::int64_t at = (from + i) % ringFrames;
        const std::int64_t n = std::min(span - i, ringFrames - at);
        std::copy_n(sent_.begin() + at * channels_, n * channels_, frames + i * channels_);
        i += n;
    }
    if (!join_(frames, static_cast<int>(span))) {
        pa_stream_cancel_write(stream_);
        return;
    }
    // Written at its own place in the stream: what the server has read meanwhile it takes back
    // and mixes again, so the sounds already playing go on without a jump.
    written_ = from;
    keep(frames, span);
    pa_stream_write(stream_, frames, static_cast<std::size_t>(span * frameBytes), nullptr, from * frameBytes,
                    PA_SEEK_ABSOLUTE);
}

bool PulseOutput::start()
{
    if (!opened_) {
        return false;
    }
    // Running from under the lock: the server's first request (its whole buffer, asked for while
    // the stream was corked) is the start's to fill, not a sign of a late thread.
    pa_threaded_mainloop_lock(loop_);
    if (running_.exchange(true)) {
        pa_threaded_mainloop_unlock(loop_);
        return true;
    }
    if (connected_.load()) {
        playingFrom_ = written_;
        uncork();
    } else {
        startStandIn();
    }
    pa_threaded_mainloop_unlock(loop_);
    return true;
}

void PulseOutput::uncork()
{
    idle_.resumed();
    // What the thread waited while the stream was stopped held up no sound.
    if (waitClock_) {
        waitClock_->waitedSinceLast();
    }
    Drop(pa_stream_cork(stream_, 0, nullptr, nullptr));
    const std::size_t writable = pa_stream_writable_size(stream_);
    fill(writable == static_cast<std::size_t>(-1) ? 0 : writable);
    // The feeder may have told of a sound's first blocks while the stream was still corked.
    rejoin();
}

bool PulseOutput::wake()
{
    if (!running_.load() || (connected_.load() && !idle_.demand())) {
        return true;
    }
    pa_threaded_mainloop_lock(loop_);
    if (connected_.load()) {
        // The silence still queued stays: it plays out first (one buffer at most) and the server
        // then asks for more, which the sound fills. Flushing it would save that buffer but the
        // server's resumed mix drops the first few ms written after a flush: a cut start, heard
        // as a click.
        uncork();
        ++restarts_;
    } else if (standIn_) {
        standIn_->wake();
    }
    pa_threaded_mainloop_unlock(loop_);
    return true;
}

bool PulseOutput::stop()
{
    if (!opened_ || !running_.exchange(false)) {
        return true;
    }
    pa_threaded_mainloop_lock(loop_);
    if (connected_.load()) {
        Drop(pa_stream_cork(stream_, 1, nullptr, nullptr));
    }
    standIn_.reset();
    pa_threaded_mainloop_unlock(loop_);
    return true;
}
