#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

class Channel;
class LiveChannels;

// Renders the output one period at a time: per playing stream, the blocks the feeder prepared,
// the stream's effects, its level meter and its volume (evaluated on the engine clock per frame);
// then the master volume. Runs on the device callback (or the manual render): it never
// allocates, locks or logs.
class Mixer
{
public:
    static constexpr int kChunkFrames = 1024;

    Mixer(LiveChannels& live, int rate, int channels);

    // Out: frames x channels floats. nowNs: the engine clock at the first frame. True when a
    // stream was playing.
    bool render(float* out, int frames, std::int64_t nowNs);
    // Adds the streams started since to sound already rendered: `out` holds the last `frames`
    // frames render() made (as they were sent, after the master volume), which the device has
    // queued but not yet played. Each playing stream not mixed into that stretch is mixed in from
    // the stretch's start (from where it was last mixed, if that lies inside; later, if its
    // read-ahead is shorter than the rest), so it sounds that much sooner and goes on seamlessly
    // at the next render(). nowNs: the engine clock now, when the stretch starts to play. Same
    // thread and lock as render(); true when a stream was added.
    bool join(float* out, int frames, std::int64_t nowNs);
    // Drops blocks a seek has cut off; the manual render calls it before feeding.
    void discardStale();
    // The fewest frames a playing stream has ready (read-ahead left), -1 when none plays. For the
    // output trace; called on the device's thread after a render.
    int leastAheadFrames();
    void setMasterVolume(int volume) { masterTarget_.store(volume); }

    int rate() const { return rate_; }
    int channels() const { return channels_; }

private:
    bool renderChunk(float* out, int frames, std::int64_t nowNs);
    // Mixes the channel into out; the chunk's first frame is mixer frame `atFrame`.
    void mixChannel(Channel& channel, float* out, int frames, std::int64_t nowNs, std::int64_t atFrame);
    // Frames the channel has ready for the mixer (counted up to atMost), or -1 when its source
    // has ended (what is there is all that will come).
    static int readyFrames(Channel& channel, int atMost);
    // Mixes the channel alone into the first `frames` frames of out (already sent sound) under
    // the master volume, from mixer frame atFrame.
    void joinChannel(Channel& channel, float* out, int frames, std::int64_t nowNs, std::int64_t atFrame);
    void applyEffects(Channel& channel, float* buf, int frames);
    int pull(Channel& channel, float* dest, int frames);
    // The file under the channel changed: what was read ahead before fades out, then it stops.
    void fadeOutChanged(Channel& channel, float* buf, int frames);
    static void dropStale(Channel& channel);

    LiveChannels& live_;
    int rate_;
    int channels_;
    std::atomic<int> masterTarget_{100};
    float master_ = 1.0f;
    std::int64_t headFrame_ = 0; // frames render() has made so far
    std::vector<float> joined_;  // one chunk of a joining stream, before it is added
};
