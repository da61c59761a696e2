/*
 * Drives sound cards through ALSA's simple mixer by giving each one a card of the virtual driver's
 * line model and a Device entry under the same number. Reads and writes of a control reach the
 * element calls through the AlsaTarget it carries, whose element numbers index both the element
 * set and its info. Card events arrive by descriptor or timer in handleEvents, which compares what
 * the controls now hold with the shared table of known values and posts a notice only where they
 * differ. Each successful write refreshes that table. A change in /dev/snd leads to a scan that
 * adds new cards or puts returning ones back under their old device number.
 */
#include "mixer/drivers/alsadriver.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <alsa/asoundlib.h>

#include <algorithm>
#include <map>

struct AlsaMixerDriver::Device
{
    // Element numbers, as AlsaTarget holds them, are positions in both of these, so the two must
    // come from the same element set and be replaced together.
    std::unique_ptr<AlsaElements> elements;
    std::vector<AlsaElementInfo> info;
    // A device that went away keeps its entry, so the numbers of the devices after it do not
    // shift.
    bool gone = false;
    // Declared after the elements and so destroyed before them: the notifiers stop watching the
    // descriptors before the mixer that owns these is closed.
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers;
};

// Watches every device's descriptors in the event loop, and polls on a
// short timer for the plugins that deliver events without waking them.
class AlsaMixerDriver::Watcher : public QObject
{
public:
    explicit Watcher(AlsaMixerDriver *driver) : driver(driver)
    {
        // Stays idle until attach meets a device that needs it; changes on such a device can then
        // show up to a tenth of a second late.
        timer.setInterval(100);
        QObject::connect(&timer, &QTimer::timeout, this, [this] { this->driver->handleEvents(); });
        // The device nodes of a card come one after another, and udev gives
        // them their rights a moment later: one look once they settle.
        scan.setSingleShot(true);
        // Each directory change starts the wait afresh: changes at 0, 200 and 400 ms lead to a
        // single scan at about 900 ms.
        scan.setInterval(500);
        QObject::connect(&scan, &QTimer::timeout, this, [this] { this->driver->scanCards(); });
    }
    AlsaMixerDriver *driver;
    QTimer timer;
    QTimer scan;
    // Null until watchCards makes it, so a driver built from given element sets does not look for
    // new cards.
    std::unique_ptr<QFileSystemWatcher> nodes;
};

// The base class is built first, so the cards are mapped while the sources still hold their
// elements; the body then moves them away. Both loops keep the order of the sources, which gives a
// card and its Device the same number.
AlsaMixerDriver::AlsaMixerDriver(std::vector<std::unique_ptr<AlsaElements>> sources)
    : VirtualMixerDriver([&] {
          std::vector<VirtualCard> cards;
          for (auto &s : sources)
              cards.push_back(mapAlsaCard(*s));
          return cards;
      }())
{
    for (auto &s : sources) {
        auto device = std::make_unique<Device>();
        // Taken before the move on the next line, which leaves s empty.
        device->info = s->elements();
        device->elements = std::move(s);
        devices.push_back(std::move(device));
    }
    // Must exist before the first attach, which starts its timer and ties the notifiers to it.
    watcher = std::make_unique<Watcher>(this);
    for (std::size_t d = 0; d < devices.size(); ++d)
        attach(static_cast<int>(d));
}

// Defined here because Device and Watcher are only declared in the header. The watcher, declared
// after the devices, is destroyed before them, which ends its timers and the connections made to
// it.
AlsaMixerDriver::~AlsaMixerDriver() = default;

// Records the known values first and only then starts watching. It needs the card, the Device and
// the watcher in place, and gone cleared, since reads of a gone device fail. In the loops s = -1
// stands for the destination's own line and 0 onwards for its sources.
void AlsaMixerDriver::attach(int device)
{
    Device &d = *devices[static_cast<std::size_t>(device)];
    // What the card holds at the start, so that its first event names only
    // the controls it changed.
    for (VirtualDestination &dest : card(device).destinations)
        for (int s = -1; s < static_cast<int>(dest.sources.size()); ++s)
            for (VirtualControl &control : (s < 0 ? dest.line : dest.sources[static_cast<std::size_t>(s)]).controls)
                remember(device, s < 0 ? dest.line : dest.sources[static_cast<std::size_t>(s)], control);
    // Only devices whose descriptors do not wake for every event need the
    // timer; hardware cards are watched by their descriptors alone.
    if (d.elements->needsPolling() && !watcher->timer.isActive())
        watcher->timer.start();
    // A renewed device comes through here again, with new descriptors.
    d.notifiers.clear();
    for (int fd : d.elements->pollDescriptors()) {
        auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        // Whichever descriptor wakes, handleEvents goes over every device. The watcher is the
        // context object, so the connection ends with it.
        QObject::connect(notifier.get(), &QSocketNotifier::activated, watcher.get(), [this] { handleEvents(); });
        d.notifiers.push_back(std::move(notifier));
    }
}

// Adds the card and its Device as a pair, so that one number finds both, and only then attaches,
// since attach looks up both by that number.
int AlsaMixerDriver::addDevice(std::unique_ptr<AlsaElements> elements)
{
    appendCard(mapAlsaCard(*elements));
    auto device = std::make_unique<Device>();
    device->info = elements->elements();
    device->elements = std::move(elements);
    devices.push_back(std::move(device));
    const int number = static_cast<int>(devices.size()) - 1;
    attach(number);
    // Announced last, when the device's starting values are recorded and its descriptors are
    // watched.
    MixerDeviceEvents::announceDevices();
    return number;
}

// Swaps the card, elements and info inside the existing entry, so the device number stays valid
// for whoever holds it.
void AlsaMixerDriver::renewDevice(int device, std::unique_ptr<AlsaElements> elements)
{
    Device &d = *devices.at(static_cast<std::size_t>(device));
    replaceCard(device, mapAlsaCard(*elements));
    // The key is the pair of device and control id. Without this, values of the old card would
    // stay for ids that the new mapping may lack, or pass for the new card's where a read fails.
    std::erase_if(known, [device](const auto &k) { return k.first.first == device; });
    d.info = elements->elements();
    d.elements = std::move(elements);
    // Has to come before attach: readValues refuses a gone device, so nothing would be recorded
    // and the first event would report controls that had not changed.
    d.gone = false;
    attach(device);
    // Its lines may differ from those of the card that went.
    postNotice(device, MM_MIXM_LINE_CHANGE, 0);
    MixerDeviceEvents::announceConnection();
}

void AlsaMixerDriver::watchCards()
{
    if (!QFileInfo(QStringLiteral("/dev/snd")).isDir())
        return;
    // Watches the directory rather than the nodes in it, so entries that come and go are both
    // noticed. A removal also leads to a scan, which passes over the cards still connected.
    watcher->nodes = std::make_unique<QFileSystemWatcher>(QStringList{QStringLiteral("/dev/snd")});
    QObject::connect(watcher->nodes.get(), &QFileSystemWatcher::directoryChanged, watcher.get(),
                     [this] { watcher->scan.start(); });
}

bool AlsaMixerDriver::deviceGone(int device) const
{
    return devices.at(static_cast<std::size_t>(device))->gone;
}

// Takes any number: one past the last device counts as not connected, where deviceGone would
// throw.
bool AlsaMixerDriver::connected(uint32_t device)
{
    return device < devices.size() && !devices[device]->gone;
}

// Ends the watching of a device but keeps its entry for renewDevice, whose attach starts the timer
// again if the new elements need it.
void AlsaMixerDriver::forget(int device)
{
    Device &d = *devices[static_cast<std::size_t>(device)];
    // Set before the announcement, so that a listener asking connected() already gets false.
    d.gone = true;
    MixerDeviceEvents::announceConnection();
    d.notifiers.clear();
    // Nothing left to poll: no more waking up for it.
    if (std::all_of(devices.begin(), devices.end(),
                    [](const auto &other) { return other->gone || !other->elements->needsPolling(); }))
        watcher->timer.stop();
}

// Runs for the timer and for any notifier, and so expects to find nothing on most devices.
// Fetching the events only tells which elements moved; the values are then read again through
// remember.
void AlsaMixerDriver::handleEvents()
{
    for (int device = 0; device < static_cast<int>(devices.size()); ++device) {
        Device &d = *devices[static_cast<std::size_t>(device)];
        if (d.gone)
            continue;
        std::vector<int> changed;
        if (d.elements->handleEvents(changed) < 0) {
            // The device went away: stop watching it; its values now fail.
            forget(device);
            continue;
        }
        if (changed.empty())
            continue;
        // One notice for each control that shows a changed element and now
        // holds something else than we know: the card's events for our own
        // writes are no news.
        std::sort(changed.begin(), changed.end());
        // One element can be reported several times, and the binary search below needs sorted
        // numbers: 5, 2, 5 becomes 2, 5.
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        VirtualCard &c = card(device);
        for (VirtualDestination &dest : c.destinations)
            for (int s = -1; s < static_cast<int>(dest.sources.size()); ++s) {
                VirtualLine &line = s < 0 ? dest.line : dest.sources[static_cast<std::size_t>(s)];
                // The order of the tests matters: remember both compares and stores, so it runs
                // only for controls that show a changed element. Several controls may share an
                // element, and each is judged by its own values; a control over several elements
                // matches on any one of them.
                for (VirtualControl &control : line.controls)
                    if (const auto &elements = std::get<AlsaTarget>(control.target).elements;
                        std::any_of(elements.begin(), elements.end(),
                                    [&](int e) { return std::binary_search(changed.begin(), changed.end(), e); })
                        && remember(device, line, control))
                        postControlChange(device, control.info.dwControlID);
            }
    }
}


// Fills one row of c.items values per channel asked for. A failed element read returns at once and
// leaves the rows already filled as they are.
MMRESULT AlsaMixerDriver::readValues(int device, VirtualLine &, VirtualControl &c, MIXERCONTROLDETAILS *details)
{
    const AlsaTarget &target = std::get<AlsaTarget>(c.target);
    Device &d = *devices[static_cast<std::size_t>(device)];
    if (d.gone)
        return MMSYSERR_ERROR;
    AlsaElements &el = *d.elements;
    const AlsaDir dir = target.dir;
    const int e = target.elements.empty() ? -1 : target.elements.front();
    for (uint32_t ch = 0; ch < details->cChannels; ++ch) {
        // Asking for more channels than the control stores repeats the last one: with one stored
        // and two asked for, both rows show channel 0.
        const int channel = static_cast<int>(std::min(ch, c.storedChannels - 1));
        // With four items per channel, channel 1 starts at value 4.
        int32_t *row = details->paDetails + ch * c.items;
        switch (target.binding) {
        case AlsaBinding::Volume: {
            long v = 0;
            if (!el.volume(e, dir, channel, v))
                return MMSYSERR_ERROR;
            row[0] = AlsaVolumeScale(&el, e, dir, d.info[static_cast<std::size_t>(e)]).toMixer(v);
            break;
        }
        case AlsaBinding::Mute:
        case AlsaBinding::Switch: {
            int on = 0;
            if (!el.switchState(e, dir, channel, on))
                return MMSYSERR_ERROR;
            // The switch means "sounding": the mute is its inverse.
            row[0] = target.binding == AlsaBinding::Mute ? (on ? 0 : 1) : (on ? 1 : 0);
            break;
        }
        case AlsaBinding::Enum: {
            int item = 0;
            if (!el.enumItem(e, item))
                return MMSYSERR_ERROR;
            // The choice becomes one flag per item: item 2 of 4 reads as 0, 0, 1, 0. It does not
            // depend on the channel, so each row is alike.
            for (uint32_t i = 0; i < c.items; ++i)
                row[i] = static_cast<int>(i) == item ? 1 : 0;
            break;
        }
        case AlsaBinding::CaptureSwitches:
            // Here each item has an element of its own, at the same position in target.elements,
            // and its first channel speaks for all.
            for (uint32_t i = 0; i < c.items; ++i) {
                int on = 0;
                if (!el.switchState(target.elements[i], AlsaDir::Capture, 0, on))
                    return MMSYSERR_ERROR;
                row[i] = on ? 1 : 0;
            }
            break;
        default:
            return MMSYSERR_ERROR;
        }
    }
    return MMSYSERR_NOERROR;
}

MMRESULT AlsaMixerDriver::writeValues(int device, VirtualLine &line, VirtualControl &c,
                                      const MIXERCONTROLDETAILS *details)
{
    // After a failed write the known values stay as they were, so if some channels did take the
    // new value, the card's event for them is posted as a change.
    const MMRESULT result = writeDevice(device, c, details);
    // What the card holds now (volumes come back quantised to its steps):
    // its event for this write is then known as our own.
    if (result == MMSYSERR_NOERROR)
        remember(device, line, c);
    return result;
}

// A control not yet in the table starts as an empty list, so its first successful read counts as a
// difference. A failed read returns false and leaves the known values alone.
bool AlsaMixerDriver::remember(int device, VirtualLine &line, VirtualControl &c)
{
    // Widened before the multiplication, so the product is not computed in 32 bits. Two channels
    // of one item need two values.
    std::vector<int32_t> values(std::size_t{c.storedChannels} * c.items);
    MIXERCONTROLDETAILS details;
    details.dwControlID = c.info.dwControlID;
    details.cChannels = c.storedChannels;
    details.cMultipleItems = c.items > 1 ? c.items : 0;
    details.paDetails = values.data();
    if (readValues(device, line, c, &details) != MMSYSERR_NOERROR)
        return false;
    std::vector<int32_t> &seen = known[{device, c.info.dwControlID}];
    if (seen == values)
        return false;
    seen = std::move(values);
    return true;
}

// Each set call stands before "&& ok", so one failing channel does not keep the others from being
// written; the failure still shows in the result.
MMRESULT AlsaMixerDriver::writeDevice(int device, VirtualControl &c, const MIXERCONTROLDETAILS *details)
{
    const AlsaTarget &target = std::get<AlsaTarget>(c.target);
    Device &d = *devices[static_cast<std::size_t>(device)];
    if (d.gone)
        return MMSYSERR_ERROR;
    AlsaElements &el = *d.elements;
    const AlsaDir dir = target.dir;
    const int e = target.elements.empty() ? -1 : target.elements.front();
    // A control without elements has e = -1, and the clamp keeps this lookup off a negative index.
    // The capture switches look up the info of each of their own elements instead.
    const AlsaElementInfo &info = d.info[static_cast<std::size_t>(std::max(e, 0))];
    const int dirIndex = dir == AlsaDir::Playback ? 0 : 1;
    // Every channel the element has: one value given sets them all alike.
    const int channels = std::max(info.channels[dirIndex], 1);
    bool ok = true;
    switch (target.binding) {
    case AlsaBinding::Volume: {
        const AlsaVolumeScale scale(&el, e, dir, info);
        for (int ch = 0; ch < channels; ++ch) {
            // With one value given, or one stored, value 0 goes to every channel. Otherwise value
            // and channel go in step: two values for a four-channel element set channels 0 and 1,
            // and the loop stops at 2.
            const uint32_t from = details->cChannels == 1 || c.storedChannels == 1 ? 0 : static_cast<uint32_t>(ch);
            if (from >= details->cChannels)
                break;
            ok = el.setVolume(e, dir, ch, scale.fromMixer(details->paDetails[from])) && ok;
        }
        break;
    }
    case AlsaBinding::Mute:
    case AlsaBinding::Switch: {
        const int value = details->paDetails[0];
        // Only the first value counts, and it goes to every channel. A mute of 1 becomes a switch
        // of 0.
        const int on = target.binding == AlsaBinding::Mute ? (value ? 0 : 1) : (value ? 1 : 0);
        for (int ch = 0; ch < channels; ++ch)
            ok = el.setSwitch(e, dir, ch, on) && ok;
        break;
    }
    case AlsaBinding::Enum:
        // With several flags set the last one wins, and the result is that of the last write; with
        // none set nothing is written and the call succeeds.
        for (uint32_t i = 0; i < c.items; ++i)
            if (details->paDetails[i])
                ok = el.setEnumItem(e, static_cast<int>(i));
        break;
    case AlsaBinding::CaptureSwitches:
        for (uint32_t i = 0; i < c.items; ++i) {
            const AlsaElementInfo &src = d.info[static_cast<std::size_t>(target.elements[i])];
            int on = 0;
            // A switch already as wanted, judged by its first channel, is left alone: going from
            // 1, 0, 0 to 0, 1, 0 writes only the first two. One that cannot be read is written
            // anyway.
            if (el.switchState(target.elements[i], AlsaDir::Capture, 0, on) && (on != 0) == (details->paDetails[i] != 0))
                continue;
            for (int ch = 0; ch < std::max(src.channels[1], 1); ++ch)
                ok = el.setSwitch(target.elements[i], AlsaDir::Capture, ch, details->paDetails[i] ? 1 : 0) && ok;
        }
        break;
    default:
        return MMSYSERR_ERROR;
    }
    return ok ? MMSYSERR_NOERROR : MMSYSERR_ERROR;
}

// --------------------------------------------------------------- alsa-lib

namespace {

// A device's simple mixer, opened once and kept for the run.
class SystemElements : public AlsaElements
{
public:
    // Returns null when any step fails or no active element is found. Until the object exists, a
    // failure must close the mixer by hand; afterwards the destructor does it.
    static std::unique_ptr<SystemElements> open(const QString &device, const QString &name)
    {
        // Names such as "default" go through ALSA's plugins, which makes needsPolling true for
        // them.
        const bool plugin = !device.startsWith(QLatin1String("hw:"));
        snd_mixer_t *mixer = nullptr;
        if (snd_mixer_open(&mixer, 0) < 0)
            return nullptr;
        const QByteArray dev = device.toLocal8Bit();
        if (snd_mixer_attach(mixer, dev.constData()) < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0
            || snd_mixer_load(mixer) < 0) {
            snd_mixer_close(mixer);
            return nullptr;
        }
        auto self = std::unique_ptr<SystemElements>(new SystemElements(mixer, name));
        self->plugin = plugin;
        if (self->elems.empty())
            return nullptr;
        return self;
    }
    ~SystemElements() override { snd_mixer_close(mixer); }

    QString productName() override { return name; }

    // Keeps the order of elems, so a position in the result is the element number that the other
    // methods take. In each pair, index 0 is playback and 1 is capture.
    std::vector<AlsaElementInfo> elements() override
    {
        std::vector<AlsaElementInfo> out;
        for (snd_mixer_elem_t *e : elems) {
            AlsaElementInfo i;
            i.name = QString::fromUtf8(snd_mixer_selem_get_name(e));
            // Elements may share a name and differ only by index: "Mic" with index 1 becomes "Mic
            // 1", while index 0 keeps the bare name.
            if (snd_mixer_selem_get_index(e) > 0)
                i.name += QLatin1Char(' ') + QString::number(snd_mixer_selem_get_index(e));
            i.volume[0] = snd_mixer_selem_has_playback_volume(e);
            i.volume[1] = snd_mixer_selem_has_capture_volume(e);
            i.switches[0] = snd_mixer_selem_has_playback_switch(e);
            i.switches[1] = snd_mixer_selem_has_capture_switch(e);
            i.volumeJoined[0] = snd_mixer_selem_has_playback_volume_joined(e);
            i.volumeJoined[1] = snd_mixer_selem_has_capture_volume_joined(e);
            i.switchJoined[0] = snd_mixer_selem_has_playback_switch_joined(e);
            i.switchJoined[1] = snd_mixer_selem_has_capture_switch_joined(e);
            for (int ch = 0; ch <= SND_MIXER_SCHN_LAST; ++ch) {
                const auto id = static_cast<snd_mixer_selem_channel_id_t>(ch);
                if (snd_mixer_selem_has_playback_channel(e, id))
                    ++i.channels[0];
                if (snd_mixer_selem_has_capture_channel(e, id))
                    ++i.channels[1];
            }
            if (snd_mixer_selem_is_playback_mono(e))
                i.channels[0] = std::min(i.channels[0], 1);
            if (snd_mixer_selem_is_capture_mono(e))
                i.channels[1] = std::min(i.channels[1], 1);
            long lo = 0, hi = 0;
            if (i.volume[0]) {
                snd_mixer_selem_get_playback_volume_range(e, &i.min[0], &i.max[0]);
                // Decibels count as usable only if the call succeeds and the range has some width;
                // lo and hi serve for this test alone.
                i.hasDb[0] = snd_mixer_selem_get_playback_dB_range(e, &lo, &hi) == 0 && hi > lo;
            }
            if (i.volume[1]) {
                snd_mixer_selem_get_capture_volume_range(e, &i.min[1], &i.max[1]);
                i.hasDb[1] = snd_mixer_selem_get_capture_dB_range(e, &lo, &hi) == 0 && hi > lo;
            }
            i.enumerated = snd_mixer_selem_is_enumerated(e);
            i.enumCapture = snd_mixer_selem_is_enum_capture(e);
            if (i.enumerated) {
                const int n = snd_mixer_selem_get_enum_items(e);
                for (int k = 0; k < n; ++k) {
                    // Zero-filled, with the last byte held back, so the text ends in a null. A
                    // failed call adds an empty name, which keeps the position in the list equal
                    // to the item number.
                    char text[64] = {};
                    snd_mixer_selem_get_enum_item_name(e, static_cast<unsigned>(k), sizeof text - 1, text);
                    i.items << QString::fromUtf8(text);
                }
            }
            out.push_back(i);
        }
        return out;
    }

    bool volume(int e, AlsaDir dir, int ch, long &value) override
    {
        const auto id = static_cast<snd_mixer_selem_channel_id_t>(ch);
        return (dir == AlsaDir::Playback ? snd_mixer_selem_get_playback_volume(elems[e], id, &value)
                                         : snd_mixer_selem_get_capture_volume(elems[e], id, &value))
            == 0;
    }
    bool setVolume(int e, AlsaDir dir, int ch, long value) override
    {
        const auto id = static_cast<snd_mixer_selem_channel_id_t>(ch);
        return (dir == AlsaDir::Playback ? snd_mixer_selem_set_playback_volume(elems[e], id, value)
                                         : snd_mixer_selem_set_capture_volume(elems[e], id, value))
            == 0;
    }
    // Only converts the given value; the element's current volume is neither read nor changed.
    bool decibels(int e, AlsaDir dir, long value, long &centibels) override
    {
        return (dir == AlsaDir::Playback ? snd_mixer_selem_ask_playback_vol_dB(elems[e], value, &centibels)
                                         : snd_mixer_selem_ask_capture_vol_dB(elems[e], value, &centibels))
            == 0;
    }
    bool switchState(int e, AlsaDir dir, int ch, int &on) override
    {
        const auto id = static_cast<snd_mixer_selem_channel_id_t>(ch);
        return (dir == AlsaDir::Playback ? snd_mixer_selem_get_playback_switch(elems[e], id, &on)
                                         : snd_mixer_selem_get_capture_switch(elems[e], id, &on))
            == 0;
    }
    bool setSwitch(int e, AlsaDir dir, int ch, int on) override
    {
        const auto id = static_cast<snd_mixer_selem_channel_id_t>(ch);
        return (dir == AlsaDir::Playback ? snd_mixer_selem_set_playback_switch(elems[e], id, on)
                                         : snd_mixer_selem_set_capture_switch(elems[e], id, on))
            == 0;
    }
    bool enumItem(int e, int &item) override
    {
        unsigned int i = 0;
        // Reads the front left channel alone, the same one that setEnumItem writes.
        if (snd_mixer_selem_get_enum_item(elems[e], SND_MIXER_SCHN_FRONT_LEFT, &i) < 0)
            return false;
        item = static_cast<int>(i);
        return true;
    }
    bool setEnumItem(int e, int item) override
    {
        return snd_mixer_selem_set_enum_item(elems[e], SND_MIXER_SCHN_FRONT_LEFT, static_cast<unsigned>(item)) == 0;
    }

    // snd_mixer_handle_events calls elementChanged for each changed element before it returns, and
    // that fills changedNow. The caller's list is set only on success.
    int handleEvents(std::vector<int> &changed) override
    {
        changedNow.clear();
        const int r = snd_mixer_handle_events(mixer);
        if (r < 0)
            return r;
        // A descriptor in error means the device is gone.
        const int n = snd_mixer_poll_descriptors_count(mixer);
        if (n > 0) {
            std::vector<pollfd> fds(static_cast<std::size_t>(n));
            // A zero timeout makes the poll a mere look at the state, without waiting. The three
            // error flags are reported whether or not they were asked for.
            snd_mixer_poll_descriptors(mixer, fds.data(), static_cast<unsigned>(n));
            for (pollfd &p : fds)
                p.revents = 0;
            ::poll(fds.data(), fds.size(), 0);
            for (const pollfd &p : fds)
                if (p.revents & (POLLERR | POLLHUP | POLLNVAL))
                    return -ENODEV;
        }
        changed = changedNow;
        return 0;
    }

    bool needsPolling() override { return plugin || pollDescriptors().empty(); }

    std::vector<int> pollDescriptors() override
    {
        const int n = snd_mixer_poll_descriptors_count(mixer);
        std::vector<int> out;
        if (n <= 0)
            return out;
        std::vector<pollfd> fds(static_cast<std::size_t>(n));
        snd_mixer_poll_descriptors(mixer, fds.data(), static_cast<unsigned>(n));
        for (const pollfd &p : fds)
            out.push_back(p.fd);
        return out;
    }

private:
    // Numbers the active elements once, in ALSA's order; those numbers hold for the life of the
    // object, and elements that appear later get none. ALSA keeps a raw pointer to this object for
    // the callback, so it must stay at its address until the mixer is closed.
    SystemElements(snd_mixer_t *mixer, QString name) : mixer(mixer), name(std::move(name))
    {
        for (snd_mixer_elem_t *e = snd_mixer_first_elem(mixer); e; e = snd_mixer_elem_next(e)) {
            if (!snd_mixer_selem_is_active(e))
                continue;
            snd_mixer_elem_set_callback(e, &SystemElements::elementChanged);
            snd_mixer_elem_set_callback_private(e, this);
            elems.push_back(e);
        }
    }

    static int elementChanged(snd_mixer_elem_t *e, unsigned int mask)
    {
        auto *self = static_cast<SystemElements *>(snd_mixer_elem_get_callback_private(e));
        // The removal mask has all bits set, so it is compared as a whole; a bit test would also
        // match ordinary changes.
        if (mask == SND_CTL_EVENT_MASK_REMOVE)
            return 0;
        const auto it = std::find(self->elems.begin(), self->elems.end(), e);
        if (it != self->elems.end())
            self->changedNow.push_back(static_cast<int>(it - self->elems.begin()));
        return 0;
    }

    snd_mixer_t *mixer;
    QString name;
    bool plugin = false;
    std::vector<snd_mixer_elem_t *> elems;
    std::vector<int> changedNow;
};

void quiet(const char *, int, const char *, int, const char *, ...) {}

// Gives an empty string when the control cannot be opened or asked, and the caller then puts its
// own name in place. The name is copied into the QString before the handle is closed.
QString controlName(const char *device)
{
    snd_ctl_t *ctl = nullptr;
    QString name;
    if (snd_ctl_open(&ctl, device, SND_CTL_NONBLOCK) == 0) {
        snd_ctl_card_info_t *info = nullptr;
        snd_ctl_card_info_alloca(&info);
        if (snd_ctl_card_info(ctl, info) == 0)
            name = QString::fromUtf8(snd_ctl_card_info_get_name(info));
        snd_ctl_close(ctl);
    }
    return name;
}

// Card `card` (its ALSA number) by its name, or null when it cannot be
// opened.
std::unique_ptr<AlsaElements> openCard(int card)
{
    char *name = nullptr;
    QString product = QStringLiteral("Card %1").arg(card);
    if (snd_card_get_name(card, &name) == 0 && name) {
        product = QString::fromUtf8(name);
        // ALSA allocates this string and leaves it to the caller to free.
        free(name);
    }
    return SystemElements::open(QStringLiteral("hw:%1").arg(card), product);
}

} // namespace

// The caller gets a plain pointer from new and has to take ownership of it. At most ten devices
// are opened, the default one included.
AlsaMixerDriver *AlsaMixerDriver::system(bool withDefault)
{
    std::vector<std::unique_ptr<AlsaElements>> found;
    // Quiet: a machine without sound prints nothing but Sonvane's own word.
    snd_lib_error_set_handler(quiet);
    if (withDefault) {
        const QString defaultName = controlName("default");
        if (auto d = SystemElements::open(QStringLiteral("default"),
                                          defaultName.isEmpty() ? QStringLiteral("Default") : defaultName))
            found.push_back(std::move(d));
    }
    std::map<int, int> numbers;
    int card = -1;
    // Starting from -1 asks for the first card, and ALSA sets the number back to -1 after the
    // last.
    while (found.size() < 10 && snd_card_next(&card) == 0 && card >= 0)
        if (auto d = openCard(card)) {
            // Taken before the push, so it is the index the card is about to get: with the default
            // mixer as device 0, card 0 becomes device 1. A card that cannot be opened is left
            // out, and a later scan tries it again.
            numbers[card] = static_cast<int>(found.size());
            found.push_back(std::move(d));
        }
    auto *driver = new AlsaMixerDriver(std::move(found));
    // Set before the watching starts, since a scan without it would take the cards already open
    // for new ones and add them twice.
    driver->cardDevices = std::move(numbers);
    driver->watchCards();
    return driver;
}

void AlsaMixerDriver::scanCards()
{
    int card = -1;
    while (devices.size() < 10 && snd_card_next(&card) == 0 && card >= 0) {
        // This is the card's entry in cardDevices and hides the member of the same name that holds
        // the known values.
        const auto known = cardDevices.find(card);
        if (known != cardDevices.end() && !devices[static_cast<std::size_t>(known->second)]->gone)
            continue;
        auto d = openCard(card);
        if (!d)
            continue;
        // Cards are told apart by ALSA number alone: if card 1 was device 2 and went away,
        // whatever next appears as card 1 becomes device 2 again. A number not seen before gets
        // the next device.
        if (known == cardDevices.end())
            cardDevices[card] = addDevice(std::move(d));
        else
            renewDevice(known->second, std::move(d));
    }
}
