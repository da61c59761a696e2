#include "mixer/drivers/pulsepeaks.h"

#include <QTimer>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cmath>

namespace {
int32_t toMeter(float p)
{
    return static_cast<int32_t>(std::lround(std::clamp(p, 0.0f, 1.0f) * 32767.0f));
}
} // namespace

PulsePeaks::PulsePeaks()
{
    silence.setSingleShot(true);
    QObject::connect(&silence, &QTimer::timeout, &anchor, [this] { endSilentStream(); });
}

PulsePeaks::~PulsePeaks()
{
    close();
    // The context goes with us, and every stream on it.
    for (pa_stream *s : leaving) {
        pa_stream_set_state_callback(s, nullptr, nullptr);
        pa_stream_unref(s);
    }
}

void PulsePeaks::close()
{
    const bool wasMeasuring = stream != nullptr;
    if (stream) {
        pa_stream_set_read_callback(stream, nullptr, nullptr);
        pa_stream_set_suspended_callback(stream, nullptr, nullptr);
        if (pa_stream_get_state(stream) == PA_STREAM_CREATING) {
            // libpulse can end only a stream the server has made: one let
            // go of before then would stay on its device, recording, until
            // Sonvane quits.  PipeWire makes a passive stream only once its
            // device runs, so a meter moved on meanwhile left one behind
            // each time.
            pa_stream_set_state_callback(stream, &PulsePeaks::leavingState, this);
            leaving.push_back(stream);
        } else {
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            if (pa_stream_get_state(stream) == PA_STREAM_READY)
                pa_stream_disconnect(stream);
            pa_stream_unref(stream);
        }
        stream = nullptr;
    }
    silence.stop();
    streamKey = 0;
    measured = PulsePeakSource();
    peak = {0, 0};
    framePart = 0;
    // The line went quiet (its last stream ended, or the server went): one
    // more peak of silence, so no meter stays where the sound stopped.
    if (wasMeasuring) {
        gathered.push_back({0, 0});
        notifyArrived();
    }
}

// Hands the peaks gathered to the watcher, once per turn of the event loop
// however many fragments came.
void PulsePeaks::notifyArrived()
{
    if (notifyQueued)
        return;
    notifyQueued = true;
    QMetaObject::invokeMethod(
        &anchor,
        [this] {
            notifyQueued = false;
            std::vector<PeakPair> peaks;
            peaks.swap(gathered);
            if (arrived && !peaks.empty())
                arrived(peaks);
        },
        Qt::QueuedConnection);
}

// How much sound one fragment of the peak stream carries, and so how often
// it wakes us and the server.  Shown, two peaks a fragment: PulseAudio
// mixes its output as often as the shortest fragment any recording of it
// asks for, so one peak a fragment (40 ms) had it mix 25 times a second
// for us, which cost it as much again as our own drawing; two (80 ms) halve
// that, the meters move 12.5 times a second and show the later peak, and
// the earlier one is still counted and held.  PipeWire's server sends a
// peak every processing cycle (about 47 a second) whatever the rate asked
// for, so two make about 23 fragments a second there.  Hidden, a second of
// peaks a fragment: each peak still covers its own stretch of sound, so no
// over-peak is lost or merged with the next, but we (and the server, which
// may then keep its output's buffers long) wake about once a second.
pa_buffer_attr PulsePeaks::bufferAttr() const
{
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
    const std::size_t frames = shown ? 2 : (pipewire ? 48 : 25);
    attr.fragsize = static_cast<uint32_t>(frames * sizeof(float) * static_cast<std::size_t>(measured.channels));
    return attr;
}

void PulsePeaks::setShown(bool now)
{
    if (shown == now)
        return;
    shown = now;
    applyBufferAttr();
    watchSilence();
    if (shown && !playing)
        restMeters();
}

void PulsePeaks::setPlaying(bool now)
{
    if (playing == now)
        return;
    playing = now;
    // A sound that starts anew may have a stream that went quiet looked at
    // again.
    if (playing)
        silentKey = 0;
    watchSilence();
    if (shown && !playing)
        restMeters();
}

// PipeWire's server stops an output the moment nothing plays on it, and the
// monitor then says nothing more: the meters are told of the silence.
// Shown, at most one peak is held back then; hidden, the meters wait to be
// shown, so that the peaks the server still holds are counted first.
// (PulseAudio keeps an idle output running a few seconds before it sleeps,
// long enough to fill and hand over a hidden fragment.)
void PulsePeaks::restMeters()
{
    if (!stream)
        return;
    gathered.push_back({0, 0});
    notifyArrived();
}

// PipeWire's server may stop feeding a recording without telling its
// client (seen when the links into it are dropped, and when it is killed):
// the stream stays ready and the meters stand still
// while the sound plays.  A stream of a line that plays and has sent
// nothing for many fragments' time is ended and opened again, the way a
// stream the server says it ended is.  A new stream that is quiet as well
// is left alone until its line sends peaks or starts playing again, so a
// line that plays yet sends nothing costs one new stream, not one every
// few seconds.
void PulsePeaks::watchSilence()
{
    if (stream && playing && streamKey != silentKey && pa_stream_get_state(stream) == PA_STREAM_READY)
        silence.start(shown ? 2000 : 5000);
    else
        silence.stop();
}

void PulsePeaks::endSilentStream()
{
    if (!stream)
        return;
    silentKey = streamKey;
    close();
    if (failed)
        failed();
}

void PulsePeaks::applyBufferAttr()
{
    if (stream && pa_stream_get_state(stream) == PA_STREAM_READY) {
        const pa_buffer_attr attr = bufferAttr();
        if (pa_operation *o = pa_stream_set_buffer_attr(stream, &attr, nullptr, nullptr))
            pa_operation_unref(o);
    }
}

void PulsePeaks::follow(pa_context *context, uint32_t lineKey, const PulsePeakSource &source, bool onPipeWire)
{
    if (stream && streamKey == lineKey && measured == source)
        return;
    close();
    if (source.source.isEmpty() || !context)
        return;
    pipewire = onPipeWire;
    pa_sample_spec sampleFormat;
    sampleFormat.format = PA_SAMPLE_FLOAT32NE;
    sampleFormat.channels = static_cast<uint8_t>(source.channels);
    // Twenty-five peaks a second, each the loudest of 40 ms of sound: short
    // enough that bursts a frame apart count apart.
    sampleFormat.rate = 25;
    pa_channel_map map;
    if (source.channels == 2)
        pa_channel_map_init_stereo(&map);
    else
        pa_channel_map_init_mono(&map);
    pa_proplist *props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "peak");
    // An output's monitor is measured even while the output sleeps, and
    // must not wake it: PipeWire keeps an output running for any recording
    // of its monitor that is not marked passive, whatever the flag below
    // asks.  An input is measured only while its meter shows, and is kept
    // awake meanwhile, so that the meter shows what it hears: PipeWire
    // makes no passive stream of an input asleep until something else
    // wakes it, and one let go of meanwhile cannot be ended.
    if (!source.input)
        pa_proplist_sets(props, "node.passive", "true");
    stream = pa_stream_new_with_proplist(context, "Peak meter", &sampleFormat, &map, props);
    pa_proplist_free(props);
    if (!stream)
        return;
    if (source.monitorOf != PA_INVALID_INDEX)
        pa_stream_set_monitor_stream(stream, source.monitorOf);
    pa_stream_set_read_callback(stream, &PulsePeaks::peaksRead, this);
    pa_stream_set_state_callback(stream, &PulsePeaks::streamState, this);
    pa_stream_set_suspended_callback(stream, &PulsePeaks::streamSuspended, this);
    measured = source;
    const pa_buffer_attr attr = bufferAttr();
    const QByteArray name = source.source.toUtf8();
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_PEAK_DETECT | PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE
                                                      | (source.input ? 0 : PA_STREAM_DONT_INHIBIT_AUTO_SUSPEND));
    if (pa_stream_connect_record(stream, name.constData(), &attr, flags) < 0) {
        close();
        return;
    }
    streamKey = lineKey;
}

bool PulsePeaks::measuring(uint32_t *lineKey) const
{
    if (lineKey)
        *lineKey = streamKey;
    return stream != nullptr;
}

int PulsePeaks::peaksPerFragment() const
{
    if (!stream || pa_stream_get_state(stream) != PA_STREAM_READY)
        return 0;
    const pa_buffer_attr *attr = pa_stream_get_buffer_attr(stream);
    return attr ? static_cast<int>(attr->fragsize / (sizeof(float) * static_cast<std::size_t>(measured.channels))) : 0;
}

std::array<int32_t, 2> PulsePeaks::take(uint32_t lineKey)
{
    if (!stream || streamKey != lineKey)
        return {0, 0};
    const std::size_t last = static_cast<std::size_t>(measured.channels) - 1;
    const std::array<int32_t, 2> out{toMeter(peak[0]), toMeter(peak[std::min<std::size_t>(1, last)])};
    peak = {0, 0};
    return out;
}

// The output went to sleep, nothing playing: a last fragment may never come,
// so the meters are told of the silence.
void PulsePeaks::streamSuspended(pa_stream *s, void *data)
{
    auto *self = static_cast<PulsePeaks *>(data);
    if (s != self->stream)
        return;
    if (pa_stream_is_suspended(s) == 1) {
        self->silence.stop();
        self->framePart = 0;
        self->gathered.push_back({0, 0});
        self->notifyArrived();
    } else {
        self->watchSilence();
    }
}

void PulsePeaks::streamState(pa_stream *s, void *data)
{
    auto *self = static_cast<PulsePeaks *>(data);
    const pa_stream_state_t st = pa_stream_get_state(s);
    if (s == self->stream && st == PA_STREAM_READY) {
        self->watchSilence();
        if (self->ready)
            self->ready();
    }
    if (s == self->stream && (st == PA_STREAM_FAILED || st == PA_STREAM_TERMINATED)) {
        // Let go of it outside libpulse's call; the driver opens a new one
        // after a moment.
        pa_stream_set_read_callback(s, nullptr, nullptr);
        QTimer::singleShot(0, &self->anchor, [self, s] {
            if (self->stream == s) {
                self->close();
                if (self->failed)
                    self->failed();
            }
        });
    }
}

// A stream let go of while the server made it: ended as soon as it is made,
// released once it has ended (libpulse holds it through this call).
void PulsePeaks::leavingState(pa_stream *s, void *data)
{
    auto *self = static_cast<PulsePeaks *>(data);
    switch (pa_stream_get_state(s)) {
    case PA_STREAM_READY:
        pa_stream_disconnect(s);
        break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
        pa_stream_set_state_callback(s, nullptr, nullptr);
        std::erase(self->leaving, s);
        pa_stream_unref(s);
        break;
    default:
        break;
    }
}

void PulsePeaks::peaksRead(pa_stream *s, size_t, void *data)
{
    auto *self = static_cast<PulsePeaks *>(data);
    const void *bytes = nullptr;
    size_t length = 0;
    bool any = false;
    const auto channels = static_cast<std::size_t>(self->measured.channels);
    while (pa_stream_readable_size(s) > 0) {
        if (pa_stream_peek(s, &bytes, &length) < 0)
            break;
        if (length == 0)
            break;
        if (bytes) {
            // A fragment may end inside a frame; what is left of it waits
            // for the next one.
            const auto *samples = static_cast<const float *>(bytes);
            const std::size_t count = length / sizeof(float);
            for (std::size_t k = 0; k < count; ++k) {
                const float v = std::fabs(samples[k]);
                self->peak[self->framePart] = std::max(self->peak[self->framePart], v);
                self->frame[self->framePart] = v;
                if (++self->framePart >= channels) {
                    self->framePart = 0;
                    self->gathered.push_back({toMeter(self->frame[0]), toMeter(self->frame[channels - 1])});
                }
            }
            any = any || count > 0;
        }
        pa_stream_drop(s);
    }
    if (any) {
        self->silentKey = 0;
        self->watchSilence();
        self->notifyArrived();
    }
}
