#include "mixer/drivers/pulsedriver.h"

#include "mixer/drivers/pulsepeaks.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QTimer>

#include <pulse/glib-mainloop.h>
#include <pulse/pulseaudio.h>

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace {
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
        confirmTimer.setSingleShot(true);
        QObject::connect(&confirmTimer, &QTimer::timeout, &anchor, [this] { askAgain(ServerPart); });
        retryTimer.setSingleShot(true);
        retryTimer.setInterval(retryBase / 2);
        QObject::connect(&retryTimer, &QTimer::timeout, &anchor, [this] { connectContext(); });
        streamTimer.setSingleShot(true);
        streamTimer.setInterval(0);
        QObject::connect(&streamTimer, &QTimer::timeout, &anchor, [this] { updateStream(); });
        // A stream the server ended is opened again a moment later, for as
        // long as the line is watched: given up until the watch changed,
        // a shown meter stood still with the sound playing until its line
        // was pressed again.  A server that ends every new stream is asked
        // less and less often, down to once every few seconds.
        reopenTimer.setSingleShot(true);
        QObject::connect(&reopenTimer, &QTimer::timeout, &anchor, [this] { updateStream(); });
        peaks.setFailed([this] {
            if (readySince.isValid() && readySince.elapsed() > reopenLimit)
                reopenDelay = reopenBase;
            readySince.invalidate();
            reopenTimer.start(reopenDelay);
            reopenDelay = std::min(reopenDelay * 2, reopenLimit);
        });
        peaks.setReady([this] { readySince.start(); });
    }
    ~Impl()
    {
        peaks.close();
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
    // Applications' streams the server named as new, changed or gone:
    // unless the whole list is wanted anyway, only those are asked for.
    std::set<uint32_t> streamsNamed;
    std::set<uint32_t> streamsGone;
    uint64_t fetchSeq = 0;
    PulseState incoming;

    // A default we chose, until the server says it is the default: PipeWire
    // takes it in a moment later (its session manager decides), and may not
    // announce that moment, so the server is asked again for a while. When
    // its session manager was busy at that moment, PipeWire 0.3 may even
    // go on showing a connection the old default for good, while a
    // connection made later sees the new one: so the driver connects
    // afresh when a while has passed, a few times at most.
    QString askedSink, askedSource;
    QElapsedTimer confirmClock;
    int confirmReconnects = 0;
    QTimer confirmTimer;
    static constexpr qint64 ConfirmPatienceMs = 8000;
    static constexpr int ConfirmReconnectLimit = 3;

    QTimer retryTimer;
    int retryBase = 1000, retryLimit = 4000;
    // Whether the device shows the server as connected: from the first
    // state after a connection until the connection ends.
    bool shownConnected = false;

    QObject anchor;
    // The peak stream of the watched line: it follows once set-up and a
    // press are done changing the watch.
    QTimer streamTimer;
    uint32_t wantedKey = 0;
    bool watchShown = true; // whether anyone sees the meters
    QTimer reopenTimer; // the wait before a stream the server ended opens again
    static constexpr int reopenBase = 250, reopenLimit = 4000;
    int reopenDelay = reopenBase;
    QElapsedTimer readySince; // since the open stream was made
    PulsePeaks peaks;

    // ------------------------------------------------------- connection

    void connectContext()
    {
        peaks.close();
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
        peaks.close();
        fetchTimer.stop();
        confirmTimer.stop();
        askedSink.clear();
        askedSource.clear();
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

    static void subscribed(pa_context *, pa_subscription_event_type_t type, uint32_t index, void *data)
    {
        auto *self = static_cast<Impl *>(data);
        switch (type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) {
        // An output that changes may have had applications moved to or
        // from it, which PipeWire does not always announce.
        case PA_SUBSCRIPTION_EVENT_SINK: self->askAgain(SinkPart | StreamPart); break;
        case PA_SUBSCRIPTION_EVENT_SOURCE: self->askAgain(SourcePart); break;
        case PA_SUBSCRIPTION_EVENT_SINK_INPUT:
            // The one stream named, not the list of them all.
            if ((type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_REMOVE) {
                self->streamsNamed.erase(index);
                self->streamsGone.insert(index);
            } else {
                self->streamsGone.erase(index);
                self->streamsNamed.insert(index);
            }
            self->askAgain(0);
            break;
        default: self->askAgain(AllParts); break;
        }
    }

    // A burst of events is one fetch: the timer runs once the burst has
    // been read.
    void askAgain(unsigned parts)
    {
        wanted |= parts;
        if (fetching)
            fetchAgain = true;
        else if (!fetchTimer.isActive())
            fetchTimer.start();
    }

    // Whether the defaults we chose are the server's by now; if not, it is
    // asked again in a moment: often at first, then each second, and on a
    // fresh connection when a while has passed. After the last one, the
    // server's answer stands.
    void confirmDefaults()
    {
        if (!askedSink.isEmpty() && state.defaultSink == askedSink)
            askedSink.clear();
        if (!askedSource.isEmpty() && state.defaultSource == askedSource)
            askedSource.clear();
        if (askedSink.isEmpty() && askedSource.isEmpty()) {
            confirmTimer.stop();
            return;
        }
        if (confirmTimer.isActive())
            return;
        const qint64 waited = confirmClock.elapsed();
        if (waited < ConfirmPatienceMs) {
            confirmTimer.start(waited < 2000 ? 100 : 1000);
        } else if (confirmReconnects < ConfirmReconnectLimit) {
            ++confirmReconnects;
            confirmClock.start();
            // Not from inside the library's own call that brought the state.
            QTimer::singleShot(0, &anchor, [this] {
                if (ready && !(askedSink.isEmpty() && askedSource.isEmpty()))
                    connectContext();
            });
        } else {
            askedSink.clear();
            askedSource.clear();
        }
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
        std::set<uint32_t> named;
        if (!(asked & StreamPart)) {
            // The streams not named stay as they are; a named one comes
            // back in its answer, unless it is gone by then.
            named = std::exchange(streamsNamed, {});
            incoming.streams = state.streams;
            std::erase_if(incoming.streams, [&](const PulseItem &i) {
                return named.count(i.index) > 0 || streamsGone.count(i.index) > 0;
            });
        }
        streamsNamed.clear();
        streamsGone.clear();
        pending = std::popcount(asked) + static_cast<int>(named.size());
        if (asked & ServerPart)
            unref(pa_context_get_server_info(context, &Impl::serverInfo, this));
        if (asked & SinkPart)
            unref(pa_context_get_sink_info_list(context, &Impl::sinkInfo, this));
        if (asked & SourcePart)
            unref(pa_context_get_source_info_list(context, &Impl::sourceInfo, this));
        if (asked & StreamPart)
            unref(pa_context_get_sink_input_info_list(context, &Impl::streamInfo, this));
        for (const uint32_t index : named)
            unref(pa_context_get_sink_input_info(context, index, &Impl::streamInfo, this));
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

    // What an output and an input have alike: the server's two records
    // share these fields under the same names.
    template <class Info>
    static PulseItem deviceItem(const Info *info)
    {
        PulseItem i;
        i.index = info->index;
        i.name = QString::fromUtf8(info->name);
        i.label = QString::fromUtf8(info->description && *info->description ? info->description : info->name);
        i.volume = info->volume;
        i.map = info->channel_map;
        i.mute = info->mute;
        return i;
    }

    static void sinkInfo(pa_context *, const pa_sink_info *info, int eol, void *data)
    {
        auto *self = static_cast<Impl *>(data);
        if (eol) {
            self->partDone();
            return;
        }
        PulseItem i = deviceItem(info);
        i.monitor = QString::fromUtf8(info->monitor_source_name ? info->monitor_source_name : "");
        i.suspended = info->state == PA_SINK_SUSPENDED;
        self->incoming.sinks.push_back(i);
    }

    static void sourceInfo(pa_context *, const pa_source_info *info, int eol, void *data)
    {
        auto *self = static_cast<Impl *>(data);
        if (eol) {
            self->partDone();
            return;
        }
        PulseItem i = deviceItem(info);
        i.isMonitor = info->monitor_of_sink != PA_INVALID_INDEX;
        i.suspended = info->state == PA_SOURCE_SUSPENDED;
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
        // Named by application, else by its program, else by what it
        // plays; never blank, since a line without a name has no strip.
        i.mediaName = itemText(info->proplist, PA_PROP_MEDIA_NAME);
        for (const QString &name : {itemText(info->proplist, PA_PROP_APPLICATION_NAME),
                                    itemText(info->proplist, PA_PROP_APPLICATION_PROCESS_BINARY), i.mediaName, i.name})
            if (i.label.trimmed().isEmpty())
                i.label = name;
        if (i.label.trimmed().isEmpty())
            i.label = QCoreApplication::translate("SoundServer", "Unknown application");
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
        for (PulseObject object : {PulseObject::Sink, PulseObject::Source})
            std::sort(next.list(object).begin(), next.list(object).end(),
                      [](const PulseItem &a, const PulseItem &b) { return a.index < b.index; });
        keepArrivalOrder(next.streams, state.streams);
        for (PulseObject object : {PulseObject::Sink, PulseObject::Stream, PulseObject::Source})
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
        std::vector<std::tuple<PulseBinding, PulseObject, uint32_t>> changed;
        for (PulseObject object : {PulseObject::Sink, PulseObject::Stream, PulseObject::Source})
            for (const PulseItem &i : next.list(object)) {
                const PulseItem *old = state.find(object, i.index);
                if (!old || !pa_cvolume_equal(&old->volume, &i.volume))
                    changed.emplace_back(PulseBinding::Volume, object, i.index);
                if (!old || old->mute != i.mute)
                    changed.emplace_back(PulseBinding::Mute, object, i.index);
            }
        const bool selectionChanged = next.defaultSource != state.defaultSource;
        // The endpoints, and which one each application plays on: a stream
        // sent elsewhere changes what its strip says of it.
        const auto endpointsOf = [](const PulseState &st) {
            QStringList out;
            for (bool output : {true, false})
                for (const SoundEndpoint &e : pulseEndpoints(st, output))
                    out << e.id + '\n' + e.caption + (e.isDefault ? "\n*" : "");
            for (const PulseItem &stream : st.streams)
                out << QString::number(stream.index) + '>' + QString::number(stream.sink);
            return out;
        };
        const bool endpointsChanged = endpointsOf(next) != endpointsOf(state);
        state = std::move(next);
        confirmDefaults();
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
        if (endpointsChanged && !first)
            MixerDeviceEvents::announceEndpoints();
        VirtualCard card = mapPulseCard(productName, state);
        const QByteArray layout = pulseLayout(card);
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
                        const PulseTarget &t = std::get<PulseTarget>(c.target);
                        const bool news = t.binding == PulseBinding::Select
                            ? selectionChanged
                            : std::find(changed.begin(), changed.end(),
                                        std::make_tuple(t.binding, t.object, t.indices.front()))
                                != changed.end();
                        if (news)
                            owner->postNotice(0, MM_MIXM_CONTROL_CHANGE, c.info.dwControlID);
                    }
                }
        }
        updateStream();
    }

    // The line whose peak stream is open: the watched one, except an input
    // while nobody sees the meters.  Desktops show a microphone in use for
    // any recording of it (and a Bluetooth headset drops to its call
    // profile), so it is listened to only while a window shows its meter;
    // meanwhile the over-peaks are counted on the default output's monitor,
    // as they are with nothing else metered.
    uint32_t measuredKey() const
    {
        if (watchShown || !pulsePeakSource(state, wantedKey).input)
            return wantedKey;
        const PulseItem *sink = state.defaultSinkItem();
        return sink ? pulseLineKey(PulseObject::Sink, sink->index) : 0;
    }

    // Opens the peak stream the watched line needs, or closes the one it
    // no longer needs.
    void updateStream()
    {
        if (!ready || !initialised) {
            peaks.close();
            return;
        }
        // Until the wait after a failed stream is over, the stream stays
        // closed.
        if (reopenTimer.isActive())
            return;
        const uint32_t key = measuredKey();
        peaks.setPlaying(pulseLinePlaying(state, key));
        peaks.follow(context, key, pulsePeakSource(state, key), state.server.contains(QLatin1String("PipeWire")));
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
    return d->peaks.measuring(line);
}

int PulseMixerDriver::peaksPerFragment() const
{
    return d->peaks.peaksPerFragment();
}

void PulseMixerDriver::setRetryInterval(int ms)
{
    d->retryBase = ms;
    d->retryLimit = 4 * ms;
    d->retryTimer.setInterval(ms / 2);
}

bool PulseMixerDriver::watchPeaks(uint32_t device, int dest, int conn, bool shown, PeaksArrived arrived)
{
    uint32_t key = 0;
    if (device == 0 && dest >= 0)
        if (const VirtualLine *line = card(0).line(dest, conn))
            key = line->info.dwUser;
    // Another line is opened at once, whatever the wait for the last one.
    if (key != d->wantedKey) {
        d->reopenTimer.stop();
        d->reopenDelay = Impl::reopenBase;
    }
    d->wantedKey = key;
    d->watchShown = shown;
    d->peaks.setArrived(key ? std::move(arrived) : PeaksArrived());
    d->peaks.setShown(shown);
    // Set-up and a press may change the watch several times in a row: the
    // stream follows once they are done.
    d->streamTimer.start();
    return key != 0;
}

LineDetails PulseMixerDriver::lineDetails(uint32_t device, uint32_t line)
{
    return device == 0 ? pulseLineDetails(d->state, line) : LineDetails();
}

std::vector<SoundEndpoint> PulseMixerDriver::endpoints(uint32_t device, bool output)
{
    return device == 0 ? pulseEndpoints(d->state, output) : std::vector<SoundEndpoint>();
}

namespace {
// The streams recording from one input that are to follow it to another.
struct Follow
{
    uint32_t from, to;
};

void recordingListed(pa_context *c, const pa_source_output_info *info, int eol, void *data)
{
    auto *follow = static_cast<Follow *>(data);
    if (eol) {
        delete follow;
        return;
    }
    if (info->source == follow->from)
        if (pa_operation *o = pa_context_move_source_output_by_index(c, info->index, follow->to, nullptr, nullptr))
            pa_operation_unref(o);
}
} // namespace

bool PulseMixerDriver::setDefaultEndpoint(uint32_t device, bool output, const QString &id)
{
    Impl &impl = *d;
    if (device != 0 || !impl.ready)
        return false;
    const PulseState &state = impl.state;
    const std::vector<SoundEndpoint> known = pulseEndpoints(state, output);
    if (std::none_of(known.begin(), known.end(), [&](const SoundEndpoint &e) { return e.id == id; }))
        return false;
    const PulseItem *to = output ? state.sinkNamed(id) : state.sourceNamed(id);
    const PulseItem *from = output ? state.defaultSinkItem() : state.defaultSourceItem();
    const QByteArray name = id.toUtf8();
    pa_context *ctx = impl.context;
    Impl::unref(output ? pa_context_set_default_sink(ctx, name.constData(), nullptr, nullptr)
                       : pa_context_set_default_source(ctx, name.constData(), nullptr, nullptr));
    (output ? impl.askedSink : impl.askedSource) = id;
    impl.confirmClock.start();
    impl.confirmReconnects = 0;
    impl.confirmDefaults();
    if (!from || from == to)
        return true;
    if (output) {
        for (const PulseItem &s : state.streams)
            if (s.sink == from->index)
                Impl::unref(pa_context_move_sink_input_by_index(ctx, s.index, to->index, nullptr, nullptr));
    } else {
        // Recording streams are no lines, so they are asked for now.
        auto *follow = new Follow{from->index, to->index};
        if (pa_operation *o = pa_context_get_source_output_info_list(ctx, &recordingListed, follow))
            pa_operation_unref(o);
        else
            delete follow;
    }
    return true;
}

bool PulseMixerDriver::moveLine(uint32_t device, uint32_t line, const QString &endpointId)
{
    Impl &impl = *d;
    if (device != 0 || !impl.ready || pulseKeyObject(line) != PulseObject::Stream)
        return false;
    const PulseItem *stream = impl.state.find(PulseObject::Stream, pulseKeyIndex(line));
    const PulseItem *sink = impl.state.sinkNamed(endpointId);
    if (!stream || !sink)
        return false;
    Impl::unref(pa_context_move_sink_input_by_index(impl.context, stream->index, sink->index, nullptr, nullptr));
    return true;
}

MMRESULT PulseMixerDriver::readValues(int, VirtualLine &line, VirtualControl &c, MIXERCONTROLDETAILS *details)
{
    Impl &impl = *d;
    const PulseTarget &target = std::get<PulseTarget>(c.target);
    const uint32_t key = line.info.dwUser;
    if (target.binding == PulseBinding::Select) {
        for (uint32_t i = 0; i < c.items; ++i) {
            const PulseItem *s = impl.state.find(PulseObject::Source, target.indices[i]);
            details->paDetails[i] = s && s->name == impl.state.defaultSource ? 1 : 0;
        }
        for (uint32_t ch = 1; ch < details->cChannels; ++ch)
            std::copy_n(details->paDetails, c.items, details->paDetails + ch * c.items);
        return MMSYSERR_NOERROR;
    }
    if (target.binding == PulseBinding::Peak) {
        // Each read gives the highest peak since the one before.
        const std::array<int32_t, 2> peak = impl.peaks.take(key);
        for (uint32_t ch = 0; ch < details->cChannels; ++ch)
            details->paDetails[ch] = peak[std::min<std::size_t>(ch, 1)];
        return MMSYSERR_NOERROR;
    }
    const PulseItem *item = impl.state.find(target.object, target.indices.front());
    if (!item)
        return MMSYSERR_ERROR;
    if (target.binding == PulseBinding::Mute) {
        for (uint32_t ch = 0; ch < details->cChannels; ++ch)
            details->paDetails[ch] = item->mute ? 1 : 0;
        return MMSYSERR_NOERROR;
    }
    const std::array<int32_t, 2> level = pulseSideLevels(*item);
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
    const PulseTarget &target = std::get<PulseTarget>(c.target);
    if (target.binding == PulseBinding::Select) {
        for (uint32_t i = 0; i < c.items; ++i)
            if (details->paDetails[i]) {
                const PulseItem *s = impl.state.find(PulseObject::Source, target.indices[i]);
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
    if (target.binding == PulseBinding::Peak)
        return MMSYSERR_NOERROR;
    PulseItem *item = impl.state.find(target.object, target.indices.front());
    if (!item)
        return MMSYSERR_ERROR;
    const uint32_t index = item->index;
    if (target.binding == PulseBinding::Mute) {
        const bool mute = details->paDetails[0] != 0;
        if (mute == item->mute)
            return MMSYSERR_NOERROR;
        item->mute = mute;
        item->written = ++impl.writeSeq;
        const int m = mute ? 1 : 0;
        pa_operation *o = target.object == PulseObject::Sink ? pa_context_set_sink_mute_by_index(ctx, index, m, nullptr, nullptr)
            : target.object == PulseObject::Stream           ? pa_context_set_sink_input_mute(ctx, index, m, nullptr, nullptr)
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
    const pa_cvolume volume = pulseVolumeWithSides(*item, wanted, changed);
    if (pa_cvolume_equal(&volume, &item->volume))
        return MMSYSERR_NOERROR;
    item->volume = volume;
    item->written = ++impl.writeSeq;
    pa_operation *o = target.object == PulseObject::Sink ? pa_context_set_sink_volume_by_index(ctx, index, &volume, nullptr, nullptr)
        : target.object == PulseObject::Stream           ? pa_context_set_sink_input_volume(ctx, index, &volume, nullptr, nullptr)
                                                         : pa_context_set_source_volume_by_index(ctx, index, &volume, nullptr, nullptr);
    Impl::unref(o);
    return MMSYSERR_NOERROR;
}
