#include "mixer/drivers/pulsedriver.h"

#include <QEventLoop>
#include <QTimer>

#include <pulse/glib-mainloop.h>
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <tuple>

namespace {

// One sink, source or playback stream as the server last told it.
struct PulseItem
{
    uint32_t index = PA_INVALID_INDEX;
    QString name;  // the server's name (sinks and sources)
    QString label; // what the user reads
    pa_cvolume volume{};
    pa_channel_map map{};
    bool mute = false;
    bool hasVolume = true;
    uint32_t sink = PA_INVALID_INDEX; // a stream's sink
    QString monitor;                  // a sink's monitor source
    bool isMonitor = false;           // a source that monitors a sink
    bool corked = false;              // a stream that is paused
    uint64_t written = 0;             // sequence number of the last write
};

struct PulseState
{
    QString server;
    QString defaultSink, defaultSource;
    std::vector<PulseItem> sinks, sources, streams;

    std::vector<PulseItem> &list(int object)
    {
        return object == PulseObject::Sink ? sinks : object == PulseObject::Stream ? streams : sources;
    }
    PulseItem *find(int object, uint32_t index)
    {
        for (PulseItem &i : list(object))
            if (i.index == index)
                return &i;
        return nullptr;
    }
    const PulseItem *byName(const std::vector<PulseItem> &items, const QString &name) const
    {
        for (const PulseItem &i : items)
            if (i.name == name)
                return &i;
        return nullptr;
    }
};

// Which side a channel is heard on: 0 left, 1 right, -1 neither.
int sideOf(const pa_channel_map &map, unsigned channel)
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
    // A map without sides (aux channels): the first two stand for them.
    bool sided = false;
    for (unsigned c = 0; c < map.channels && !sided; ++c)
        sided = map.map[c] == PA_CHANNEL_POSITION_FRONT_LEFT || map.map[c] == PA_CHANNEL_POSITION_FRONT_RIGHT;
    return sided ? -1 : channel < 2 ? static_cast<int>(channel) : -1;
}

// A channel's volume moved as its reference moves from `from` to `to`; a
// channel whose reference was silent takes `to` itself.
pa_volume_t rescale(pa_volume_t v, pa_volume_t from, pa_volume_t to)
{
    if (from == 0 || v == from)
        return to;
    const uint64_t scaled = (static_cast<uint64_t>(v) * to + from / 2) / from;
    return static_cast<pa_volume_t>(std::min<uint64_t>(scaled, PA_VOLUME_MAX));
}

int lineChannels(const PulseItem &item)
{
    return item.map.channels >= 2 ? 2 : 1;
}

QString itemText(const pa_proplist *props, const char *key)
{
    const char *v = props ? pa_proplist_gets(props, key) : nullptr;
    return v ? QString::fromUtf8(v) : QString();
}

} // namespace

struct PulseMixerDriver::Impl
{
    explicit Impl(PulseMixerDriver *owner) : owner(owner)
    {
        mainloop = pa_glib_mainloop_new(nullptr);
        fetchTimer.setSingleShot(true);
        fetchTimer.setInterval(0);
        QObject::connect(&fetchTimer, &QTimer::timeout, &anchor, [this] { startFetch(); });
        retryTimer.setSingleShot(true);
        retryTimer.setInterval(retryBase / 2);
        QObject::connect(&retryTimer, &QTimer::timeout, &anchor, [this] { connectContext(); });
        streamTimer.setSingleShot(true);
        streamTimer.setInterval(0);
        QObject::connect(&streamTimer, &QTimer::timeout, &anchor, [this] { updateStream(); });
    }
    ~Impl()
    {
        closeStream();
        dropContext();
        pa_glib_mainloop_free(mainloop);
    }

    PulseMixerDriver *owner;
    pa_glib_mainloop *mainloop = nullptr;
    pa_context *context = nullptr;
    bool ready = false;
    bool failed = false; // the last connection ended or never came
    bool initialised = false;
    std::function<void()> settled; // the first connection answered or failed
    QString productName;

    PulseState state;
    QByteArray builtLayout;
    uint64_t writeSeq = 0, defaultWritten = 0;
    std::map<uint32_t, std::array<int32_t, 2>> reported; // by line key

    // The fetch of the whole state, one at a time; changes during one ask
    // for another.
    QTimer fetchTimer;
    bool fetching = false, fetchAgain = false;
    int pending = 0;
    // What the server said changed since the last fetch: only those lists
    // are asked for again (an application's sound coming or going needs
    // the list of playback streams, nothing else).
    enum Part : unsigned { ServerPart = 1, SinkPart = 2, SourcePart = 4, StreamPart = 8, AllParts = 15 };
    unsigned wanted = AllParts;
    uint64_t fetchSeq = 0;
    PulseState incoming;

    QTimer retryTimer;
    int retryBase = 1000, retryLimit = 4000;
    // Whether the device shows the server as connected: from the first
    // state after a connection until the connection ends.
    bool shownConnected = false;

    // The peak stream of the watched line.
    QObject anchor;
    QTimer streamTimer;
    uint32_t wantedKey = 0, streamKey = 0;
    QString streamSource;
    uint32_t streamMonitorOf = PA_INVALID_INDEX;
    int streamChannels = 1;
    pa_stream *stream = nullptr;
    std::array<float, 2> peak{0, 0};   // the highest since the last read
    std::vector<PeakPair> gathered;    // the peaks not yet handed on
    std::array<float, 2> frame{0, 0};  // the frame being read
    std::size_t framePart = 0;
    bool notifyQueued = false;
    bool shown = true;                 // whether anyone sees the meters
    PeaksArrived arrived;

    // ------------------------------------------------------- connection

    void connectContext()
    {
        closeStream();
        dropContext();
        ready = false;
        failed = false;
        pa_proplist *props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Sonvane");
        pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "sonvane");
        pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, "multimedia-volume-control");
        context = pa_context_new_with_proplist(pa_glib_mainloop_get_api(mainloop), "Sonvane", props);
        pa_proplist_free(props);
        if (!context) {
            lost();
            return;
        }
        pa_context_set_state_callback(context, &Impl::contextState, this);
        // Never start a server of our own: the desktop's is the one to show.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            lost();
    }

    void dropContext()
    {
        if (!context)
            return;
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_set_subscribe_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
        fetching = false;
        fetchAgain = false;
        pending = 0;
    }

    // The server went away or never answered: keep the last values, try
    // again a little later, and a little less often the longer it stays
    // away (a machine without any server pays a wake-up every few seconds).
    void lost()
    {
        ready = false;
        failed = true;
        closeStream();
        fetchTimer.stop();
        retryTimer.setInterval(std::min(retryTimer.interval() * 2, retryLimit));
        retryTimer.start();
        if (shownConnected) {
            shownConnected = false;
            MixerDeviceEvents::announceConnection();
        }
        if (settled)
            settled();
    }

    static void contextState(pa_context *c, void *data)
    {
        auto *self = static_cast<Impl *>(data);
        switch (pa_context_get_state(c)) {
        case PA_CONTEXT_READY:
            self->ready = true;
            self->wanted = AllParts;
            pa_context_set_subscribe_callback(c, &Impl::subscribed, self);
            unref(pa_context_subscribe(c,
                                       static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SINK
                                                                           | PA_SUBSCRIPTION_MASK_SOURCE
                                                                           | PA_SUBSCRIPTION_MASK_SINK_INPUT
                                                                           | PA_SUBSCRIPTION_MASK_SERVER),
                                       nullptr, nullptr));
            self->startFetch();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            // Released on the next attempt, outside libpulse's own call.
            self->lost();
            break;
        default:
            break;
        }
    }

    static void unref(pa_operation *o)
    {
        if (o)
            pa_operation_unref(o);
    }

    static void subscribed(pa_context *, pa_subscription_event_type_t type, uint32_t, void *data)
    {
        // A burst of events is one fetch: the timer runs once the burst has
        // been read.
        auto *self = static_cast<Impl *>(data);
        switch (type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) {
        // An output that changes may have had applications moved to or
        // from it, which PipeWire does not always announce.
        case PA_SUBSCRIPTION_EVENT_SINK: self->wanted |= SinkPart | StreamPart; break;
        case PA_SUBSCRIPTION_EVENT_SOURCE: self->wanted |= SourcePart; break;
        case PA_SUBSCRIPTION_EVENT_SINK_INPUT: self->wanted |= StreamPart; break;
        default: self->wanted |= AllParts; break;
        }
        if (self->fetching)
            self->fetchAgain = true;
        else if (!self->fetchTimer.isActive())
            self->fetchTimer.start();
    }

    // ------------------------------------------------------------ fetch

    void startFetch()
    {
        if (!ready || fetching)
            return;
        fetching = true;
        fetchAgain = false;
        fetchSeq = writeSeq;
        // Before the first state, everything.
        const unsigned asked = initialised ? wanted : unsigned(AllParts);
        wanted = 0;
        // The lists not asked for stay as they are.
        incoming = PulseState();
        if (!(asked & ServerPart)) {
            incoming.server = state.server;
            incoming.defaultSink = state.defaultSink;
            incoming.defaultSource = state.defaultSource;
        }
        if (!(asked & SinkPart))
            incoming.sinks = state.sinks;
        if (!(asked & SourcePart))
            incoming.sources = state.sources;
        if (!(asked & StreamPart))
            incoming.streams = state.streams;
        pending = std::popcount(asked);
        if (asked & ServerPart)
            unref(pa_context_get_server_info(context, &Impl::serverInfo, this));
        if (asked & SinkPart)
            unref(pa_context_get_sink_info_list(context, &Impl::sinkInfo, this));
        if (asked & SourcePart)
            unref(pa_context_get_source_info_list(context, &Impl::sourceInfo, this));
        if (asked & StreamPart)
            unref(pa_context_get_sink_input_info_list(context, &Impl::streamInfo, this));
        if (pending == 0) {
            fetching = false;
            apply();
        }
    }

    void partDone()
    {
        if (--pending > 0)
            return;
        fetching = false;
        apply();
        if (fetchAgain)
            fetchTimer.start();
    }

    static void serverInfo(pa_context *, const pa_server_info *info, void *data)
    {
        auto *self = static_cast<Impl *>(data);
        if (info) {
            self->incoming.server = QString::fromUtf8(info->server_name ? info->server_name : "Sound server");
            self->incoming.defaultSink = QString::fromUtf8(info->default_sink_name ? info->default_sink_name : "");
            self->incoming.defaultSource
                = QString::fromUtf8(info->default_source_name ? info->default_source_name : "");
        }
        self->partDone();
    }

    static void sinkInfo(pa_context *, const pa_sink_info *info, int eol, void *data)
    {
        auto *self = static_cast<Impl *>(data);
        if (eol) {
            self->partDone();
            return;
        }
        PulseItem i;
        i.index = info->index;
        i.name = QString::fromUtf8(info->name);
        i.label = QString::fromUtf8(info->description && *info->description ? info->description : info->name);
        i.volume = info->volume;
        i.map = info->channel_map;
        i.mute = info->mute;
        i.monitor = QString::fromUtf8(info->monitor_source_name ? info->monitor_source_name : "");
        self->incoming.sinks.push_back(i);
    }

    static void sourceInfo(pa_context *, const pa_source_info *info, int eol, void *data)
    {
        auto *self = static_cast<Impl *>(data);
        if (eol) {
            self->partDone();
            return;
        }
        PulseItem i;
        i.index = info->index;
        i.name = QString::fromUtf8(info->name);
        i.label = QString::fromUtf8(info->description && *info->description ? info->description : info->name);
        i.volume = info->volume;
        i.map = info->channel_map;
        i.mute = info->mute;
        i.isMonitor = info->monitor_of_sink != PA_INVALID_INDEX;
        self->incoming.sources.push_back(i);
    }

    static void streamInfo(pa_context *, const pa_sink_input_info *info, int eol, void *data)
    {
        auto *self = static_cast<Impl *>(data);
        if (eol) {
            self->partDone();
            return;
        }
        PulseItem i;
        i.index = info->index;
        i.name = QString::fromUtf8(info->name ? info->name : "");
        // Named by application, else by what it plays.
        i.label = itemText(info->proplist, PA_PROP_APPLICATION_NAME);
        if (i.label.isEmpty())
            i.label = itemText(info->proplist, PA_PROP_MEDIA_NAME);
        if (i.label.isEmpty())
            i.label = i.name;
        i.volume = info->volume;
        i.map = info->channel_map;
        i.mute = info->mute;
        i.hasVolume = info->has_volume;
        i.sink = info->sink;
        i.corked = info->corked;
        self->incoming.streams.push_back(i);
    }

    // The fetched state replaces the known one; values written since the
    // fetch was asked for stay as written.
    void apply()
    {
        PulseState next = std::move(incoming);
        // Outputs and inputs in the order the server made them; the
        // applications in the order they came, so that one starting or
        // ending leaves the others where they were, whatever index the
        // server gave it (PipeWire gives old ones again) and whatever
        // order it answered in.
        for (int object : {PulseObject::Sink, PulseObject::Source})
            std::sort(next.list(object).begin(), next.list(object).end(),
                      [](const PulseItem &a, const PulseItem &b) { return a.index < b.index; });
        const auto arrival = [this](const PulseItem &i) {
            const auto at = std::find_if(state.streams.begin(), state.streams.end(),
                                         [&](const PulseItem &o) { return o.index == i.index; });
            return std::make_pair(at - state.streams.begin(), i.index);
        };
        std::sort(next.streams.begin(), next.streams.end(),
                  [&](const PulseItem &a, const PulseItem &b) { return arrival(a) < arrival(b); });
        for (int object : {PulseObject::Sink, PulseObject::Stream, PulseObject::Source})
            for (PulseItem &i : next.list(object))
                if (const PulseItem *old = state.find(object, i.index); old && old->written > fetchSeq) {
                    i.volume = old->volume;
                    i.mute = old->mute;
                    i.written = old->written;
                }
        if (defaultWritten > fetchSeq)
            next.defaultSource = state.defaultSource;
        // What changed, by the server's hand: our own writes are in the
        // known state already, so their echo shows no difference.
        std::vector<std::tuple<int, int, uint32_t>> changed; // binding, object, index
        for (int object : {PulseObject::Sink, PulseObject::Stream, PulseObject::Source})
            for (const PulseItem &i : next.list(object)) {
                const PulseItem *old = state.find(object, i.index);
                if (!old || !pa_cvolume_equal(&old->volume, &i.volume))
                    changed.emplace_back(PulseBinding::Volume, object, i.index);
                if (!old || old->mute != i.mute)
                    changed.emplace_back(PulseBinding::Mute, object, i.index);
            }
        const bool selectionChanged = next.defaultSource != state.defaultSource;
        state = std::move(next);
        if (productName.isEmpty())
            productName = state.server;

        const bool first = !initialised;
        initialised = true;
        retryTimer.setInterval(retryBase / 2);
        if (first && settled)
            settled();
        // A server that answers after the start is a new device.
        if (first && !settled)
            MixerDeviceEvents::announceDevices();
        if (!shownConnected) {
            shownConnected = true;
            if (!first)
                MixerDeviceEvents::announceConnection();
        }
        VirtualCard card = buildCard();
        const QByteArray layout = layoutOf(card);
        if (layout != builtLayout) {
            builtLayout = layout;
            owner->replaceCard(0, std::move(card));
            if (!first)
                owner->postNotice(0, MM_MIXM_LINE_CHANGE, 0);
        } else {
            // One notice for each control whose value changed.
            for (VirtualDestination &dest : owner->card(0).destinations)
                for (int s = -1; s < static_cast<int>(dest.sources.size()); ++s) {
                    const VirtualLine &line = s < 0 ? dest.line : dest.sources[static_cast<std::size_t>(s)];
                    for (const VirtualControl &c : line.controls) {
                        const bool news = c.binding == PulseBinding::Select
                            ? selectionChanged
                            : std::find(changed.begin(), changed.end(),
                                        std::make_tuple(c.binding, c.direction,
                                                        static_cast<uint32_t>(c.elements.front())))
                                != changed.end();
                        if (news)
                            owner->postNotice(0, MM_MIXM_CONTROL_CHANGE, c.info.dwControlID);
                    }
                }
        }
        updateStream();
    }

    VirtualLine lineFor(const PulseItem &item, int object, uint32_t type, bool withMute) const
    {
        const int channels = lineChannels(item);
        VirtualLine l = makeLine(item.label, type, channels);
        l.info.dwUser = pulseLineKey(object, item.index);
        const std::vector<int> at{static_cast<int>(item.index)};
        if (item.hasVolume)
            l.controls.push_back(makeControl(MIXERCONTROL_CONTROLTYPE_VOLUME, QStringLiteral("Volume"), channels == 1,
                                             l.info.cChannels, PulseBinding::Volume, object, at));
        if (withMute)
            l.controls.push_back(makeControl(MIXERCONTROL_CONTROLTYPE_MUTE, QStringLiteral("Mute"), true,
                                             l.info.cChannels, PulseBinding::Mute, object, at));
        l.controls.push_back(makeControl(MIXERCONTROL_CONTROLTYPE_PEAKMETER, QStringLiteral("Peak"), false,
                                         l.info.cChannels, PulseBinding::Peak, object, at));
        return l;
    }

    std::vector<const PulseItem *> inputs() const
    {
        std::vector<const PulseItem *> out;
        for (const PulseItem &s : state.sources)
            if (!s.isMonitor && out.size() < 31)
                out.push_back(&s);
        return out;
    }

    const PulseItem *defaultSink() const
    {
        const PulseItem *sink = state.byName(state.sinks, state.defaultSink);
        return sink ? sink : state.sinks.empty() ? nullptr : &state.sinks.front();
    }
    const PulseItem *defaultSource() const
    {
        const PulseItem *source = state.byName(state.sources, state.defaultSource);
        if (!source && !inputs().empty())
            source = inputs().front();
        return source ? source : state.sources.empty() ? nullptr : &state.sources.front();
    }

    VirtualCard buildCard() const
    {
        VirtualCard card;
        copyName(card.caps.szPname, productName.toUtf8().left(MAXPNAMELEN - 1).constData());
        card.caps.wMid = 2;
        if (const PulseItem *sink = defaultSink()) {
            VirtualDestination dest;
            dest.line = lineFor(*sink, PulseObject::Sink, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, true);
            for (const PulseItem &s : state.streams)
                if (s.sink == sink->index && dest.sources.size() < 31)
                    dest.sources.push_back(
                        lineFor(s, PulseObject::Stream, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, true));
            card.destinations.push_back(std::move(dest));
        }
        if (const PulseItem *source = defaultSource()) {
            VirtualDestination dest;
            dest.line = lineFor(*source, PulseObject::Source, MIXERLINE_COMPONENTTYPE_DST_WAVEIN, true);
            const std::vector<const PulseItem *> in = inputs();
            if (!in.empty()) {
                std::vector<int> indices;
                QStringList names;
                for (const PulseItem *i : in) {
                    indices.push_back(static_cast<int>(i->index));
                    names << i->label;
                }
                VirtualControl mux = makeControl(MIXERCONTROL_CONTROLTYPE_MUX, QStringLiteral("Input"), true,
                                                 dest.line.info.cChannels, PulseBinding::Select, PulseObject::Source,
                                                 indices, static_cast<int>(in.size()));
                mux.itemNames = names;
                dest.line.controls.push_back(std::move(mux));
                // Without a mute of their own, the inputs' lamps show the
                // selection.
                for (const PulseItem *i : in)
                    dest.sources.push_back(
                        lineFor(*i, PulseObject::Source, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, false));
            }
            card.destinations.push_back(std::move(dest));
        }
        numberCard(card);
        return card;
    }

    static QByteArray layoutOf(const VirtualCard &card)
    {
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

    // ------------------------------------------------------------ peaks

    void closeStream()
    {
        const bool wasMeasuring = stream != nullptr;
        if (stream) {
            pa_stream_set_read_callback(stream, nullptr, nullptr);
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_set_suspended_callback(stream, nullptr, nullptr);
            if (pa_stream_get_state(stream) == PA_STREAM_READY || pa_stream_get_state(stream) == PA_STREAM_CREATING)
                pa_stream_disconnect(stream);
            pa_stream_unref(stream);
            stream = nullptr;
        }
        streamKey = 0;
        streamSource.clear();
        peak = {0, 0};
        framePart = 0;
        // The line went quiet (its last stream ended, or the server went):
        // one more peak of silence, so no meter stays where the sound
        // stopped.
        if (wasMeasuring) {
            gathered.push_back({0, 0});
            notifyArrived();
        }
    }

    // Hands the peaks gathered to the watcher, once per turn of the event
    // loop however many fragments came.
    void notifyArrived()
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

    // How much sound one fragment of the peak stream carries, and so how
    // often it wakes us.  Shown, one peak a fragment: the meters move with
    // every frame.  Hidden, a second of peaks a fragment: each peak still
    // covers 40 ms, so no over-peak is lost or merged with the next, but we
    // (and the server, which may then keep its output's buffers long) wake
    // about once a second.  PipeWire's server sends a peak every
    // processing cycle (about 47 a second) whatever the rate asked for.
    pa_buffer_attr bufferAttr() const
    {
        pa_buffer_attr attr;
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
        const bool pipewire = state.server.contains(QLatin1String("PipeWire"));
        const std::size_t frames = shown ? (pipewire ? 2 : 1) : (pipewire ? 48 : 25);
        attr.fragsize = static_cast<uint32_t>(frames * sizeof(float) * static_cast<std::size_t>(streamChannels));
        return attr;
    }

    void setShown(bool now)
    {
        if (shown == now)
            return;
        shown = now;
        if (stream && pa_stream_get_state(stream) == PA_STREAM_READY) {
            const pa_buffer_attr attr = bufferAttr();
            unref(pa_stream_set_buffer_attr(stream, &attr, nullptr, nullptr));
        }
    }

    // Whether anything can sound on a line: an output or a stream with
    // nothing playing is silent, and measuring silence would only keep the
    // output awake and wake us for nothing.
    bool sounding(int object, const PulseItem &item) const
    {
        if (object == PulseObject::Stream)
            return !item.corked;
        if (object == PulseObject::Sink)
            return std::any_of(state.streams.begin(), state.streams.end(),
                               [&](const PulseItem &s) { return s.sink == item.index && !s.corked; });
        return true;
    }

    // Opens the peak stream the watched line needs, or closes the one it
    // no longer needs.
    void updateStream()
    {
        if (!ready || !initialised) {
            closeStream();
            return;
        }
        QString source;
        uint32_t monitorOf = PA_INVALID_INDEX;
        int channels = 1;
        const int object = static_cast<int>(wantedKey >> 28);
        const uint32_t index = wantedKey & 0x0FFFFFFFu;
        if (wantedKey) {
            if (const PulseItem *item = state.find(object, index); item && sounding(object, *item)) {
                channels = lineChannels(*item);
                if (object == PulseObject::Sink) {
                    source = item->monitor;
                } else if (object == PulseObject::Source) {
                    source = item->name;
                } else if (const PulseItem *sink = state.find(PulseObject::Sink, item->sink)) {
                    source = sink->monitor;
                    monitorOf = item->index;
                }
            }
        }
        if (stream && streamKey == wantedKey && streamSource == source && streamMonitorOf == monitorOf
            && streamChannels == channels)
            return;
        closeStream();
        if (source.isEmpty())
            return;
        pa_sample_spec sampleFormat;
        sampleFormat.format = PA_SAMPLE_FLOAT32NE;
        sampleFormat.channels = static_cast<uint8_t>(channels);
        // Twenty-five peaks a second: one for each frame the meters are
        // drawn in, and no more wake-ups than that.
        sampleFormat.rate = 25;
        pa_channel_map map;
        if (channels == 2)
            pa_channel_map_init_stereo(&map);
        else
            pa_channel_map_init_mono(&map);
        pa_proplist *props = pa_proplist_new();
        pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "peak");
        stream = pa_stream_new_with_proplist(context, "Peak meter", &sampleFormat, &map, props);
        pa_proplist_free(props);
        if (!stream)
            return;
        if (monitorOf != PA_INVALID_INDEX)
            pa_stream_set_monitor_stream(stream, monitorOf);
        pa_stream_set_read_callback(stream, &Impl::peaksRead, this);
        pa_stream_set_state_callback(stream, &Impl::streamState, this);
        pa_stream_set_suspended_callback(stream, &Impl::streamSuspended, this);
        streamChannels = channels;
        const pa_buffer_attr attr = bufferAttr();
        const QByteArray name = source.toUtf8();
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_PEAK_DETECT | PA_STREAM_ADJUST_LATENCY
                                                          | PA_STREAM_DONT_MOVE
                                                          | PA_STREAM_DONT_INHIBIT_AUTO_SUSPEND);
        if (pa_stream_connect_record(stream, name.constData(), &attr, flags) < 0) {
            closeStream();
            return;
        }
        streamKey = wantedKey;
        streamSource = source;
        streamMonitorOf = monitorOf;
    }

    // The output went to sleep, nothing playing: a last fragment may never
    // come, so the meters are told of the silence.
    static void streamSuspended(pa_stream *s, void *data)
    {
        auto *self = static_cast<Impl *>(data);
        if (s == self->stream && pa_stream_is_suspended(s) == 1) {
            self->framePart = 0;
            self->gathered.push_back({0, 0});
            self->notifyArrived();
        }
    }

    static void streamState(pa_stream *s, void *data)
    {
        auto *self = static_cast<Impl *>(data);
        const pa_stream_state_t st = pa_stream_get_state(s);
        if (s == self->stream && (st == PA_STREAM_FAILED || st == PA_STREAM_TERMINATED)) {
            // Let go of it outside libpulse's call; the next change of lines
            // or watch opens a new one.
            pa_stream_set_read_callback(s, nullptr, nullptr);
            QTimer::singleShot(0, &self->anchor, [self, s] {
                if (self->stream == s) {
                    self->closeStream();
                    self->wantedKey = 0;
                }
            });
        }
    }

    static int32_t toMeter(float p)
    {
        return static_cast<int32_t>(std::lround(std::clamp(p, 0.0f, 1.0f) * 32767.0f));
    }

    static void peaksRead(pa_stream *s, size_t, void *data)
    {
        auto *self = static_cast<Impl *>(data);
        const void *bytes = nullptr;
        size_t length = 0;
        bool any = false;
        while (pa_stream_readable_size(s) > 0) {
            if (pa_stream_peek(s, &bytes, &length) < 0)
                break;
            if (length == 0)
                break;
            if (bytes) {
                // A fragment may end inside a frame; what is left of it
                // waits for the next one.
                const auto *samples = static_cast<const float *>(bytes);
                const std::size_t count = length / sizeof(float);
                const auto channels = static_cast<std::size_t>(self->streamChannels);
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
        if (any)
            self->notifyArrived();
    }
};

PulseMixerDriver::PulseMixerDriver() : VirtualMixerDriver(std::vector<VirtualCard>(1)), d(std::make_unique<Impl>(this))
{
}

PulseMixerDriver::~PulseMixerDriver() = default;

PulseMixerDriver *PulseMixerDriver::connect(int timeoutMs)
{
    auto driver = std::unique_ptr<PulseMixerDriver>(new PulseMixerDriver);
    Impl &impl = *driver->d;
    impl.connectContext();
    // The first answer is awaited once, at start, so that the device is
    // there when the windows are built.
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    impl.settled = [&loop] { loop.quit(); };
    if (!impl.initialised && !impl.failed)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    impl.settled = nullptr;
    // Without an answer the driver has no device yet and keeps trying: a
    // server that starts after Sonvane (as at a login) is taken up then.
    return driver.release();
}

uint32_t PulseMixerDriver::getNumDevs()
{
    return d->initialised ? 1 : 0;
}

bool PulseMixerDriver::connected(uint32_t device)
{
    return device == 0 && d->shownConnected;
}

bool PulseMixerDriver::connected() const
{
    return d->ready;
}

bool PulseMixerDriver::measuring(uint32_t *line) const
{
    if (line)
        *line = d->streamKey;
    return d->stream != nullptr;
}

int PulseMixerDriver::peaksPerFragment() const
{
    if (!d->stream || pa_stream_get_state(d->stream) != PA_STREAM_READY)
        return 0;
    const pa_buffer_attr *attr = pa_stream_get_buffer_attr(d->stream);
    return attr ? static_cast<int>(attr->fragsize / (sizeof(float) * static_cast<std::size_t>(d->streamChannels))) : 0;
}

void PulseMixerDriver::setRetryInterval(int ms)
{
    d->retryBase = ms;
    d->retryLimit = 4 * ms;
    d->retryTimer.setInterval(ms / 2);
}

int32_t PulseMixerDriver::toMixer(uint32_t volume)
{
    const double v = std::round(static_cast<double>(volume) * 65535.0 / PA_VOLUME_NORM);
    return static_cast<int32_t>(std::clamp(v, 0.0, 65535.0));
}

uint32_t PulseMixerDriver::fromMixer(int32_t level)
{
    const int32_t l = std::clamp(level, 0, 65535);
    return static_cast<uint32_t>(std::round(static_cast<double>(l) * PA_VOLUME_NORM / 65535.0));
}

bool PulseMixerDriver::watchPeaks(uint32_t device, int dest, int conn, bool shown, PeaksArrived arrived)
{
    uint32_t key = 0;
    if (device == 0 && dest >= 0)
        if (const VirtualLine *line = card(0).line(dest, conn))
            key = line->info.dwUser;
    d->wantedKey = key;
    d->arrived = key ? std::move(arrived) : PeaksArrived();
    d->setShown(shown);
    // Set-up and a press may change the watch several times in a row: the
    // stream follows once they are done.
    d->streamTimer.start();
    return key != 0;
}

MMRESULT PulseMixerDriver::readValues(int, VirtualLine &line, VirtualControl &c, MIXERCONTROLDETAILS *details)
{
    Impl &impl = *d;
    const uint32_t key = line.info.dwUser;
    if (c.binding == PulseBinding::Select) {
        for (uint32_t i = 0; i < c.items; ++i) {
            const PulseItem *s = impl.state.find(PulseObject::Source, static_cast<uint32_t>(c.elements[i]));
            details->paDetails[i] = s && s->name == impl.state.defaultSource ? 1 : 0;
        }
        for (uint32_t ch = 1; ch < details->cChannels; ++ch)
            std::copy_n(details->paDetails, c.items, details->paDetails + ch * c.items);
        return MMSYSERR_NOERROR;
    }
    if (c.binding == PulseBinding::Peak) {
        const bool live = impl.stream && impl.streamKey == key;
        for (uint32_t ch = 0; ch < details->cChannels; ++ch) {
            const float p = live ? impl.peak[std::min<std::size_t>(ch, impl.streamChannels - 1)] : 0.0f;
            details->paDetails[ch] = Impl::toMeter(p);
        }
        // Each read gives the highest peak since the one before.
        if (live)
            impl.peak = {0, 0};
        return MMSYSERR_NOERROR;
    }
    const PulseItem *item = impl.state.find(c.direction, static_cast<uint32_t>(c.elements.front()));
    if (!item)
        return MMSYSERR_ERROR;
    if (c.binding == PulseBinding::Mute) {
        for (uint32_t ch = 0; ch < details->cChannels; ++ch)
            details->paDetails[ch] = item->mute ? 1 : 0;
        return MMSYSERR_NOERROR;
    }
    // Volume: a side's level is its loudest channel.
    std::array<int32_t, 2> level{0, 0};
    if (lineChannels(*item) == 1) {
        level[0] = level[1] = toMixer(pa_cvolume_max(&item->volume));
    } else {
        std::array<uint32_t, 2> top{0, 0};
        for (unsigned ch = 0; ch < item->volume.channels; ++ch)
            if (const int side = sideOf(item->map, ch); side >= 0)
                top[static_cast<std::size_t>(side)] = std::max(top[static_cast<std::size_t>(side)], item->volume.values[ch]);
        level = {toMixer(top[0]), toMixer(top[1])};
    }
    for (uint32_t ch = 0; ch < details->cChannels; ++ch)
        details->paDetails[ch] = level[std::min<std::size_t>(ch, 1)];
    impl.reported[key] = level;
    return MMSYSERR_NOERROR;
}

MMRESULT PulseMixerDriver::writeValues(int, VirtualLine &line, VirtualControl &c, const MIXERCONTROLDETAILS *details)
{
    Impl &impl = *d;
    // While the server is away, writes do nothing and the last values stay.
    if (!impl.ready)
        return MMSYSERR_ERROR;
    pa_context *ctx = impl.context;
    if (c.binding == PulseBinding::Select) {
        for (uint32_t i = 0; i < c.items; ++i)
            if (details->paDetails[i]) {
                const PulseItem *s = impl.state.find(PulseObject::Source, static_cast<uint32_t>(c.elements[i]));
                if (!s)
                    return MMSYSERR_ERROR;
                if (s->name != impl.state.defaultSource) {
                    const QByteArray name = s->name.toUtf8();
                    Impl::unref(pa_context_set_default_source(ctx, name.constData(), nullptr, nullptr));
                    impl.state.defaultSource = s->name;
                    impl.defaultWritten = ++impl.writeSeq;
                }
                break;
            }
        return MMSYSERR_NOERROR;
    }
    if (c.binding == PulseBinding::Peak)
        return MMSYSERR_NOERROR;
    PulseItem *item = impl.state.find(c.direction, static_cast<uint32_t>(c.elements.front()));
    if (!item)
        return MMSYSERR_ERROR;
    const uint32_t index = item->index;
    if (c.binding == PulseBinding::Mute) {
        const bool mute = details->paDetails[0] != 0;
        if (mute == item->mute)
            return MMSYSERR_NOERROR;
        item->mute = mute;
        item->written = ++impl.writeSeq;
        const int m = mute ? 1 : 0;
        pa_operation *o = c.direction == PulseObject::Sink ? pa_context_set_sink_mute_by_index(ctx, index, m, nullptr, nullptr)
            : c.direction == PulseObject::Stream           ? pa_context_set_sink_input_mute(ctx, index, m, nullptr, nullptr)
                                                           : pa_context_set_source_mute_by_index(ctx, index, m, nullptr, nullptr);
        Impl::unref(o);
        return MMSYSERR_NOERROR;
    }
    // Volume.  A side written with exactly what was last read from it stays
    // as it is, so a level above 100 % (read as full scale) survives a write
    // that carries it along: a mute press, a change of the other channel.
    const std::array<int32_t, 2> wanted{details->paDetails[0],
                                        details->cChannels > 1 ? details->paDetails[1] : details->paDetails[0]};
    const auto seen = impl.reported.find(line.info.dwUser);
    std::array<bool, 2> changed{true, true};
    if (seen != impl.reported.end())
        changed = {wanted[0] != seen->second[0], wanted[1] != seen->second[1]};
    pa_cvolume volume = item->volume;
    if (lineChannels(*item) == 1) {
        if (!changed[0])
            return MMSYSERR_NOERROR;
        pa_cvolume_set(&volume, volume.channels ? volume.channels : 1, fromMixer(wanted[0]));
    } else {
        if (!changed[0] && !changed[1])
            return MMSYSERR_NOERROR;
        // A side is as loud as its loudest channel: its other channels (rear,
        // side) keep their balance to it, and the channels of neither side
        // (centre, LFE) keep theirs to the louder side, as a surround set-up
        // expects.
        std::array<uint32_t, 2> top{0, 0};
        for (unsigned ch = 0; ch < volume.channels; ++ch)
            if (const int side = sideOf(item->map, ch); side >= 0)
                top[static_cast<std::size_t>(side)] = std::max(top[static_cast<std::size_t>(side)], volume.values[ch]);
        std::array<uint32_t, 2> next = top;
        for (std::size_t side = 0; side < 2; ++side)
            if (changed[side])
                next[side] = fromMixer(wanted[side]);
        for (unsigned ch = 0; ch < volume.channels; ++ch) {
            const int side = sideOf(item->map, ch);
            if (side < 0)
                volume.values[ch] = rescale(volume.values[ch], std::max(top[0], top[1]), std::max(next[0], next[1]));
            else if (changed[static_cast<std::size_t>(side)])
                volume.values[ch] = rescale(volume.values[ch], top[static_cast<std::size_t>(side)],
                                            next[static_cast<std::size_t>(side)]);
        }
    }
    if (pa_cvolume_equal(&volume, &item->volume))
        return MMSYSERR_NOERROR;
    item->volume = volume;
    item->written = ++impl.writeSeq;
    pa_operation *o = c.direction == PulseObject::Sink ? pa_context_set_sink_volume_by_index(ctx, index, &volume, nullptr, nullptr)
        : c.direction == PulseObject::Stream           ? pa_context_set_sink_input_volume(ctx, index, &volume, nullptr, nullptr)
                                                       : pa_context_set_source_volume_by_index(ctx, index, &volume, nullptr, nullptr);
    Impl::unref(o);
    return MMSYSERR_NOERROR;
}
