// The sound server's outputs, inputs and applications on the line model:
// which side a channel is heard on, the volume scale, and the card built
// from what the server last told.  Plain data in, plain data out: nothing
// here talks to the server.
#pragma once

#include "mixer/drivers/virtualdriver.h"

#include <pulse/channelmap.h>
#include <pulse/def.h>
#include <pulse/volume.h>

#include <QString>

#include <array>
#include <vector>

// One sink, source or playback stream as the server last told it.
struct PulseItem
{
    uint32_t index = PA_INVALID_INDEX;
    QString name;  // the server's name (sinks and sources)
    QString label; // what the user reads: a description, an application's name
    QString mediaName; // what a stream plays
    pa_cvolume volume{};
    pa_channel_map map{};
    bool mute = false;
    bool hasVolume = true;
    uint32_t sink = PA_INVALID_INDEX; // a stream's sink
    QString monitor;                  // a sink's monitor source
    bool isMonitor = false;           // a source that monitors a sink
    bool corked = false;              // a stream that is paused
    bool suspended = false;           // an output or input asleep
    uint64_t written = 0;             // sequence number of the last write
};

struct PulseState
{
    QString server;
    QString defaultSink, defaultSource;
    std::vector<PulseItem> sinks, sources, streams;

    std::vector<PulseItem> &list(PulseObject object);
    const std::vector<PulseItem> &list(PulseObject object) const;
    PulseItem *find(PulseObject object, uint32_t index);
    const PulseItem *find(PulseObject object, uint32_t index) const;
    const PulseItem *sinkNamed(const QString &name) const;
    const PulseItem *sourceNamed(const QString &name) const;
    // The inputs a user picks from: the sources that monitor no output.
    std::vector<const PulseItem *> inputs() const;
    // The default output and input; the first one when the server names
    // none that exists.
    const PulseItem *defaultSinkItem() const;
    const PulseItem *defaultSourceItem() const;
};

// A line's identity across rebuilds (MIXERLINE::dwUser): what it shows and
// the server's index.
inline uint32_t pulseLineKey(PulseObject object, uint32_t index)
{
    return (static_cast<uint32_t>(object) << 28) | (index & 0x0FFFFFFFu);
}
inline PulseObject pulseKeyObject(uint32_t key)
{
    return static_cast<PulseObject>(key >> 28);
}
inline uint32_t pulseKeyIndex(uint32_t key)
{
    return key & 0x0FFFFFFFu;
}

// Which side a channel is heard on: 0 left, 1 right, -1 neither.  A map
// without sides (aux channels) has its first two stand for them.
int pulseSide(const pa_channel_map &map, unsigned channel);
// Server volumes (0 .. 0x10000 = 100 %) and Sonvane's 0 .. 65535, which
// goes on past 100 % up to 150 % (PulseLoudest); louder reads as 150 %.
constexpr int32_t PulseLoudest = 98303;
int32_t pulseToMixer(uint32_t volume);
uint32_t pulseFromMixer(int32_t level);
// A line shows one channel or two sides.
int pulseLineChannels(const PulseItem &item);
// The levels a line shows: each side's loudest channel.
std::array<int32_t, 2> pulseSideLevels(const PulseItem &item);
// The item's volume with the sides marked `changed` set to `wanted`.  A
// side is as loud as its loudest channel: its other channels (rear, side)
// keep their balance to it, and the channels of neither side (centre, LFE)
// keep theirs to the louder side.
pa_cvolume pulseVolumeWithSides(const PulseItem &item, std::array<int32_t, 2> wanted, std::array<bool, 2> changed);

// The streams as the server listed them, in the order they came: those
// known `before` keep their order, new ones follow by index.
void keepArrivalOrder(std::vector<PulseItem> &streams, const std::vector<PulseItem> &before);

// The names of the applications' lines, in the order of `streams`: where
// two would read alike (two streams of one application), each adds what its
// stream plays, as in "Firefox — Radio".
std::vector<QString> pulseApplicationNames(const std::vector<PulseItem> &streams);
// What a line's fixed-size names cannot hold, and where an application's
// stream plays; nothing for a line that is not there.
LineDetails pulseLineDetails(const PulseState &state, uint32_t lineKey);

// The outputs (sinks) or the inputs (sources that monitor no output), by
// index, the default one marked as the card shows it.
std::vector<SoundEndpoint> pulseEndpoints(const PulseState &state, bool output);

// The card of the server: the default output with one source line per
// application (whichever output it plays on, so that one sent elsewhere
// keeps its line), and the default input with a MUX over the inputs and one
// source line per input.
VirtualCard mapPulseCard(const QString &productName, const PulseState &state);
// What tells two cards' line trees apart (names, identities, channels,
// controls): the same layout needs no rebuild.
QByteArray pulseLayout(const VirtualCard &card);

// Where a line's peaks are read: a source, or an output's monitor (only one
// application's stream on it when `monitorOf` is set).  Empty for a paused
// stream, and for a line that is gone.
struct PulsePeakSource
{
    QString source;
    uint32_t monitorOf = PA_INVALID_INDEX;
    int channels = 1;
    bool input = false; // a microphone or a line in, no output's monitor
    bool operator==(const PulsePeakSource &) const = default;
};
PulsePeakSource pulsePeakSource(const PulseState &state, uint32_t lineKey);
// Whether anything sounds on a line now: an output awake with a stream
// going on it, a stream that is not paused on an output awake, an input
// awake.
bool pulseLinePlaying(const PulseState &state, uint32_t lineKey);
