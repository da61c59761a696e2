// The peak stream of the one sound-server line whose meter is watched: a
// recording of its source (or of its output's monitor, or of one
// application's stream on it) at 25 frames a second with the server's peak
// detection, so that each frame is one peak.  It runs on the GLib main
// context that Qt dispatches, like the rest of the driver.
#pragma once

#include "mixer/drivers/mixerdriver.h"
#include "mixer/drivers/pulsemapping.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <functional>
#include <vector>

struct pa_context;
struct pa_stream;

class PulsePeaks
{
public:
    PulsePeaks();
    ~PulsePeaks();
    PulsePeaks(const PulsePeaks &) = delete;
    PulsePeaks &operator=(const PulsePeaks &) = delete;

    // Measures `source` for the line `lineKey` from now on: keeps the
    // stream that does so already, else opens a new one (none for an empty
    // source).  PipeWire's server sends its peaks at its own pace, which
    // the fragment sizes follow.
    void follow(pa_context *context, uint32_t lineKey, const PulsePeakSource &source, bool pipewire);
    void close();
    // Whether anyone sees the meters: while nobody does, the peaks come a
    // second's worth at a time.
    void setShown(bool shown);
    // Whether anything plays on the line: when it stops, shown meters are
    // told of the silence.
    void setPlaying(bool playing);
    // Where the peaks go as they arrive.
    void setArrived(PeaksArrived arrived) { this->arrived = std::move(arrived); }
    // Called, outside libpulse's call, when the server ends the stream, or
    // when a stream of a line that plays has said nothing for far longer
    // than a fragment takes.
    void setFailed(std::function<void()> failed) { this->failed = std::move(failed); }
    // Called when a stream the server made starts to deliver.
    void setReady(std::function<void()> ready) { this->ready = std::move(ready); }

    bool measuring(uint32_t *lineKey = nullptr) const;
    int peaksPerFragment() const;
    // The highest peak of each side since the last read, on the meter
    // scale; silence for a line that is not measured.
    std::array<int32_t, 2> take(uint32_t lineKey);

private:
    pa_buffer_attr bufferAttr() const;
    void notifyArrived();
    static void streamSuspended(pa_stream *s, void *data);
    static void streamState(pa_stream *s, void *data);
    static void leavingState(pa_stream *s, void *data);
    static void peaksRead(pa_stream *s, size_t, void *data);

    QObject anchor;
    pa_stream *stream = nullptr;
    // Streams let go of while the server was still making them: each is
    // ended once the server has made it.
    std::vector<pa_stream *> leaving;
    uint32_t streamKey = 0;
    PulsePeakSource measured;
    bool pipewire = false;
    std::array<float, 2> peak{0, 0};  // the highest since the last read
    std::vector<PeakPair> gathered;   // the peaks not yet handed on
    std::array<float, 2> frame{0, 0}; // the frame being read
    std::size_t framePart = 0;
    bool notifyQueued = false;
    bool shown = true;
    bool playing = true;
    void applyBufferAttr();
    void restMeters();
    // Runs while a ready stream's line plays; each fragment starts it anew.
    QTimer silence;
    uint32_t silentKey = 0; // a line whose new stream is left to say nothing
    void watchSilence();
    void endSilentStream();
    PeaksArrived arrived;
    std::function<void()> failed;
    std::function<void()> ready;
};
