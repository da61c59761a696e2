/*
 * Answers mixer requests for lines, controls and values from tables of cards, and announces
 * outside changes. open ties a handle to a device number; later requests go from the handle to the
 * card, then to a line by position or identifier, or to a control through controlIndex. Value
 * requests are checked against the control before they reach readValues or writeValues, which a
 * derived driver can override. controlIndex runs parallel to cards and holds positions in their
 * vectors, so a swapped or added card must be indexed anew. The closing functions build cards:
 * lines and controls first, numberCard last.
 */
#include "mixer/drivers/virtualdriver.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

// A negative source picks the destination line itself; a position outside the card gives null. The
// pointer leads into the card's vectors, so it dies when the card's tree is replaced.
VirtualLine *VirtualCard::line(int dest, int source)
{
    if (dest < 0 || dest >= static_cast<int>(destinations.size()))
        return nullptr;
    VirtualDestination &d = destinations[static_cast<std::size_t>(dest)];
    if (source < 0)
        return &d.line;
    if (source >= static_cast<int>(d.sources.size()))
        return nullptr;
    return &d.sources[static_cast<std::size_t>(source)];
}

VirtualMixerDriver::VirtualMixerDriver(std::vector<VirtualCard> cardList) : cards(std::move(cardList))
{
    // indexCard writes into controlIndex[device], so the vector must have its full size before the
    // loop.
    controlIndex.resize(cards.size());
    for (std::size_t d = 0; d < cards.size(); ++d)
        indexCard(d);
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    // The lambda shares ownership of the timer, which therefore lives as long as the clock
    // function does, until setClock puts another in its place.
    clock = [timer] { return timer->elapsed(); };
}

namespace {
// What a control is across rebuilds of its card: its line (by the line's
// identity where it has one, else by its place), its type, and which of
// that type on the line.  A line with an identity may show twice (an input
// as the recording destination and as one of its sources): its
// destination's type and whether it is that destination tell them apart.
struct ControlIdentity
{
    // Keeps the two kinds of line value apart: a dwUser of 65536 would otherwise equal the place
    // of destination 1, source 0 (0x00010000).
    bool identified;
    uint32_t destination; // the destination's type, or its place
    bool isDestination;
    uint32_t line;        // the line's identity, or its place
    uint32_t type;
    // Two mutes on one line get 0 and 1, in list order, so swapping them in a rebuild swaps their
    // identifiers too.
    int occurrence;
    // Gives the ordering that std::map needs to use this as a key.
    auto operator<=>(const ControlIdentity &) const = default;
};

// Visits the destination line before its sources, and controls in list order. On a new card this
// order decides the numbering, so changing it changes the identifiers given out.
template <typename Visit> void forEachControl(VirtualCard &card, Visit visit)
{
    for (int d = 0; d < static_cast<int>(card.destinations.size()); ++d) {
        VirtualDestination &dest = card.destinations[static_cast<std::size_t>(d)];
        for (int s = -1; s < static_cast<int>(dest.sources.size()); ++s) {
            VirtualLine &line = *card.line(d, s);
            std::map<uint32_t, int> seen; // by type
            for (int k = 0; k < static_cast<int>(line.controls.size()); ++k) {
                VirtualControl &c = line.controls[static_cast<std::size_t>(k)];
                const bool identified = line.info.dwUser != 0;
                // An identified line uses its destination's type instead of its position, so its
                // controls are still recognised when the destination moves from place 0 to place
                // 1.
                const ControlIdentity identity{identified,
                                               identified ? dest.line.info.dwComponentType : static_cast<uint32_t>(d),
                                               s < 0,
                                               identified ? line.info.dwUser : virtualLineId(d, s),
                                               c.info.dwControlType,
                                               seen[c.info.dwControlType]++};
                visit(identity, c, d, s, k);
            }
        }
    }
}
} // namespace

// Works in two passes: collect the identifiers of the old tree by identity, then walk the new tree
// and reuse or assign. If the old card had 1, 2 and 3 and the new one lacks 2 but has one unknown
// control, that control gets 4 and a request for 2 finds nothing.
void VirtualMixerDriver::indexCard(std::size_t device, VirtualCard *before)
{
    std::map<ControlIdentity, uint32_t> kept;
    if (before)
        forEachControl(*before, [&](const ControlIdentity &identity, VirtualControl &c, int, int, int) {
            kept[identity] = c.info.dwControlID;
        });
    // The counter restarts for a new card alone; on a replacement it runs on, which keeps a
    // dropped identifier from being given to another control.
    ControlIndex &index = controlIndex[device];
    if (!before)
        index = ControlIndex();
    // The old entries hold positions in the previous tree and could lead to a different control or
    // past the end of a list.
    index.byId.clear();
    forEachControl(cards[device], [&](const ControlIdentity &identity, VirtualControl &c, int d, int s, int k) {
        const auto old = kept.find(identity);
        c.info.dwControlID = old != kept.end() ? old->second : index.next++;
        index.byId[c.info.dwControlID] = {d, s, k};
    });
}

// Open handles stay valid because they store the device number, not the card. The old tree lives
// in a local until indexCard has read its identifiers and is freed on return, along with whatever
// pointers to its lines or controls still aim at. A device number out of range throws from at().
void VirtualMixerDriver::replaceCard(int device, VirtualCard card)
{
    const auto at = static_cast<std::size_t>(device);
    VirtualCard before = std::exchange(cards.at(at), std::move(card));
    indexCard(at, &before);
}

void VirtualMixerDriver::appendCard(VirtualCard card)
{
    // Growing the vector may move the cards, so a reference obtained from card() must not be kept
    // across this call.
    cards.push_back(std::move(card));
    controlIndex.resize(cards.size());
    indexCard(cards.size() - 1);
}

uint32_t VirtualMixerDriver::getNumDevs()
{
    return static_cast<uint32_t>(cards.size());
}

MMRESULT VirtualMixerDriver::open(HMIXER *handle, uint32_t device, QObject *noticeTarget)
{
    if (device >= cards.size())
        return MMSYSERR_BADDEVICEID;
    if (cards[device].failOpen)
        return MMSYSERR_ERROR;
    *handle = nextHandle++;
    // The target is held as a QPointer, which turns null when the object is destroyed; postNotice
    // then passes the handle over.
    handles.emplace(*handle, OpenHandle{static_cast<int>(device), noticeTarget});
    return MMSYSERR_NOERROR;
}

MMRESULT VirtualMixerDriver::close(HMIXER handle)
{
    return handles.erase(handle) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE;
}

MMRESULT VirtualMixerDriver::getDevCaps(uint32_t device, MIXERCAPS *caps)
{
    if (device >= cards.size())
        return MMSYSERR_BADDEVICEID;
    *caps = cards[device].caps;
    return MMSYSERR_NOERROR;
}

// Null means the handle is not open; the callers report that as MMSYSERR_INVALHANDLE.
VirtualCard *VirtualMixerDriver::cardOf(HMIXER handle)
{
    auto it = handles.find(handle);
    return it == handles.end() ? nullptr : &cards[static_cast<std::size_t>(it->second.device)];
}

MMRESULT VirtualMixerDriver::getLineInfo(HMIXER handle, MIXERLINE *line, uint32_t flags)
{
    VirtualCard *card = cardOf(handle);
    if (!card)
        return MMSYSERR_INVALHANDLE;
    if (line->cbStruct != sizeof(MIXERLINE))
        return MMSYSERR_INVALPARAM;
    VirtualLine *found = nullptr;
    // The limit on dwSource matters because line() takes a negative source as the destination
    // line: 0xFFFFFFFF cast to int would be -1 and answer with the wrong line.
    if (flags == MIXER_GETLINEINFOF_DESTINATION)
        found = card->line(static_cast<int>(line->dwDestination), -1);
    else if (flags == MIXER_GETLINEINFOF_SOURCE && line->dwSource <= 0xFFFF)
        found = card->line(static_cast<int>(line->dwDestination), static_cast<int>(line->dwSource));
    else
        return MMSYSERR_INVALPARAM;
    if (!found || found->failInfo)
        return MIXERR_INVALLINE;
    *line = found->info;
    return MMSYSERR_NOERROR;
}

// Undoes virtualLineId: 0x00010002 is source 2 of destination 1, and 0x0001FFFF is destination 1
// itself.
VirtualLine *VirtualMixerDriver::lineById(VirtualCard &card, uint32_t lineId)
{
    const int dest = static_cast<int>(lineId >> 16);
    const uint32_t low = lineId & 0xFFFF;
    return card.line(dest, low == 0xFFFF ? -1 : static_cast<int>(low));
}

MMRESULT VirtualMixerDriver::getLineControls(HMIXER handle, MIXERLINECONTROLS *request, uint32_t flags)
{
    VirtualCard *card = cardOf(handle);
    if (!card)
        return MMSYSERR_INVALHANDLE;
    if (request->cbStruct != sizeof(MIXERLINECONTROLS) || request->cbmxctrl != sizeof(MIXERCONTROL)
        || !request->pamxctrl)
        return MMSYSERR_INVALPARAM;
    VirtualLine *line = lineById(*card, request->dwLineID);
    if (!line)
        return MIXERR_INVALLINE;
    if (line->failControls)
        return MMSYSERR_ERROR;
    if (flags == MIXER_GETLINECONTROLSF_ALL) {
        // The caller's array must match the list exactly, neither shorter nor longer; the expected
        // count is the cControls that getLineInfo reports.
        if (request->cControls != line->controls.size())
            return MMSYSERR_INVALPARAM;
        for (std::size_t k = 0; k < line->controls.size(); ++k)
            request->pamxctrl[k] = line->controls[k].info;
        return MMSYSERR_NOERROR;
    }
    if (flags == MIXER_GETLINECONTROLSF_ONEBYTYPE) {
        if (request->cControls != 1)
            return MMSYSERR_INVALPARAM;
        // With several controls of the type on the line, the first in list order answers.
        for (const VirtualControl &c : line->controls)
            if (c.info.dwControlType == request->dwControlType) {
                request->pamxctrl[0] = c.info;
                return MMSYSERR_NOERROR;
            }
        return MIXERR_INVALCONTROL;
    }
    if (flags == MIXER_GETLINECONTROLSF_ONEBYID) {
        // The search stays on the requested line, so an identifier that belongs to another line of
        // the card is refused.
        for (const VirtualControl &c : line->controls)
            if (c.info.dwControlID == request->dwControlID) {
                request->pamxctrl[0] = c.info;
                return MMSYSERR_NOERROR;
            }
        return MIXERR_INVALCONTROL;
    }
    return MMSYSERR_INVALPARAM;
}

// Sets *line only when the control is found; on a null result the caller's pointer keeps its
// former value.
VirtualControl *VirtualMixerDriver::controlById(int device, uint32_t controlId, VirtualLine **line)
{
    const auto &index = controlIndex[static_cast<std::size_t>(device)].byId;
    const auto found = index.find(controlId);
    if (found == index.end())
        return nullptr;
    const ControlRef &ref = found->second;
    *line = cards[static_cast<std::size_t>(device)].line(ref.dest, ref.source);
    return &(*line)->controls[static_cast<std::size_t>(ref.index)];
}

namespace {
// Checks a value request against the control it names.
bool requestFits(const MIXERCONTROLDETAILS &d, const VirtualLine &line, const VirtualControl &c)
{
    if (d.cbStruct != sizeof(MIXERCONTROLDETAILS) || d.cbDetails != sizeof(int32_t) || !d.paDetails)
        return false;
    if (d.cChannels == 0 || d.cChannels > line.info.cChannels)
        return false;
    // A single-item control wants cMultipleItems 0 although its own items field is 1. The length
    // of paDetails cannot be checked here: the caller must provide cChannels x items entries.
    const bool multiple = c.info.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE;
    return multiple ? d.cMultipleItems == c.items : d.cMultipleItems == 0;
}
} // namespace

MMRESULT VirtualMixerDriver::getControlDetails(HMIXER handle, MIXERCONTROLDETAILS *details, uint32_t)
{
    auto it = handles.find(handle);
    if (it == handles.end())
        return MMSYSERR_INVALHANDLE;
    VirtualLine *line = nullptr;
    VirtualControl *c = controlById(it->second.device, details->dwControlID, &line);
    if (!c)
        return MIXERR_INVALCONTROL;
    if (!requestFits(*details, *line, *c))
        return MMSYSERR_INVALPARAM;
    if (c->failRead)
        return MMSYSERR_ERROR;
    return readValues(it->second.device, *line, *c, details);
}

MMRESULT VirtualMixerDriver::readValues(int device, VirtualLine &line, VirtualControl &control,
                                        MIXERCONTROLDETAILS *details)
{
    VirtualCard &card = cards[static_cast<std::size_t>(device)];
    VirtualControl *c = &control;
    for (uint32_t ch = 0; ch < details->cChannels; ++ch) {
        // Channels beyond the stored ones repeat the last: a uniform control stores one, so a
        // two-channel read gets the same value twice. storedChannels must be at least 1, or the
        // unsigned subtraction wraps.
        const uint32_t stored = std::min(ch, c->storedChannels - 1);
        for (uint32_t i = 0; i < c->items; ++i)
            details->paDetails[ch * c->items + i]
                = c->signal ? meterValue(card, line, *c, ch) : c->values[stored * c->items + i];
    }
    return MMSYSERR_NOERROR;
}

MMRESULT VirtualMixerDriver::setControlDetails(HMIXER handle, const MIXERCONTROLDETAILS *details, uint32_t)
{
    auto it = handles.find(handle);
    if (it == handles.end())
        return MMSYSERR_INVALHANDLE;
    const int device = it->second.device;
    VirtualLine *line = nullptr;
    VirtualControl *c = controlById(device, details->dwControlID, &line);
    if (!c)
        return MIXERR_INVALCONTROL;
    if (!requestFits(*details, *line, *c))
        return MMSYSERR_INVALPARAM;
    if (c->failWrite)
        return MMSYSERR_ERROR;
    // A single-select list always has exactly one item on: like a real
    // card, it refuses a write that would leave none or several.
    if ((c->info.dwControlType & MIXERCONTROL_CT_CLASS_MASK) == MIXERCONTROL_CT_CLASS_LIST
        && !(c->info.dwControlType & 0x01000000u)) {
        // What arrives here is SINGLESELECT or MUX (0x7001....); MULTIPLESELECT and MIXER carry
        // the 0x01000000 bit. Each requested channel is a row of its own, and the check comes
        // before the write, so a refused request changes nothing.
        for (uint32_t ch = 0; ch < details->cChannels; ++ch) {
            const int32_t *row = details->paDetails + ch * c->items;
            if (std::count_if(row, row + c->items, [](int32_t v) { return v != 0; }) != 1)
                return MMSYSERR_INVALPARAM;
        }
    }
    return writeValues(device, *line, *c, details);
}

MMRESULT VirtualMixerDriver::writeValues(int device, VirtualLine &, VirtualControl &control,
                                         const MIXERCONTROLDETAILS *details)
{
    VirtualControl *c = &control;
    // Starting from a copy lets channels that the request leaves out keep their values.
    std::vector<int32_t> values = c->values;
    for (uint32_t ch = 0; ch < c->storedChannels; ++ch) {
        // One channel in the request sets every channel alike.
        const uint32_t from = details->cChannels == 1 ? 0 : ch;
        // With four stored channels and a request for two, channels 2 and 3 stay as they were.
        if (from >= details->cChannels)
            break;
        for (uint32_t i = 0; i < c->items; ++i)
            values[ch * c->items + i] = details->paDetails[from * c->items + i];
    }
    // The result is dropped on purpose: a write through a handle posts no notice, unlike
    // changeValues.
    storeValues(*c, values);
    return MMSYSERR_NOERROR;
}

// Null stands for a missing line as well as a missing type, but a bad device number throws from
// card().
VirtualControl *VirtualMixerDriver::findControl(int device, int dest, int source, uint32_t type)
{
    VirtualLine *line = card(device).line(dest, source);
    if (!line)
        return nullptr;
    for (VirtualControl &c : line->controls)
        if (c.info.dwControlType == type)
            return &c;
    return nullptr;
}

void VirtualMixerDriver::changeValues(int device, VirtualControl &control, const std::vector<int32_t> &values)
{
    // Only a real change is announced: a write that carries unchanged values
    // along (a mute press, say) is no change to anyone watching.
    if (storeValues(control, values))
        postControlChange(device, control.info.dwControlID);
}

bool VirtualMixerDriver::storeValues(VirtualControl &control, const std::vector<int32_t> &values)
{
    // A short or long vector would break the storedChannels x items layout that readValues indexes
    // by.
    if (values.size() != control.values.size())
        throw std::invalid_argument("value count does not match the control");
    std::vector<int32_t> next = values;
    // Switches, lists and meters are stored as given; clamping applies to these three classes and
    // relies on lMinimum not exceeding lMaximum.
    const uint32_t cls = control.info.dwControlType & MIXERCONTROL_CT_CLASS_MASK;
    if (cls == MIXERCONTROL_CT_CLASS_FADER || cls == MIXERCONTROL_CT_CLASS_SLIDER
        || cls == MIXERCONTROL_CT_CLASS_NUMBER)
        for (int32_t &v : next)
            v = std::clamp(v, control.info.Bounds.lMinimum, control.info.Bounds.lMaximum);
    // Compared after clamping: writing 70000 to a fader already at its maximum of 65535 counts as
    // no change.
    if (next == control.values)
        return false;
    control.values = std::move(next);
    return true;
}

// Writes past storeValues, so there is no clamping and no notice. Missing channels repeat the last
// value given: {100} on a stereo meter sets both to 100, and an empty vector sets 0.
void VirtualMixerDriver::setMeter(VirtualControl &control, const std::vector<int32_t> &values)
{
    control.signal = false;
    for (uint32_t ch = 0; ch < control.storedChannels; ++ch)
        control.values[ch] = values.empty() ? 0 : values[std::min<std::size_t>(ch, values.size() - 1)];
}

void VirtualMixerDriver::postControlChange(int device, uint32_t controlId)
{
    postNotice(device, MM_MIXM_CONTROL_CHANGE, controlId);
}

void VirtualMixerDriver::postNotice(int device, uint32_t message, uint32_t id)
{
    // Sends one event per open handle, so a target that opened the device twice gets two, each
    // with its own handle. postEvent queues the event and takes ownership of it.
    for (const auto &[handle, open] : handles)
        if (open.device == device && open.target)
            QCoreApplication::postEvent(open.target, new MixerNoticeEvent(message, handle, id));
}

int32_t VirtualMixerDriver::testSignal(int64_t ms, int channel, int32_t volume)
{
    if (volume <= 0)
        return 0;
    constexpr double pi = 3.14159265358979323846;
    const double t = static_cast<double>(ms);
    // A slow swell with a quicker flutter, well inside the scale, and a
    // short burst every seven seconds that reaches its top.
    double level = 0.28 + 0.12 * std::sin(2 * pi * t / 1700.0 + channel * 0.9)
        + 0.05 * std::sin(2 * pi * t / 230.0 + channel * 2.1);
    // The wave alone stays between 0.11 and 0.45, so the burst stands out clearly.
    if (ms % 7000 < 40)
        level = 1.0;
    // Volume scales linearly: 32768 during a burst gives 32768 / 65535 x 32767, rounded to 16384.
    level = std::clamp(level, 0.0, 1.0) * std::min(volume, 65535) / 65535.0;
    const auto value = static_cast<int32_t>(std::lround(level * 32767.0));
    // The sign flips every 20 ms, so a 40 ms burst shows both: at 7010 ms the value is positive,
    // at 7020 ms negative.
    return (ms / 20) % 2 ? -value : value;
}

int32_t VirtualMixerDriver::meterValue(VirtualCard &, VirtualLine &line, VirtualControl &meter, uint32_t channel)
{
    // A line without a volume control plays at full scale.
    int32_t volume = 65535;
    for (const VirtualControl &c : line.controls) {
        if (c.info.dwControlType == MIXERCONTROL_CONTROLTYPE_VOLUME && !c.values.empty())
            volume = c.values[std::min(channel, c.storedChannels - 1)];
        if (c.info.dwControlType == MIXERCONTROL_CONTROLTYPE_MUTE && !c.values.empty() && c.values[0])
            return 0;
    }
    // Like a real meter, a read gives the highest peak since the last read
    // (within the last second), so a slow reader misses no burst.
    const int64_t now = clock();
    // -1 marks a channel that has not been read yet; its first read looks at the present moment
    // alone.
    if (meter.signalRead.size() <= channel)
        meter.signalRead.resize(channel + 1, -1);
    int64_t &last = meter.signalRead[channel];
    int32_t peak = testSignal(now, static_cast<int>(channel), volume);
    // After a read at 500, one at 540 also covers 501 to 539, while one at 5000 goes back no
    // further than 4000. Magnitudes are compared, but the peak keeps its sign.
    if (last >= 0)
        for (int64_t ms = std::max(last + 1, now - 1000); ms < now; ++ms) {
            const int32_t v = testSignal(ms, static_cast<int>(channel), volume);
            if (std::abs(v) > std::abs(peak))
                peak = v;
        }
    last = now;
    return peak;
}

VirtualControl makeControl(uint32_t type, const QString &name, bool uniform, uint32_t lineChannels,
                           ControlTarget target, int items)
{
    VirtualControl c;
    c.info.dwControlType = type;
    // Cutting with fittedName first matters because copyName cuts by bytes and could split a UTF-8
    // character.
    copyName(c.info.szName, fittedName(name, MIXER_LONG_NAME_CHARS).constData());
    copyName(c.info.szShortName, fittedName(name, MIXER_SHORT_NAME_CHARS).constData());
    if (uniform)
        c.info.fdwControl |= MIXERCONTROL_CONTROLF_UNIFORM;
    c.storedChannels = uniform ? 1 : lineChannels;
    // With items at 0, cMultipleItems stays 0 and c.items stays 1, the pair that requestFits
    // expects of a single-item control.
    if (items > 0) {
        c.info.fdwControl |= MIXERCONTROL_CONTROLF_MULTIPLE;
        c.info.cMultipleItems = static_cast<uint32_t>(items);
        c.items = static_cast<uint32_t>(items);
    }
    const uint32_t cls = type & MIXERCONTROL_CT_CLASS_MASK;
    c.info.Bounds.lMinimum = cls == MIXERCONTROL_CT_CLASS_METER ? -32768 : 0;
    // Faders get 0..65535 and meters -32768..32767; other classes, sliders and numbers included,
    // get 0..1, so a wider range has to be set by the caller before values are stored.
    c.info.Bounds.lMaximum = cls == MIXERCONTROL_CT_CLASS_FADER ? 65535 : cls == MIXERCONTROL_CT_CLASS_METER ? 32767 : 1;
    // Needs storedChannels and items to be final, since their product is the length storeValues
    // insists on.
    c.values.assign(c.storedChannels * c.items, 0);
    c.target = std::move(target);
    return c;
}

VirtualLine makeLine(const QString &name, uint32_t type, int channels)
{
    VirtualLine l;
    copyName(l.info.szName, fittedName(name, MIXER_LONG_NAME_CHARS).constData());
    copyName(l.info.szShortName, fittedName(name, MIXER_SHORT_NAME_CHARS).constData());
    l.info.dwComponentType = type;
    // A channel count of 0 becomes 1 and 12 becomes 8, so a line has at least one channel to
    // request.
    l.info.cChannels = static_cast<uint32_t>(std::clamp(channels, 1, 8));
    return l;
}

QByteArray fittedName(const QString &name, int field)
{
    QByteArray bytes = name.toUtf8();
    if (bytes.size() < field)
        return bytes;
    // Back to the start of the character the cut falls in.
    qsizetype cut = field - 1;
    // UTF-8 continuation bytes look like 10xxxxxx. For a 16-byte field and 14 letters followed by
    // a two-byte character, the cut at 15 falls on its second byte and moves back to 14, dropping
    // the character whole.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

// Run it again after adding or removing lines or controls: the counts are copies of the vector
// sizes, and getLineControls refuses a request made with an outdated cControls. Control
// identifiers are not set here but by indexCard.
void numberCard(VirtualCard &card)
{
    for (int d = 0; d < static_cast<int>(card.destinations.size()); ++d) {
        VirtualDestination &dest = card.destinations[static_cast<std::size_t>(d)];
        dest.line.info.dwDestination = static_cast<uint32_t>(d);
        dest.line.info.dwLineID = virtualLineId(d, -1);
        dest.line.info.cConnections = static_cast<uint32_t>(dest.sources.size());
        dest.line.info.cControls = static_cast<uint32_t>(dest.line.controls.size());
        for (int s = 0; s < static_cast<int>(dest.sources.size()); ++s) {
            VirtualLine &src = dest.sources[static_cast<std::size_t>(s)];
            src.info.dwDestination = static_cast<uint32_t>(d);
            src.info.dwSource = static_cast<uint32_t>(s);
            src.info.dwLineID = virtualLineId(d, s);
            src.info.cControls = static_cast<uint32_t>(src.controls.size());
        }
    }
    card.caps.cDestinations = static_cast<uint32_t>(card.destinations.size());
}
