// Mapping ALSA's simple mixer elements onto the line model, and the volume
// scale between element values and 0..65535.

#include "mixer/drivers/alsadriver.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

// A mute's name is its hint on the strip: in the user's language.
QString muteSuffix()
{
    // The leading space joins the word to the element's name, as in "Master Mute". The text is
    // translated when the card is mapped, so names already made keep the language of that moment.
    return QLatin1Char(' ') + QCoreApplication::translate("Controls", "Mute");
}

// These two index the per-direction arrays of AlsaElementInfo, such as volume[P] and volume[C].
constexpr int P = 0; // playback
constexpr int C = 1; // capture

AlsaDir dirOf(int dir)
{
    return dir == P ? AlsaDir::Playback : AlsaDir::Capture;
}

// Matches the whole name, ignoring case: "Tone Control - Bass" and "bass" both count as Bass,
// while "Bass Boost" does not and stays an ordinary element.
bool isTone(const QString &name, const char *which)
{
    return name.compare(QLatin1String("Tone Control - ") + QLatin1String(which), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String(which), Qt::CaseInsensitive) == 0;
}

// Only an enumerated element can be the selector. A volume that merely has "Input Source" in its
// name is refused.
bool isCaptureSource(const AlsaElementInfo &e)
{
    return e.enumerated
        && (e.enumCapture || e.name.contains(QLatin1String("Capture Source"), Qt::CaseInsensitive)
            || e.name.contains(QLatin1String("Input Source"), Qt::CaseInsensitive));
}

// Volume and mute of an element in one direction.
void addVolumeAndMute(VirtualLine &l, const AlsaElementInfo &e, int index, int dir)
{
    const uint32_t channels = l.info.cChannels;
    // The flag is true when one value serves the whole element: the volume is joined, or there is
    // at most one channel.
    if (e.volume[dir])
        l.controls.push_back(makeControl(MIXERCONTROL_CONTROLTYPE_VOLUME, e.name + QStringLiteral(" Volume"),
                                     e.volumeJoined[dir] || e.channels[dir] <= 1, channels, AlsaTarget{AlsaBinding::Volume, dirOf(dir),
                                     {index}}));
    // Only a playback switch becomes a mute here. Capture switches are handled in mapAlsaCard,
    // where they may instead be items of a "Capture Sources" control.
    if (e.switches[dir] && dir == P)
        l.controls.push_back(makeControl(MIXERCONTROL_CONTROLTYPE_MUTE, e.name + muteSuffix(), true, channels,
                                     AlsaTarget{AlsaBinding::Mute, dirOf(dir), {index}}));
}

// cControls is a copy of the count, so this must run after the last control is added and before
// the line is moved into its destination.
void finishLine(VirtualLine &l)
{
    l.info.cControls = static_cast<uint32_t>(l.controls.size());
}

} // namespace

// Builds the card in passes: first pick the elements with a special role, then make the playback
// destination, then the recording one. Either destination is left out when no element can lead it.
VirtualCard mapAlsaCard(AlsaElements &source)
{
    // Positions in this list are what the AlsaTargets store, so it must not be sorted or filtered
    // before the targets are made.
    const std::vector<AlsaElementInfo> elements = source.elements();
    VirtualCard card;
    copyName(card.caps.szPname, fittedName(source.productName(), MAXPNAMELEN).constData());
    card.caps.wMid = 2;

    const int count = static_cast<int>(elements.size());
    // -1 means that no element has the role. Each test below checks for it first, so the first
    // match wins when names repeat.
    int master = -1, capture = -1, bass = -1, treble = -1, selector = -1;
    for (int i = 0; i < count; ++i) {
        const AlsaElementInfo &e = elements[static_cast<std::size_t>(i)];
        if (master < 0 && e.name.compare(QLatin1String("Master"), Qt::CaseInsensitive) == 0 && (e.volume[P] || e.switches[P]))
            master = i;
        if (capture < 0 && e.name.compare(QLatin1String("Capture"), Qt::CaseInsensitive) == 0 && (e.volume[C] || e.switches[C]))
            capture = i;
        if (bass < 0 && e.volume[P] && isTone(e.name, "Bass"))
            bass = i;
        if (treble < 0 && e.volume[P] && isTone(e.name, "Treble"))
            treble = i;
        if (selector < 0 && isCaptureSource(e))
            selector = i;
    }
    // Without a usable "Master", the first playback volume that is no tone control leads. With
    // Bass, PCM and Headphone in that order, PCM becomes the master and Headphone one of its
    // sources.
    if (master < 0)
        for (int i = 0; i < count && master < 0; ++i) {
            const AlsaElementInfo &e = elements[static_cast<std::size_t>(i)];
            if (e.volume[P] && i != bass && i != treble)
                master = i;
        }

    // The playback destination and its sources.
    if (master >= 0) {
        const AlsaElementInfo &m = elements[static_cast<std::size_t>(master)];
        VirtualDestination dest;
        dest.line = makeLine(m.name, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, std::max(m.channels[P], 1));
        addVolumeAndMute(dest.line, m, master, P);
        // Tone controls sit on the destination itself, and the loop below skips their elements so
        // that they do not appear again as source lines.
        if (bass >= 0)
            dest.line.controls.push_back(makeControl(MIXERCONTROL_CONTROLTYPE_BASS, QStringLiteral("Bass"), true,
                                                 dest.line.info.cChannels, AlsaTarget{AlsaBinding::Volume, AlsaDir::Playback, {bass}}));
        if (treble >= 0)
            dest.line.controls.push_back(makeControl(MIXERCONTROL_CONTROLTYPE_TREBLE, QStringLiteral("Treble"), true,
                                                 dest.line.info.cChannels, AlsaTarget{AlsaBinding::Volume, AlsaDir::Playback, {treble}}));
        for (int i = 0; i < count; ++i) {
            const AlsaElementInfo &e = elements[static_cast<std::size_t>(i)];
            if (i == master || i == bass || i == treble || e.enumerated)
                continue;
            if (e.volume[P]) {
                // At most 31 sources are kept. The loop goes on instead of stopping, because a
                // later element with only a switch still adds its control to the destination.
                if (dest.sources.size() >= 31)
                    continue;
                VirtualLine src = makeLine(e.name, MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED, std::max(e.channels[P], 1));
                addVolumeAndMute(src, e, i, P);
                finishLine(src);
                dest.sources.push_back(std::move(src));
            } else if (e.switches[P]) {
                // A switch of its own: an on/off control the strip can show.
                dest.line.controls.push_back(makeControl(MIXERCONTROL_CONTROLTYPE_ONOFF, e.name, true, dest.line.info.cChannels,
                                                     AlsaTarget{AlsaBinding::Switch, AlsaDir::Playback, {i}}));
            }
        }
        // Has to wait for the loop, which may add on/off controls to this line.
        finishLine(dest.line);
        card.destinations.push_back(std::move(dest));
    }

    // The recording destination, with its selector and its sources.
    if (capture < 0)
        for (int i = 0; i < count && capture < 0; ++i)
            if (elements[static_cast<std::size_t>(i)].volume[C])
                capture = i;
    // Without an element named "Capture", the first one with a capture volume has been taken by
    // now.
    if (capture >= 0) {
        const AlsaElementInfo &c = elements[static_cast<std::size_t>(capture)];
        VirtualDestination dest;
        dest.line = makeLine(c.name, MIXERLINE_COMPONENTTYPE_DST_WAVEIN, std::max(c.channels[C], 1));
        const uint32_t channels = dest.line.info.cChannels;
        if (c.volume[C])
            dest.line.controls.push_back(makeControl(MIXERCONTROL_CONTROLTYPE_VOLUME, c.name + QStringLiteral(" Volume"),
                                                 c.volumeJoined[C] || c.channels[C] <= 1, channels, AlsaTarget{AlsaBinding::Volume, AlsaDir::Capture,
                                                 {capture}}));
        // The leading element's own capture switch is its mute. It is left out of the switched
        // sources further down.
        if (c.switches[C])
            dest.line.controls.push_back(makeControl(MIXERCONTROL_CONTROLTYPE_MUTE, c.name + muteSuffix(), true,
                                                 channels, AlsaTarget{AlsaBinding::Mute, AlsaDir::Capture, {capture}}));
        // A source line by name: its capture volume when an element has it.
        const auto sourceLine = [&](const QString &name, int element) {
            // An element of -1 gives a line with the name alone and no controls, so a selector
            // item without a volume still has its line.
            const AlsaElementInfo *e = element >= 0 ? &elements[static_cast<std::size_t>(element)] : nullptr;
            VirtualLine src = makeLine(name, MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED, e ? std::max(e->channels[C], 1) : 1);
            if (e && e->volume[C])
                src.controls.push_back(makeControl(MIXERCONTROL_CONTROLTYPE_VOLUME, name + QStringLiteral(" Volume"),
                                               e->volumeJoined[C] || e->channels[C] <= 1, src.info.cChannels,
                                               AlsaTarget{AlsaBinding::Volume, AlsaDir::Capture, {element}}));
            finishLine(src);
            return src;
        };
        if (selector >= 0) {
            const AlsaElementInfo &sel = elements[static_cast<std::size_t>(selector)];
            // One count serves both the control and the loop, so item p of the selector always
            // belongs to source line p.
            const int items = std::min<int>(static_cast<int>(sel.items.size()), 31);
            dest.line.controls.push_back(makeControl(MIXERCONTROL_CONTROLTYPE_MUX, sel.name, true, channels,
                                                 AlsaTarget{AlsaBinding::Enum, AlsaDir::Capture, {selector}}, items));
            for (int p = 0; p < items; ++p) {
                int element = -1;
                // Looks for an element named like the item. With items "Mic" and "Line" and a
                // capture volume only on "Line", both get a line but only the second has a volume.
                // The leading element is passed over, since its volume is already on the
                // destination.
                for (int i = 0; i < count && element < 0; ++i)
                    if (i != capture && elements[static_cast<std::size_t>(i)].volume[C]
                        && elements[static_cast<std::size_t>(i)].name.compare(sel.items.at(p), Qt::CaseInsensitive) == 0)
                        element = i;
                dest.sources.push_back(sourceLine(sel.items.at(p), element));
            }
        } else {
            // Without a selector, elements that have a capture switch become the sources. This one
            // list gives the control its targets, its item count and the order of the lines, so
            // item n, switch n and source n agree.
            std::vector<int> switched;
            for (int i = 0; i < count && switched.size() < 31; ++i)
                if (i != capture && elements[static_cast<std::size_t>(i)].switches[C])
                    switched.push_back(i);
            if (!switched.empty()) {
                dest.line.controls.push_back(makeControl(MIXERCONTROL_CONTROLTYPE_MIXER, QStringLiteral("Capture Sources"),
                                                     true, channels, AlsaTarget{AlsaBinding::CaptureSwitches, AlsaDir::Capture, switched},
                                                     static_cast<int>(switched.size())));
                for (int i : switched)
                    dest.sources.push_back(sourceLine(elements[static_cast<std::size_t>(i)].name, i));
            }
        }
        finishLine(dest.line);
        card.destinations.push_back(std::move(dest));
    }

    // Comes last, when both destinations hold all their sources and controls.
    numberCard(card);
    return card;
}

// ------------------------------------------------------------- volume scale

AlsaVolumeScale::AlsaVolumeScale(AlsaElements *elements, int element, AlsaDir dir, const AlsaElementInfo &info)
    : elements(elements), element(element), dir(dir)
{
    const int d = dir == AlsaDir::Playback ? P : C;
    // The limits must be set before the gain queries below, which ask for the decibels at these
    // two ends. A maximum under the minimum is raised to it, since std::clamp in toMixer needs an
    // ordered range.
    min = info.min[d];
    max = std::max(info.max[d], info.min[d]);
    long lo = 0, hi = 0;
    // Gain is used only if both ends can be read and differ in the right order; this also keeps
    // the divisors in normalized above zero.
    useDb = info.hasDb[d] && elements->decibels(element, dir, min, lo) && elements->decibels(element, dir, max, hi)
        && hi > lo;
    dbMin = lo;
    dbMax = hi;
}

// The share of the scale a value stands for, 0..1.  With gain information
// the scale follows loudness (linear in dB over small ranges, otherwise a
// cube-like curve), so the figures agree with the desktop's own mixer.
double AlsaVolumeScale::normalized(long value) const
{
    // A range with a single value has no span to divide by.
    if (max <= min)
        return 0.0;
    if (!useDb)
        return double(value - min) / double(max - min);
    long db = 0;
    // If the gain of this one value cannot be read, its share of the raw range stands in.
    if (!elements->decibels(element, dir, value, db))
        return double(value - min) / double(max - min);
    // Gains are in hundredths of a decibel, so this covers ranges up to 24 dB. From -2400 to 0, a
    // gain of -600 gives 0.75.
    if (dbMax - dbMin <= 2400)
        return std::clamp((db - dbMin) / (dbMax - dbMin), 0.0, 1.0);
    // Dividing by 6000 yields the cube root of the amplitude: -2000, a tenth of the amplitude,
    // gives about 0.46.
    double n = std::pow(10.0, (db - dbMax) / 6000.0);
    // The curve is shifted so that the lowest value reads 0. For -6000 to 0 the floor is 0.1, and
    // -3000 gives (0.316 - 0.1) / 0.9, about 0.24. ALSA reports -9999999 for a muted end, which
    // needs no shift.
    const double floor = dbMin <= -9999999 ? 0.0 : std::pow(10.0, (dbMin - dbMax) / 6000.0);
    n = (n - floor) / (1.0 - floor);
    return std::clamp(n, 0.0, 1.0);
}

int32_t AlsaVolumeScale::toMixer(long value) const
{
    // Values outside the range read as its nearest end. On a raw range of 0..31 without gain, 16
    // gives 33825.
    return static_cast<int32_t>(std::lround(normalized(std::clamp(value, min, max)) * 65535.0));
}

// The smallest value that reads at least `level`, or the one below it when
// that one reads nearer.  A level read from a value finds a value that reads
// the same level, so a read written back stays where it was.
long AlsaVolumeScale::fromMixer(int32_t level) const
{
    // The binary search relies on toMixer never falling as the value rises. A level above every
    // reading ends at max.
    long lo = min, hi = max;
    while (lo < hi) {
        const long mid = lo + (hi - lo) / 2;
        if (toMixer(mid) >= level)
            hi = mid;
        else
            lo = mid + 1;
    }
    // With raw values 0..3 the levels are 0, 21845, 43690 and 65535. For 30000 the search stops at
    // 2, but 1 is nearer (8155 against 13690) and is returned. On a tie the upper value stays.
    if (lo > min && std::abs(toMixer(lo - 1) - level) < std::abs(toMixer(lo) - level))
        return lo - 1;
    return lo;
}
