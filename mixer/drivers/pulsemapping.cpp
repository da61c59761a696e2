/*
 * Turns the sinks, sources and streams held in a PulseState into a mixer card, and later answers
 * questions about that card's lines from the state. mapPulseCard picks the default output and
 * input, names the applications and gives each line a key; pulseLineDetails, pulsePeakSource and
 * pulseLinePlaying take such a key apart to find the item behind it. For volumes, pulseSideLevels
 * reduces an item's channels to two levels and pulseVolumeWithSides spreads two levels back over
 * the channels. Nothing is kept between calls, and the item pointers point into the state's own
 * vectors, so they hold only until those change.
 */
#include "mixer/drivers/pulsemapping.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

std::vector<PulseItem> &PulseState::list(PulseObject object)
{
    // Whatever is neither Sink nor Stream gets the sources, so a further kind of object would land
    // there silently.
    return object == PulseObject::Sink ? sinks : object == PulseObject::Stream ? streams : sources;
}

const std::vector<PulseItem> &PulseState::list(PulseObject object) const
{
    // The cast lets both overloads share one choice; list() picks a vector and changes nothing, so
    // the const state stays as it is.
    return const_cast<PulseState *>(this)->list(object);
}

PulseItem *PulseState::find(PulseObject object, uint32_t index)
{
    // The search stays within one kind of object, because the server numbers each kind separately:
    // a sink and a stream may both have index 5.
    for (PulseItem &i : list(object))
        if (i.index == index)
            return &i;
    return nullptr;
}

const PulseItem *PulseState::find(PulseObject object, uint32_t index) const
{
    return const_cast<PulseState *>(this)->find(object, index);
}

namespace {
const PulseItem *named(const std::vector<PulseItem> &items, const QString &name)
{
    for (const PulseItem &i : items)
        if (i.name == name)
            return &i;
    return nullptr;
}
} // namespace

const PulseItem *PulseState::sinkNamed(const QString &name) const
{
    return named(sinks, name);
}

const PulseItem *PulseState::sourceNamed(const QString &name) const
{
    return named(sources, name);
}

std::vector<const PulseItem *> PulseState::inputs() const
{
    // The recording selection holds one value per input, and a value
    // request holds at most 31 of them.
    std::vector<const PulseItem *> out;
    // Inputs past the 31st are dropped in list order. The selector, the input lines and the
    // endpoint list are all built from this result, so they leave out the same ones.
    for (const PulseItem &s : sources)
        if (!s.isMonitor && out.size() < 31)
            out.push_back(&s);
    return out;
}

const PulseItem *PulseState::defaultSinkItem() const
{
    const PulseItem *sink = sinkNamed(defaultSink);
    return sink ? sink : sinks.empty() ? nullptr : &sinks.front();
}

const PulseItem *PulseState::defaultSourceItem() const
{
    // A monitor is accepted if the server names it as the default, since sourceNamed searches all
    // sources. Without a match the first real input is taken, and a monitor stands in only when
    // there is no input at all.
    const PulseItem *source = sourceNamed(defaultSource);
    if (!source && !inputs().empty())
        source = inputs().front();
    return source ? source : sources.empty() ? nullptr : &sources.front();
}

// ------------------------------------------------------------ volumes

int pulseSide(const pa_channel_map &map, unsigned channel)
{
    switch (map.map[channel]) {
    case PA_CHANNEL_POSITION_FRONT_LEFT:
    case PA_CHANNEL_POSITION_REAR_LEFT:
    case PA_CHANNEL_POSITION_SIDE_LEFT:
    case PA_CHANNEL_POSITION_FRONT_LEFT_OF_CENTER:
    case PA_CHANNEL_POSITION_TOP_FRONT_LEFT:
    case PA_CHANNEL_POSITION_TOP_REAR_LEFT:
        return 0;
    case PA_CHANNEL_POSITION_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_REAR_RIGHT:
    case PA_CHANNEL_POSITION_SIDE_RIGHT:
    case PA_CHANNEL_POSITION_FRONT_RIGHT_OF_CENTER:
    case PA_CHANNEL_POSITION_TOP_FRONT_RIGHT:
    case PA_CHANNEL_POSITION_TOP_REAR_RIGHT:
        return 1;
    default:
        break;
    }
    // Reached by centre, LFE, mono and aux positions. With a front left or right in the map such a
    // channel belongs to neither side: in front left, front right, centre, the centre gives -1.
    // Without one, position in the map decides: aux0, aux1, aux2 give 0, 1, -1.
    bool sided = false;
    for (unsigned c = 0; c < map.channels && !sided; ++c)
        sided = map.map[c] == PA_CHANNEL_POSITION_FRONT_LEFT || map.map[c] == PA_CHANNEL_POSITION_FRONT_RIGHT;
    return sided ? -1 : channel < 2 ? static_cast<int>(channel) : -1;
}

int32_t pulseToMixer(uint32_t volume)
{
    // 100 %, 65536 on the server, becomes 65535; 150 %, 98304, becomes 98302.5 and rounds up to
    // 98303, which is PulseLoudest.
    const double v = std::round(static_cast<double>(volume) * 65535.0 / PA_VOLUME_NORM);
    return static_cast<int32_t>(std::clamp(v, 0.0, static_cast<double>(PulseLoudest)));
}

uint32_t pulseFromMixer(int32_t level)
{
    // The server's steps are slightly finer than the mixer's, so a level in range survives the
    // trip there and back: 98303 is sent as 98305, which pulseToMixer reads as 98303 again.
    const int32_t l = std::clamp(level, 0, PulseLoudest);
    return static_cast<uint32_t>(std::round(static_cast<double>(l) * PA_VOLUME_NORM / 65535.0));
}

int pulseLineChannels(const PulseItem &item)
{
    return item.map.channels >= 2 ? 2 : 1;
}

namespace {
// Each side's loudest channel.
std::array<uint32_t, 2> sideTops(const pa_cvolume &volume, const pa_channel_map &map)
{
    // The loop counts the volume's channels but looks their sides up in the map, so the two must
    // describe the same channels. A side that no channel belongs to stays at 0.
    std::array<uint32_t, 2> top{0, 0};
    for (unsigned ch = 0; ch < volume.channels; ++ch)
        if (const int side = pulseSide(map, ch); side >= 0)
            top[static_cast<std::size_t>(side)] = std::max(top[static_cast<std::size_t>(side)], volume.values[ch]);
    return top;
}

// A channel's volume moved as its reference moves from `from` to `to`; a
// channel whose reference was silent takes `to` itself.
pa_volume_t rescale(pa_volume_t v, pa_volume_t from, pa_volume_t to)
{
    // With `from` at 0 there is no ratio to keep and the division below would fail. The balance
    // within a silenced side is therefore lost: raised again, its channels all come back equally
    // loud.
    if (from == 0 || v == from)
        return to;
    // The product needs 64 bits, and adding from / 2 rounds to the nearest step. When the
    // reference goes from 40000 to 20000, a rear channel at 20000 gives 400020000 / 40000, so
    // 10000.
    const uint64_t scaled = (static_cast<uint64_t>(v) * to + from / 2) / from;
    return static_cast<pa_volume_t>(std::min<uint64_t>(scaled, PA_VOLUME_MAX));
}
} // namespace

std::array<int32_t, 2> pulseSideLevels(const PulseItem &item)
{
    // A mono line reports its one level for both sides, so callers can read either entry.
    if (pulseLineChannels(item) == 1) {
        const int32_t level = pulseToMixer(pa_cvolume_max(&item.volume));
        return {level, level};
    }
    const std::array<uint32_t, 2> top = sideTops(item.volume, item.map);
    return {pulseToMixer(top[0]), pulseToMixer(top[1])};
}

pa_cvolume pulseVolumeWithSides(const PulseItem &item, std::array<int32_t, 2> wanted, std::array<bool, 2> changed)
{
    pa_cvolume volume = item.volume;
    // On a mono line only the first entry counts; a change marked for the second alone leaves the
    // volume as it was. pa_cvolume_set needs at least one channel, hence the 1 for an item that
    // has none.
    if (pulseLineChannels(item) == 1) {
        if (changed[0])
            pa_cvolume_set(&volume, volume.channels ? volume.channels : 1, pulseFromMixer(wanted[0]));
        return volume;
    }
    // The old tops are taken before any channel is rewritten, as every ratio below refers to them.
    // `next` starts as a copy so that an unchanged side still counts when the louder side is
    // sought.
    const std::array<uint32_t, 2> top = sideTops(volume, item.map);
    std::array<uint32_t, 2> next = top;
    for (std::size_t side = 0; side < 2; ++side)
        if (changed[side])
            next[side] = pulseFromMixer(wanted[side]);
    for (unsigned ch = 0; ch < volume.channels; ++ch) {
        const int side = pulseSide(item.map, ch);
        // With tops of 40000 and 30000, lowering the left to 20000 makes the right the louder side
        // at 30000. A centre at 40000 then goes to 30000 and does not follow the left down to
        // 20000.
        if (side < 0)
            volume.values[ch] = rescale(volume.values[ch], std::max(top[0], top[1]), std::max(next[0], next[1]));
        else if (changed[static_cast<std::size_t>(side)])
            volume.values[ch]
                = rescale(volume.values[ch], top[static_cast<std::size_t>(side)], next[static_cast<std::size_t>(side)]);
    }
    return volume;
}

// -------------------------------------------------------------- lines

void keepArrivalOrder(std::vector<PulseItem> &streams, const std::vector<PulseItem> &before)
{
    // The sort key is the position in `before`, then the index. Unknown streams all get the
    // position past the end, so they sort last, by index: with 7, 3 before and 3, 5, 7, 9 now, the
    // order becomes 7, 3, 5, 9. `before` must be a different vector from the one being sorted.
    const auto arrival = [&](const PulseItem &i) {
        const auto at = std::find_if(before.begin(), before.end(), [&](const PulseItem &o) { return o.index == i.index; });
        return std::make_pair(at - before.begin(), i.index);
    };
    std::sort(streams.begin(), streams.end(),
              [&](const PulseItem &a, const PulseItem &b) { return arrival(a) < arrival(b); });
}

std::vector<QString> pulseApplicationNames(const std::vector<PulseItem> &streams)
{
    // The result has one name per stream at the same position; mapPulseCard and pulseLineDetails
    // both index it that way.
    std::vector<QString> names;
    for (const PulseItem &s : streams) {
        const bool shared = std::count_if(streams.begin(), streams.end(),
                                          [&](const PulseItem &o) { return o.label == s.label; })
            > 1;
        // A stream that plays nothing named, or something named like its application, keeps the
        // bare label and is left to the numbering below.
        names.push_back(shared && !s.mediaName.isEmpty() && s.mediaName != s.label
                            ? s.label + QStringLiteral(" \u2014 ") + s.mediaName
                            : s.label);
    }
    // Streams that still read alike (a browser names each of its streams
    // "Playback") are told apart by their number among them.
    for (std::size_t k = 0; k < names.size(); ++k) {
        const auto alike = std::count(names.begin(), names.end(), names[k]);
        if (alike < 2)
            continue;
        // A copy, because the loop below also renames names[k] itself and would then no longer
        // recognise the others. Three lines "Firefox" become "Firefox (1)", "Firefox (2)" and
        // "Firefox (3)", in the order of the streams.
        const QString name = names[k];
        int n = 0;
        for (QString &other : names)
            if (other == name)
                other += QStringLiteral(" (%1)").arg(++n);
    }
    return names;
}

LineDetails pulseLineDetails(const PulseState &state, uint32_t lineKey)
{
    LineDetails out;
    const PulseObject object = pulseKeyObject(lineKey);
    const PulseItem *item = state.find(object, pulseKeyIndex(lineKey));
    if (!item)
        return out;
    QString name = item->label;
    if (object == PulseObject::Stream) {
        // find returned a pointer into state.streams, so the subtraction gives the stream's
        // position, which is also that of its name.
        name = pulseApplicationNames(state.streams)[static_cast<std::size_t>(item - state.streams.data())];
        if (const PulseItem *sink = state.find(PulseObject::Sink, item->sink))
            out.endpoint = sink->name;
        out.movable = true;
    }
    // The full name is handed out only if fitting it to the fixed-size field changed it; otherwise
    // the line's own name already says everything.
    if (fittedName(name, MIXER_LONG_NAME_CHARS) != name.toUtf8())
        out.name = name;
    return out;
}

std::vector<SoundEndpoint> pulseEndpoints(const PulseState &state, bool output)
{
    std::vector<SoundEndpoint> out;
    const PulseItem *chosen = output ? state.defaultSinkItem() : state.defaultSourceItem();
    // The default is recognised by address, so `add` must be given the state's own items, not
    // copies. When the default input is a monitor, inputs() leaves it out and no entry is marked.
    const auto add = [&](const PulseItem &i) { out.push_back({i.name, i.label, &i == chosen}); };
    if (output)
        std::for_each(state.sinks.begin(), state.sinks.end(), add);
    else
        for (const PulseItem *i : state.inputs())
            add(*i);
    return out;
}

namespace {
VirtualLine lineFor(const PulseItem &item, const QString &name, PulseObject object, uint32_t type, bool withMute)
{
    const int channels = pulseLineChannels(item);
    VirtualLine l = makeLine(name, type, channels);
    // The key comes from the server's index, not from the line's place in the card, so it still
    // finds the same item after a rebuild has shifted the lines.
    l.info.dwUser = pulseLineKey(object, item.index);
    const auto target = [&](PulseBinding binding) { return PulseTarget{binding, object, {item.index}}; };
    if (item.hasVolume) {
        l.controls.push_back(makeControl(MIXERCONTROL_CONTROLTYPE_VOLUME, QStringLiteral("Volume"), channels == 1,
                                         l.info.cChannels, target(PulseBinding::Volume)));
        // The server amplifies past 100 %: the line says how far it goes.
        l.controls.back().info.Bounds.lMaximum = PulseLoudest;
    }
    if (withMute)
        l.controls.push_back(makeControl(MIXERCONTROL_CONTROLTYPE_MUTE,
                                         QCoreApplication::translate("Controls", "Mute"), true, l.info.cChannels,
                                         target(PulseBinding::Mute)));
    l.controls.push_back(makeControl(MIXERCONTROL_CONTROLTYPE_PEAKMETER, QStringLiteral("Peak"), false,
                                     l.info.cChannels, target(PulseBinding::Peak)));
    return l;
}
} // namespace

VirtualCard mapPulseCard(const QString &productName, const PulseState &state)
{
    VirtualCard card;
    copyName(card.caps.szPname, fittedName(productName, MAXPNAMELEN).constData());
    card.caps.wMid = 2;
    // With no sink the input becomes the first destination, and with neither a sink nor a source
    // the card has none, so a destination's position does not tell which kind it is.
    if (const PulseItem *sink = state.defaultSinkItem()) {
        VirtualDestination dest;
        dest.line = lineFor(*sink, sink->label, PulseObject::Sink, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, true);
        const std::vector<QString> names = pulseApplicationNames(state.streams);
        // Every application gets its line: the windows grow strips for all.
        for (std::size_t k = 0; k < state.streams.size(); ++k)
            dest.sources.push_back(lineFor(state.streams[k], names[k], PulseObject::Stream,
                                               MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, true));
        card.destinations.push_back(std::move(dest));
    }
    if (const PulseItem *source = state.defaultSourceItem()) {
        VirtualDestination dest;
        // The default input usually appears twice, here as the destination and below among the
        // sources. Both lines are made from the same item and carry the same key.
        dest.line = lineFor(*source, source->label, PulseObject::Source, MIXERLINE_COMPONENTTYPE_DST_WAVEIN, true);
        const std::vector<const PulseItem *> in = state.inputs();
        if (!in.empty()) {
            // Names and indices are filled in step: the selector's item k shows names[k] and
            // stands for the source with indices[k].
            std::vector<uint32_t> indices;
            QStringList names;
            for (const PulseItem *i : in) {
                indices.push_back(i->index);
                names << i->label;
            }
            VirtualControl mux = makeControl(MIXERCONTROL_CONTROLTYPE_MUX, QStringLiteral("Input"), true,
                                             dest.line.info.cChannels,
                                             PulseTarget{PulseBinding::Select, PulseObject::Source, indices},
                                             static_cast<int>(in.size()));
            mux.itemNames = names;
            // The selector has to stay the last control of the line, because pulseLayout takes the
            // item names from there.
            dest.line.controls.push_back(std::move(mux));
            // Without a mute of their own, the inputs' lamps show the
            // selection.
            for (const PulseItem *i : in)
                dest.sources.push_back(
                    lineFor(*i, i->label, PulseObject::Source, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, false));
        }
        card.destinations.push_back(std::move(dest));
    }
    numberCard(card);
    return card;
}

QByteArray pulseLayout(const VirtualCard &card)
{
    // Volumes, mutes and the output an application plays on are left out, so a change in those
    // gives the same layout. The order of the lines does count.
    QByteArray out(card.caps.szPname);
    for (const VirtualDestination &d : card.destinations)
        for (int s = -1; s < static_cast<int>(d.sources.size()); ++s) {
            const VirtualLine &l = s < 0 ? d.line : d.sources[static_cast<std::size_t>(s)];
            out += '|' + QByteArray(l.info.szName) + ':' + QByteArray::number(l.info.dwUser) + ':'
                + QByteArray::number(l.info.cChannels);
            for (const VirtualControl &c : l.controls)
                out += ',' + QByteArray::number(c.info.dwControlType) + '/' + QByteArray::number(c.items);
            for (const QString &n : d.line.controls.empty() ? QStringList() : d.line.controls.back().itemNames)
                out += '/' + n.toUtf8();
        }
    return out;
}

// -------------------------------------------------------------- peaks

bool pulseLinePlaying(const PulseState &state, uint32_t lineKey)
{
    const PulseObject object = pulseKeyObject(lineKey);
    // Key 0 means no line and is never looked up.
    const PulseItem *item = lineKey ? state.find(object, pulseKeyIndex(lineKey)) : nullptr;
    if (!item)
        return false;
    // A device asleep sends nothing, on PipeWire not even word that it
    // sleeps.
    if (object == PulseObject::Stream) {
        // A stream whose sink is not in the state counts as playing unless it is paused.
        const PulseItem *sink = state.find(PulseObject::Sink, item->sink);
        return !item->corked && !(sink && sink->suspended);
    }
    if (item->suspended)
        return false;
    if (object == PulseObject::Sink)
        return std::any_of(state.streams.begin(), state.streams.end(),
                           [&](const PulseItem &s) { return s.sink == item->index && !s.corked; });
    return true;
}

// An output is measured even with nothing playing: a sound that starts from
// silence is as often as not loudest at its very start, and a monitor opened
// only once the server tells of the new stream comes after the server has
// mixed that start.  The peak stream lets the output sleep when it is idle,
// and asleep it sends nothing, so this costs nothing while all is quiet.  A
// paused application's stream has nothing to measure.
PulsePeakSource pulsePeakSource(const PulseState &state, uint32_t lineKey)
{
    PulsePeakSource out;
    if (!lineKey)
        return out;
    const PulseObject object = pulseKeyObject(lineKey);
    const PulseItem *item = state.find(object, pulseKeyIndex(lineKey));
    if (!item || (object == PulseObject::Stream && item->corked))
        return out;
    // Set for each kind of line, as it decides whether the peak stream is opened in mono or stereo
    // and how its samples are split into frames.
    out.channels = pulseLineChannels(*item);
    if (object == PulseObject::Sink) {
        out.source = item->monitor;
    } else if (object == PulseObject::Source) {
        out.source = item->name;
        out.input = !item->isMonitor;
    } else if (const PulseItem *sink = state.find(PulseObject::Sink, item->sink)) {
        // An application is measured on the monitor of the output it plays on now. Once it moves,
        // the result differs from the earlier one, and PulsePeaks::follow closes its stream and
        // opens another. If the sink is not known, `source` stays empty and nothing is opened.
        out.source = sink->monitor;
        out.monitorOf = item->index;
    }
    return out;
}
