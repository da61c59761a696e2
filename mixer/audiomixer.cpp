/*
 * Opens one mixer device through the current MixerDriver, keeps its lines as a tree, and reads or
 * writes volume, mute and peak values by position in that tree. setMixerId drives it: it closes
 * the old device, opens the new one, stores handle and capabilities, then builds destinations,
 * their connections and their controls, whose constructors query the driver through that handle.
 * Value operations look the line up with findLine, choose a control from its list and go through
 * readControl or writeControl, which check the buffer size. Device notices take the other
 * direction, from the driver's callback object to CallbackWindowProc and the two change handlers.
 */
#include "mixer/audiomixer.h"

#include "mixer/drivers/mixerdriver.h"

#include <QEvent>

#include <algorithm>
#include <stdexcept>

// ---------------------------------------------------------------- lists

TPointerList::~TPointerList()
{
    // A list without OnFreeItem, such as the one in TMixerControls, only forgets its pointers
    // here.
    Clear();
}

int TPointerList::Add(void *item)
{
    List.push_back(item);
    return Count() - 1;
}

void *TPointerList::Get(int index) const
{
    // The typed Get methods of the tree cast what this returns, so this one check covers their
    // indexes too.
    if (index < 0 || index >= Count())
        throw std::out_of_range("list index out of bounds");
    return List[static_cast<std::size_t>(index)];
}

void TPointerList::Clear()
{
    if (OnFreeItem)
        for (void *item : List)
            OnFreeItem(item);
    List.clear();
}

// ---------------------------------------------------------------- tree

TMixerControls::TMixerControls(TAudioMixer *mixer, const MIXERLINE &line)
    : ControlArray(line.cControls)
{
    if (line.cControls == 0)
        return;
    MIXERLINECONTROLS request;
    request.dwLineID = line.dwLineID;
    request.cControls = line.cControls;
    // The driver fills ControlArray in place. It already has cControls elements from the
    // initializer and must not be resized afterwards, because Items holds the addresses of its
    // elements.
    request.pamxctrl = ControlArray.data();
    if (MixerDriver::current()->getLineControls(mixer->MixerHandle(), &request,
                                                MIXER_GETLINECONTROLSF_ALL)
        != MMSYSERR_NOERROR)
        return;
    // The loop variable has to be a reference: a copy's address would dangle after each turn. The
    // elements belong to the vector, so Items gets no OnFreeItem.
    for (MIXERCONTROL &control : ControlArray)
        Items.Add(&control);
}

const MIXERCONTROL &TMixerControls::Get(int index) const
{
    return *static_cast<const MIXERCONTROL *>(Items.Get(index));
}

TMixerConnection::TMixerConnection(TAudioMixer *mixer, const MIXERLINE &line)
    : Mixer(mixer), LineInfo(line), Controls(mixer, line)
{
}

TMixerConnections::TMixerConnections(TAudioMixer *mixer, const MIXERLINE &destination)
    : Mixer(mixer)
{
    Items.OnFreeItem = [](void *item) { delete static_cast<TMixerConnection *>(item); };
    // A source the driver cannot describe is left out and later ones move up: if source 1 of 0, 1
    // and 2 fails, Count is 2 and Get(1) is source 2. An index is therefore a list position, not
    // necessarily dwSource.
    for (uint32_t s = 0; s < destination.cConnections; ++s) {
        MIXERLINE line;
        line.dwDestination = destination.dwDestination;
        line.dwSource = s;
        if (MixerDriver::current()->getLineInfo(mixer->MixerHandle(), &line,
                                                MIXER_GETLINEINFOF_SOURCE)
            == MMSYSERR_NOERROR)
            Items.Add(new TMixerConnection(mixer, line));
    }
}

TMixerConnection &TMixerConnections::Get(int index) const
{
    return *static_cast<TMixerConnection *>(Items.Get(index));
}

TMixerDestination::TMixerDestination(TAudioMixer *mixer, const MIXERLINE &line)
    : Mixer(mixer), LineInfo(line), Connections(mixer, line), Controls(mixer, line)
{
}

TMixerDestinations::TMixerDestinations(TAudioMixer *mixer)
{
    Items.OnFreeItem = [](void *item) { delete static_cast<TMixerDestination *>(item); };
    // A null mixer gives an empty list without asking the driver; Destinations uses that for a
    // closed mixer.
    if (!mixer)
        return;
    for (uint32_t d = 0; d < mixer->Caps().cDestinations; ++d) {
        MIXERLINE line;
        line.dwDestination = d;
        if (MixerDriver::current()->getLineInfo(mixer->MixerHandle(), &line,
                                                MIXER_GETLINEINFOF_DESTINATION)
            == MMSYSERR_NOERROR)
            Items.Add(new TMixerDestination(mixer, line));
    }
}

TMixerDestination &TMixerDestinations::Get(int index) const
{
    return *static_cast<TMixerDestination *>(Items.Get(index));
}

QString lineName(const MIXERLINE &line)
{
    return QString::fromUtf8(line.szName, static_cast<qsizetype>(nameLength(line.szName)));
}

QString controlName(const MIXERCONTROL &control)
{
    return QString::fromUtf8(control.szName, static_cast<qsizetype>(nameLength(control.szName)));
}

// ---------------------------------------------------------------- mixer

// Receives the device notices on the GUI thread and hands them to the mixer.
class TAudioMixer::CallbackTarget : public QObject
{
public:
    // The target gets no QObject parent, so the mixer's destructor deletes it, at a moment it
    // chooses.
    explicit CallbackTarget(TAudioMixer *mixer) : mixer(mixer) {}

    bool event(QEvent *e) override
    {
        // The cast below is valid only for this event type; everything else keeps QObject's normal
        // handling.
        if (e->type() != MixerNoticeEvent::eventType())
            return QObject::event(e);
        auto *notice = static_cast<MixerNoticeEvent *>(e);
        mixer->CallbackWindowProc(notice->message, notice->handle, notice->id);
        return true;
    }

private:
    TAudioMixer *mixer;
};

TAudioMixer::TAudioMixer(QObject *owner) : QObject(owner)
{
    // The target and the device count must both be set before setMixerId, which passes the target
    // to the driver and returns at once when the count is 0.
    CallbackWindow = new CallbackTarget(this);
    FDeviceCount = static_cast<int>(MixerDriver::current()->getNumDevs());
    FMixerId = -1;
    setMixerId(0);
}

QString TAudioMixer::CurrentProductName() const
{
    MIXERCAPS caps;
    // While closed, or when the query fails, the name stored at the last successful open is
    // returned.
    if (FMixerId < 0 || MixerDriver::current()->getDevCaps(static_cast<uint32_t>(FMixerId), &caps) != MMSYSERR_NOERROR)
        return FProductName;
    return QString::fromUtf8(caps.szPname, static_cast<qsizetype>(nameLength(caps.szPname)));
}

void TAudioMixer::RecountDevices()
{
    // setMixerId clamps against this stored count, so a newly added device cannot be selected
    // before a recount.
    FDeviceCount = static_cast<int>(MixerDriver::current()->getNumDevs());
}

bool TAudioMixer::Connected() const
{
    // The test for a closed mixer comes before the cast, since -1 as uint32_t would be 4294967295.
    // The other calls that pass the device number guard it the same way.
    return FMixerId >= 0 && MixerDriver::current()->connected(static_cast<uint32_t>(FMixerId));
}

bool TAudioMixer::WatchPeaks(int Dest, int Conn, bool shown, PeaksArrived arrived)
{
    // On a closed mixer the request becomes one for no line. It still has to name a device, so 0
    // stands in for -1 and the cast below cannot wrap.
    if (FMixerId < 0)
        Dest = -1;
    return MixerDriver::current()->watchPeaks(static_cast<uint32_t>(std::max(FMixerId, 0)), Dest, Conn, shown,
                                              std::move(arrived));
}

std::vector<SoundEndpoint> TAudioMixer::Endpoints(bool output) const
{
    if (FMixerId < 0)
        return {};
    return MixerDriver::current()->endpoints(static_cast<uint32_t>(FMixerId), output);
}

bool TAudioMixer::SetDefaultEndpoint(bool output, const QString &id)
{
    return FMixerId >= 0 && MixerDriver::current()->setDefaultEndpoint(static_cast<uint32_t>(FMixerId), output, id);
}

LineDetails TAudioMixer::Details(const MIXERLINE &line) const
{
    if (FMixerId < 0)
        return {};
    return MixerDriver::current()->lineDetails(static_cast<uint32_t>(FMixerId), line.dwUser);
}

bool TAudioMixer::MoveLine(const MIXERLINE &line, const QString &endpointId)
{
    return FMixerId >= 0
           && MixerDriver::current()->moveLine(static_cast<uint32_t>(FMixerId), line.dwUser, endpointId);
}

TAudioMixer::~TAudioMixer()
{
    // The driver was given the target's pointer at open, so the device is closed before the target
    // goes. Deleting a QObject also discards events still posted to it.
    CloseDevice();
    delete CallbackWindow;
}

void TAudioMixer::setMixerId(int value)
{
    if (FDeviceCount == 0)
        return;
    // With 3 devices, a request for 7 opens device 2.
    if (value >= FDeviceCount)
        value = FDeviceCount - 1;
    // This happens even when `value` is the device already open, which is how a caller gets a
    // fresh tree. Every reference or pointer into the old tree is dead from here on.
    CloseDevice();
    if (value < 0)
        return;
    MixerDriver *driver = MixerDriver::current();
    HMIXER handle = 0;
    // After a failed open the mixer stays closed, but the handle, capabilities and names still
    // hold the previous device's values. FMixerId, not the handle, tells whether a device is open.
    if (driver->open(&handle, static_cast<uint32_t>(value), CallbackWindow) != MMSYSERR_NOERROR)
        return;
    FMixerHandle = handle;
    FMixerId = value;
    FCaps = MIXERCAPS();
    driver->getDevCaps(static_cast<uint32_t>(value), &FCaps);
    // Any other maker shows as its number: 2 gives "2 = Unknown".
    FManufacturer = FCaps.wMid == 1 ? QStringLiteral("Microsoft")
                                    : QString::number(FCaps.wMid) + QStringLiteral(" = Unknown");
    FDriverVersion = static_cast<int>(FCaps.vDriverVersion);
    FProductId = FCaps.wPid;
    FProductName = QString::fromUtf8(FCaps.szPname,
                                          static_cast<qsizetype>(nameLength(FCaps.szPname)));
    FNumberOfLine = static_cast<int>(FCaps.cDestinations);
    // This comes last because the tree's constructors read MixerHandle() and Caps().cDestinations
    // from this object.
    FDestinations = new TMixerDestinations(this);
}

void TAudioMixer::CloseDevice()
{
    // The check makes a second call harmless: the handle is closed once, and deleting the null
    // tree does nothing.
    if (FMixerId >= 0) {
        MixerDriver::current()->close(FMixerHandle);
        FMixerId = -1;
    }
    delete FDestinations;
    FDestinations = nullptr;
}

const TMixerDestinations &TAudioMixer::Destinations() const
{
    // One empty list serves all closed mixers, so callers can loop over Count() without testing
    // for null.
    static const TMixerDestinations closed(nullptr);
    return FDestinations ? *FDestinations : closed;
}

const MIXERLINE *TAudioMixer::findLine(int Dest, int Conn, const TMixerControls **controls) const
{
    const TMixerDestinations &dests = Destinations();
    // Positions kept from an earlier tree may no longer exist, so they are refused here rather
    // than left to throw in Get. `controls` is written only when a line is found, and both results
    // last until the device is closed.
    if (Dest < 0 || Dest >= dests.Count() || Conn < -1)
        return nullptr;
    const TMixerDestination &dest = dests.Get(Dest);
    if (Conn == -1) {
        *controls = &dest.Controls;
        return &dest.LineInfo;
    }
    if (Conn >= dest.Connections.Count())
        return nullptr;
    const TMixerConnection &conn = dest.Connections.Get(Conn);
    *controls = &conn.Controls;
    return &conn.LineInfo;
}

bool TAudioMixer::readControl(uint32_t controlId, uint32_t channels, uint32_t items,
                              int32_t *values, int capacity)
{
    MIXERCONTROLDETAILS details;
    details.dwControlID = controlId;
    details.cChannels = channels;
    details.cMultipleItems = items;
    details.paDetails = values;
    // The size is checked before the driver sees the buffer, so a refused request leaves `values`
    // untouched.
    if (FMixerId < 0 || channels == 0 || detailEntries(details) > static_cast<uint64_t>(capacity))
        return false;
    return MixerDriver::current()->getControlDetails(FMixerHandle, &details,
                                                     MIXER_GETCONTROLDETAILSF_VALUE)
        == MMSYSERR_NOERROR;
}

bool TAudioMixer::writeControl(uint32_t controlId, uint32_t channels, uint32_t items,
                               const int32_t *values, int capacity)
{
    MIXERCONTROLDETAILS details;
    details.dwControlID = controlId;
    details.cChannels = channels;
    details.cMultipleItems = items;
    // The same structure serves reads, so its data pointer is not const.
    details.paDetails = const_cast<int32_t *>(values);
    if (FMixerId < 0 || channels == 0 || detailEntries(details) > static_cast<uint64_t>(capacity))
        return false;
    return MixerDriver::current()->setControlDetails(FMixerHandle, &details,
                                                     MIXER_SETCONTROLDETAILSF_VALUE)
        == MMSYSERR_NOERROR;
}

bool TAudioMixer::writeChanged(uint32_t controlId, uint32_t channels, uint32_t items,
                               const int32_t *values, int capacity)
{
    int32_t current[ValueEntries];
    const uint64_t entries = uint64_t{channels} * (items ? items : 1);
    // The write is skipped only when the read succeeded and every entry matches: a stereo volume
    // of 500 and 500 already on the device sends nothing and returns true. A failed read, or a
    // request too large for `current`, goes on to writeControl.
    if (entries <= ValueEntries && readControl(controlId, channels, items, current, ValueEntries)
        && std::equal(values, values + entries, current))
        return true;
    return writeControl(controlId, channels, items, values, capacity);
}

namespace {
bool isPlainType(const MIXERCONTROL &c, uint32_t type)
{
    // Controls with several items per channel are excluded because callers ask for 0 items and
    // take the first entries as one value per channel.
    return c.dwControlType == type && !(c.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE);
}

bool isSelection(const MIXERCONTROL &c)
{
    return c.dwControlType == MIXERCONTROL_CONTROLTYPE_MIXER
        || c.dwControlType == MIXERCONTROL_CONTROLTYPE_MUX;
}

// The first MIXER or MUX control among a destination's own controls.
const MIXERCONTROL *firstSelection(const TMixerControls &controls)
{
    for (int k = 0; k < controls.Count(); ++k)
        if (isSelection(controls.Get(k)))
            return &controls.Get(k);
    return nullptr;
}

// A selection request fits the value buffer only when all its entries do;
// a larger one is refused before any entry is touched.
bool requestFits(uint32_t channels, uint32_t items)
{
    // Zero items count as one per channel, so 2 x 15 = 30 fits the 31 entries and 2 x 16 = 32 does
    // not. The product is taken in 64 bits because 65536 x 65536 would wrap to 0 in 32 and seem to
    // fit.
    return uint64_t{channels} * (items ? items : 1) <= TAudioMixer::ValueEntries;
}

// A selection item exists only where the request filled an entry; positions
// past the buffer are refused.
bool entryInRange(int Conn, uint32_t channels, uint32_t items)
{
    // With one channel and 4 items, Conn 0 to 3 pass and 4 is refused.
    const uint64_t filled = uint64_t{channels} * (items ? items : 1);
    return requestFits(channels, items) && Conn >= 0 && static_cast<uint64_t>(Conn) < filled;
}
} // namespace

bool TAudioMixer::ReadLineVolume(int Dest, int Conn, int32_t &L, int32_t &R, int32_t &Mute,
                                 bool &Stereo, bool &VolDisabled, bool &MuteDisabled)
{
    Stereo = false;
    const TMixerControls *controls = nullptr;
    const MIXERLINE *line = findLine(Dest, Conn, &controls);
    if (!line)
        return false;
    // -1 marks a value not found yet. A disabled or unreadable control leaves it so, and a later
    // control of the same kind can still supply it.
    L = R = Mute = -1;
    int32_t values[ValueEntries] = {};
    for (int k = 0; k < controls->Count() && (L == -1 || Mute == -1); ++k) {
        const MIXERCONTROL &c = controls->Get(k);
        const bool volume = isPlainType(c, MIXERCONTROL_CONTROLTYPE_VOLUME);
        const bool mute = isPlainType(c, MIXERCONTROL_CONTROLTYPE_MUTE);
        if (!volume && !mute)
            continue;
        // A uniform volume control is asked for one channel even on a stereo line, so R stays -1
        // and Stereo false.
        const uint32_t channels = requestChannels(c, line->cChannels);
        if (!readControl(c.dwControlID, channels, 0, values, ValueEntries))
            continue;
        const bool disabled = c.fdwControl & MIXERCONTROL_CONTROLF_DISABLED;
        if (volume && L == -1) {
            VolDisabled = disabled;
            if (!disabled) {
                L = values[0];
                if (channels > 1) {
                    R = values[1];
                    Stereo = true;
                }
            }
        } else if (mute && Mute == -1) {
            MuteDisabled = disabled;
            if (!disabled)
                Mute = values[0] != 0 ? 1 : 0;
        }
    }
    // A source line without a usable mute of its own takes its state from the destination's MIXER
    // or MUX control, whose entry at position Conn belongs to it. The entry is passed on as it
    // stands, not reduced to 0 or 1.
    if (Mute == -1 && Conn != -1) {
        const TMixerDestination &dest = Destinations().Get(Dest);
        for (int k = 0; k < dest.Controls.Count() && Mute == -1; ++k) {
            const MIXERCONTROL &c = dest.Controls.Get(k);
            if (!isSelection(c))
                continue;
            const uint32_t channels = requestChannels(c, dest.LineInfo.cChannels);
            const uint32_t items = requestItems(c);
            if (entryInRange(Conn, channels, items)
                && readControl(c.dwControlID, channels, items, values, ValueEntries))
                Mute = values[Conn];
        }
    }
    if (L == -1)
        VolDisabled = true;
    if (Mute == -1)
        MuteDisabled = true;
    // True says that the line exists; whether it has a volume or mute shows in the -1 values and
    // the disabled flags.
    return true;
}

bool TAudioMixer::WriteLineVolume(int Dest, int Conn, int32_t L, int32_t R, int32_t Mute)
{
    const TMixerControls *controls = nullptr;
    const MIXERLINE *line = findLine(Dest, Conn, &controls);
    if (!line)
        return false;
    // A value of -1 means leave alone, so that part counts as done from the start.
    bool volumeDone = L == -1;
    bool muteDone = Mute == -1;
    int32_t values[ValueEntries] = {};
    for (int k = 0; k < controls->Count() && (!volumeDone || !muteDone); ++k) {
        const MIXERCONTROL &c = controls->Get(k);
        const uint32_t channels = requestChannels(c, line->cChannels);
        if (isPlainType(c, MIXERCONTROL_CONTROLTYPE_VOLUME) && !volumeDone) {
            // Set before the write and whatever its outcome, so only the line's first volume
            // control is ever touched. The mute below follows the same rule.
            volumeDone = true;
            // Channels past the second keep their values: read them first.
            if (channels > 2)
                readControl(c.dwControlID, channels, 0, values, ValueEntries);
            values[0] = L;
            // Without a right level both channels get the left one: L 30000 and R -1 write 30000
            // twice. On a single channel the second entry is not sent.
            values[1] = R == -1 ? L : R;
            writeChanged(c.dwControlID, channels, 0, values, ValueEntries);
        } else if (isPlainType(c, MIXERCONTROL_CONTROLTYPE_MUTE) && !muteDone) {
            muteDone = true;
            std::fill(values, values + ValueEntries, Mute);
            writeChanged(c.dwControlID, channels, 0, values, ValueEntries);
        }
    }
    if (!muteDone && Conn != -1) {
        const TMixerDestination &dest = Destinations().Get(Dest);
        if (const MIXERCONTROL *c = firstSelection(dest.Controls)) {
            const uint32_t channels = requestChannels(*c, dest.LineInfo.cChannels);
            const uint32_t items = requestItems(*c);
            if (entryInRange(Conn, channels, items)) {
                // The loop above may have left volume levels in the buffer, so it is cleared
                // before it serves as a selection.
                std::fill(values, values + ValueEntries, 0);
                const bool read = readControl(c->dwControlID, channels, items, values, ValueEntries);
                const bool mux = c->dwControlType == MIXERCONTROL_CONTROLTYPE_MUX;
                // A MUX selects one item, so the others are cleared whatever was read: 4 items on
                // one channel with Conn 2 and Mute 1 give 0, 0, 1, 0.
                if (mux)
                    std::fill_n(values, std::min<uint32_t>(c->cMultipleItems, ValueEntries), 0);
                values[Conn] = Mute;
                // A MIXER control's other entries belong to other lines and go back as they were
                // read. If that read failed, writing would zero them, so nothing is sent; a MUX
                // needs no earlier state.
                if (read || mux)
                    writeChanged(c->dwControlID, channels, items, values, ValueEntries);
            }
        }
    }
    // True means the line was found; the results of the writes are not passed on.
    return true;
}

bool TAudioMixer::ReadLineMute(int Dest, int Conn, bool &Mute)
{
    Mute = false;
    const TMixerControls *controls = nullptr;
    const MIXERLINE *line = findLine(Dest, Conn, &controls);
    if (!line)
        return false;
    MIXERCONTROL control;
    MIXERLINECONTROLS request;
    request.dwLineID = line->dwLineID;
    // The driver is asked for the line's mute control by type, instead of walking the stored list
    // as ReadLineVolume does.
    request.dwControlType = MIXERCONTROL_CONTROLTYPE_MUTE;
    request.cControls = 1;
    request.pamxctrl = &control;
    int32_t values[ValueEntries] = {};
    if (MixerDriver::current()->getLineControls(FMixerHandle, &request,
                                                MIXER_GETLINECONTROLSF_ONEBYTYPE)
        == MMSYSERR_NOERROR) {
        if (!readControl(control.dwControlID, 1, 0, values, ValueEntries))
            return false;
        Mute = values[0] == 1;
        return true;
    }
    // The selection control lists a destination's sources, so the destination line itself has no
    // entry to fall back on.
    if (Conn == -1)
        return false;
    const TMixerDestination &dest = Destinations().Get(Dest);
    const MIXERCONTROL *c = firstSelection(dest.Controls);
    if (!c)
        return false;
    const uint32_t channels = requestChannels(*c, dest.LineInfo.cChannels);
    const uint32_t items = requestItems(*c);
    if (entryInRange(Conn, channels, items)
        && readControl(c->dwControlID, channels, items, values, ValueEntries))
        Mute = values[Conn] != 0;
    // True here means that a selection control exists; when the entry is out of range or cannot be
    // read, Mute stays false.
    return true;
}

bool TAudioMixer::ReadLinePeak(int Dest, int Conn, int32_t &L, int32_t &R)
{
    // Cleared first, so a caller that ignores a false result sees silence rather than old levels.
    L = 0;
    R = 0;
    const TMixerControls *controls = nullptr;
    const MIXERLINE *line = findLine(Dest, Conn, &controls);
    if (!line)
        return false;
    for (int k = 0; k < controls->Count(); ++k) {
        const MIXERCONTROL &c = controls->Get(k);
        // Comparing the class bits accepts every kind of meter control, not just one type.
        if ((c.dwControlType & MIXERCONTROL_CT_CLASS_MASK) != MIXERCONTROL_CT_CLASS_METER)
            continue;
        int32_t values[MeterEntries] = {};
        // The first meter decides: if it cannot be read, or needs more than the 10 entries, no
        // other is tried.
        if (!readControl(c.dwControlID, line->cChannels, requestItems(c), values, MeterEntries))
            return false;
        L = values[0];
        // Only a line with exactly two channels has a separate right level; with one, or with six,
        // both sides show the first channel.
        R = line->cChannels == 2 ? values[1] : values[0];
        return true;
    }
    return false;
}

void TAudioMixer::CallbackWindowProc(uint32_t message, uint32_t wParam, uint32_t lParam)
{
    // A notice without a handler is dropped; calling an empty std::function would throw.
    if (message == MM_MIXM_LINE_CHANGE && OnLineChange)
        OnLineChange(this, wParam, lParam);
    else if (message == MM_MIXM_CONTROL_CHANGE && OnControlChange)
        OnControlChange(this, wParam, lParam);
}
