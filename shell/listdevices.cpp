/*
 * Builds the text of the mixer listing. listDevices opens one device after another under a
 * read-only guard and walks its destinations and their connections, handing every line it meets to
 * listLine. That writes a header row for the line and a row for each control, while valuesText
 * reads the control's values from whichever device the mixer has open at that moment. The two
 * type-name functions turn numbers into words and fall back to a general word, so an unfamiliar
 * type still gets its row.
 */
#include "shell/listdevices.h"

#include "mixer/audiomixer.h"
#include "mixer/drivers/mixerdriver.h"

#include <QStringList>
#include <QTextStream>

namespace {

// The length comes from the caller, so the field is read by count and needs no terminator when the
// name fills it.
QString text(const char *field, std::size_t length)
{
    return QString::fromUtf8(field, static_cast<qsizetype>(length));
}

// Set flags are joined by commas: uniform and multiple together give "uniform,multiple". A dash
// means none of these three is set; other bits are not shown.
QString flagsText(uint32_t flags)
{
    QStringList names;
    if (flags & MIXERCONTROL_CONTROLF_UNIFORM)
        names << QStringLiteral("uniform");
    if (flags & MIXERCONTROL_CONTROLF_MULTIPLE)
        names << QStringLiteral("multiple");
    if (flags & MIXERCONTROL_CONTROLF_DISABLED)
        names << QStringLiteral("disabled");
    return names.isEmpty() ? QStringLiteral("-") : names.join(QLatin1Char(','));
}

// Reads a control's values from the open device and prints the channels side by side. Two channels
// of three items come out as "a,b,c | d,e,f". The device the control belongs to must still be the
// open one, as only the control's id is passed.
QString valuesText(TAudioMixer &mixer, const MIXERCONTROL &c, uint32_t lineChannels)
{
    // The class bits decide, so a driver's own kind of meter is still read as a meter, with the
    // line's channel count and the meter capacity.
    const bool meter = (c.dwControlType & MIXERCONTROL_CT_CLASS_MASK) == MIXERCONTROL_CT_CLASS_METER;
    const uint32_t channels = meter ? lineChannels : requestChannels(c, lineChannels);
    const uint32_t items = requestItems(c);
    int32_t values[TAudioMixer::ValueEntries] = {};
    const int capacity = meter ? TAudioMixer::MeterEntries : TAudioMixer::ValueEntries;
    // A failed read gives a word instead of values, so one bad control does not end the listing.
    if (!mixer.readControl(c.dwControlID, channels, items, values, capacity))
        return QStringLiteral("unreadable");
    QStringList perChannel;
    // Zero items means one plain value per channel. The row width must then be 1, or the inner
    // loop would print nothing; the request above still passes the zero.
    const uint32_t perRow = items ? items : 1;
    for (uint32_t ch = 0; ch < channels; ++ch) {
        QStringList row;
        // Values lie channel after channel: with three items to a row, item 2 of channel 1 is at 1
        // * 3 + 2 = 5.
        for (uint32_t i = 0; i < perRow; ++i)
            row << QString::number(values[ch * perRow + i]);
        perChannel << row.join(QLatin1Char(','));
    }
    return perChannel.join(QStringLiteral(" | "));
}

// Writes one line and its controls, for destinations and sources alike. The indent is put before
// every row, and the controls go two spaces deeper.
void listLine(QTextStream &out, TAudioMixer &mixer, const QString &indent, const QString &what,
              const MIXERLINE &line, const TMixerControls &controls, int connections)
{
    out << indent << what << " \"" << text(line.szName, nameLength(line.szName)) << "\" "
        << componentTypeName(line.dwComponentType) << " (0x" << QString::number(line.dwComponentType, 16)
        << "), channels " << line.cChannels;
    // A negative count leaves the field out, which is how sources are printed; a destination with
    // no sources still shows 0.
    if (connections >= 0)
        out << ", connections " << connections;
    out << ", controls " << controls.Count() << "\n";
    for (int k = 0; k < controls.Count(); ++k) {
        const MIXERCONTROL &c = controls.Get(k);
        out << indent << "  Control " << k << ": " << controlTypeName(c.dwControlType) << " (0x"
            << QString::number(c.dwControlType, 16) << ") \"" << text(c.szName, nameLength(c.szName))
            << "\" flags " << flagsText(c.fdwControl) << ", items " << c.cMultipleItems << ", values "
            << valuesText(mixer, c, line.cChannels) << "\n";
    }
}

} // namespace

QString componentTypeName(uint32_t type)
{
    // The type is the index into this table, so the names must keep the numeric order of the
    // destination types.
    static const char *const dst[] = {"undefined", "digital", "line", "monitor", "speakers",
                                      "headphones", "telephone", "wavein", "voicein"};
    // Source types are numbered from their own first value, so this table is indexed by the
    // distance from it: 0x1003 is entry 3, "microphone".
    static const char *const src[] = {"undefined", "digital", "line", "microphone", "synthesizer", "compactdisc",
                                      "telephone", "pcspeaker", "waveout", "auxiliary", "analog"};
    if (type < std::size(dst))
        return QLatin1String(dst[type]);
    // Numbers between the two tables, and those past the last source, fall through to "other".
    if (type >= MIXERLINE_COMPONENTTYPE_SRC_FIRST && type - MIXERLINE_COMPONENTTYPE_SRC_FIRST < std::size(src))
        return QLatin1String(src[type - MIXERLINE_COMPONENTTYPE_SRC_FIRST]);
    return QStringLiteral("other");
}

QString controlTypeName(uint32_t type)
{
    // Exact types are tried first, as they say more than the class does.
    switch (type) {
    case MIXERCONTROL_CONTROLTYPE_VOLUME: return QStringLiteral("VOLUME");
    case MIXERCONTROL_CONTROLTYPE_MUTE: return QStringLiteral("MUTE");
    case MIXERCONTROL_CONTROLTYPE_BASS: return QStringLiteral("BASS");
    case MIXERCONTROL_CONTROLTYPE_TREBLE: return QStringLiteral("TREBLE");
    case MIXERCONTROL_CONTROLTYPE_EQUALIZER: return QStringLiteral("EQUALIZER");
    case MIXERCONTROL_CONTROLTYPE_FADER: return QStringLiteral("FADER");
    case MIXERCONTROL_CONTROLTYPE_MUX: return QStringLiteral("MUX");
    case MIXERCONTROL_CONTROLTYPE_MIXER: return QStringLiteral("MIXER");
    case MIXERCONTROL_CONTROLTYPE_SINGLESELECT: return QStringLiteral("SINGLESELECT");
    case MIXERCONTROL_CONTROLTYPE_MULTIPLESELECT: return QStringLiteral("MULTIPLESELECT");
    case MIXERCONTROL_CONTROLTYPE_PEAKMETER: return QStringLiteral("PEAKMETER");
    case MIXERCONTROL_CONTROLTYPE_SIGNEDMETER: return QStringLiteral("SIGNEDMETER");
    case MIXERCONTROL_CONTROLTYPE_UNSIGNEDMETER: return QStringLiteral("UNSIGNEDMETER");
    case MIXERCONTROL_CONTROLTYPE_BOOLEANMETER: return QStringLiteral("BOOLEANMETER");
    case MIXERCONTROL_CONTROLTYPE_ONOFF: return QStringLiteral("ONOFF");
    case MIXERCONTROL_CONTROLTYPE_BOOLEAN: return QStringLiteral("BOOLEAN");
    case MIXERCONTROL_CONTROLTYPE_MONO: return QStringLiteral("MONO");
    case MIXERCONTROL_CONTROLTYPE_LOUDNESS: return QStringLiteral("LOUDNESS");
    case MIXERCONTROL_CONTROLTYPE_STEREOENH: return QStringLiteral("STEREOENH");
    case MIXERCONTROL_CONTROLTYPE_BASS_BOOST: return QStringLiteral("BASS_BOOST");
    case MIXERCONTROL_CONTROLTYPE_BUTTON: return QStringLiteral("BUTTON");
    default: break;
    }
    // A type not named above still carries its class in the top bits, so a driver's own fader
    // reads as "fader". A class that is not listed either gives "custom".
    switch (type & MIXERCONTROL_CT_CLASS_MASK) {
    case MIXERCONTROL_CT_CLASS_METER: return QStringLiteral("meter");
    case MIXERCONTROL_CT_CLASS_SWITCH: return QStringLiteral("switch");
    case MIXERCONTROL_CT_CLASS_NUMBER: return QStringLiteral("number");
    case MIXERCONTROL_CT_CLASS_SLIDER: return QStringLiteral("slider");
    case MIXERCONTROL_CT_CLASS_FADER: return QStringLiteral("fader");
    case MIXERCONTROL_CT_CLASS_TIME: return QStringLiteral("time");
    case MIXERCONTROL_CT_CLASS_LIST: return QStringLiteral("list");
    default: return QStringLiteral("custom");
    }
}

// Returns the whole listing as one string and prints nothing itself. With no devices it holds just
// the count line.
QString listDevices()
{
    // Looking changes nothing, whatever the driver does on open.
    ReadOnlyDevices readOnly;
    QString result;
    QTextStream out(&result);
    // Declared after the guard, so the mixer is both made and destroyed while the guard is in
    // place.
    TAudioMixer mixer;
    out << "Mixer devices: " << mixer.DeviceCount() << "\n";
    for (int id = 0; id < mixer.DeviceCount(); ++id) {
        mixer.setMixerId(id);
        // The id reading back as another one is the sign that the device did not open. It gets a
        // line of its own and the loop goes on with the next.
        if (mixer.MixerId() != id) {
            out << "Device " << id << ": cannot be opened\n";
            continue;
        }
        const MIXERCAPS &caps = mixer.Caps();
        out << "Device " << id << ": \"" << mixer.ProductName() << "\"\n"
            << "  manufacturer " << caps.wMid << " (" << mixer.Manufacturer() << "), product " << caps.wPid
            << ", driver version " << caps.vDriverVersion << ", destinations " << caps.cDestinations << "\n";
        const TMixerDestinations &dests = mixer.Destinations();
        for (int d = 0; d < dests.Count(); ++d) {
            const TMixerDestination &dest = dests.Get(d);
            // The connection count goes into the destination's header, ahead of the source rows
            // that follow it.
            listLine(out, mixer, QStringLiteral("  "), QStringLiteral("Destination %1:").arg(d), dest.LineInfo,
                     dest.Controls, dest.Connections.Count());
            for (int c = 0; c < dest.Connections.Count(); ++c) {
                const TMixerConnection &conn = dest.Connections.Get(c);
                // The -1 keeps the connection count out of a source's row.
                listLine(out, mixer, QStringLiteral("    "), QStringLiteral("Source %1:").arg(c), conn.LineInfo,
                         conn.Controls, -1);
            }
        }
    }
    return result;
}
