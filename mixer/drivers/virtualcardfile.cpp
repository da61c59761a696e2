// Reading virtual card descriptions (format: docs/virtual-cards.md).

#include "mixer/drivers/regularfile.h"
#include "mixer/drivers/virtualdriver.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// The first three limits are handed to Reader::array, which refuses a longer list instead of
// cutting it short. MaxChannels bounds the "channels" member of a line.
constexpr int MaxDestinations = 16;
constexpr int MaxSources = 64;
constexpr int MaxControls = 64;
constexpr int MaxChannels = 8;
// Counts channels times items, not items alone: see the check in Reader::control.
constexpr int MaxValueEntries = 31; // the mixer's value buffer
constexpr int MaxMeterChannels = 10; // the mixer's meter buffer

// One word a card file may use for a type, and the constant it stands for. Reader::named searches
// these tables from the start and lists their words, in table order, when a word is not found.
struct Named
{
    const char *name;
    uint32_t value;
};

const Named destinationTypes[] = {
    {"undefined", MIXERLINE_COMPONENTTYPE_DST_UNDEFINED}, {"digital", MIXERLINE_COMPONENTTYPE_DST_DIGITAL},
    {"line", MIXERLINE_COMPONENTTYPE_DST_LINE},           {"monitor", MIXERLINE_COMPONENTTYPE_DST_MONITOR},
    {"speakers", MIXERLINE_COMPONENTTYPE_DST_SPEAKERS},   {"headphones", MIXERLINE_COMPONENTTYPE_DST_HEADPHONES},
    {"telephone", MIXERLINE_COMPONENTTYPE_DST_TELEPHONE}, {"wavein", MIXERLINE_COMPONENTTYPE_DST_WAVEIN},
    {"voicein", MIXERLINE_COMPONENTTYPE_DST_VOICEIN},
};

const Named sourceTypes[] = {
    {"undefined", MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED},     {"digital", MIXERLINE_COMPONENTTYPE_SRC_DIGITAL},
    {"line", MIXERLINE_COMPONENTTYPE_SRC_LINE},               {"microphone", MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE},
    {"synthesizer", MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER}, {"compactdisc", MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC},
    {"telephone", MIXERLINE_COMPONENTTYPE_SRC_TELEPHONE},     {"pcspeaker", MIXERLINE_COMPONENTTYPE_SRC_PCSPEAKER},
    {"waveout", MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT},         {"auxiliary", MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY},
    {"analog", MIXERLINE_COMPONENTTYPE_SRC_ANALOG},
};

const Named controlTypes[] = {
    {"custom", MIXERCONTROL_CONTROLTYPE_CUSTOM},
    {"booleanmeter", MIXERCONTROL_CONTROLTYPE_BOOLEANMETER},
    {"signedmeter", MIXERCONTROL_CONTROLTYPE_SIGNEDMETER},
    {"peakmeter", MIXERCONTROL_CONTROLTYPE_PEAKMETER},
    {"unsignedmeter", MIXERCONTROL_CONTROLTYPE_UNSIGNEDMETER},
    {"boolean", MIXERCONTROL_CONTROLTYPE_BOOLEAN},
    {"onoff", MIXERCONTROL_CONTROLTYPE_ONOFF},
    {"mute", MIXERCONTROL_CONTROLTYPE_MUTE},
    {"mono", MIXERCONTROL_CONTROLTYPE_MONO},
    {"loudness", MIXERCONTROL_CONTROLTYPE_LOUDNESS},
    {"stereoenh", MIXERCONTROL_CONTROLTYPE_STEREOENH},
    {"bassboost", MIXERCONTROL_CONTROLTYPE_BASS_BOOST},
    {"button", MIXERCONTROL_CONTROLTYPE_BUTTON},
    {"decibels", MIXERCONTROL_CONTROLTYPE_DECIBELS},
    {"signed", MIXERCONTROL_CONTROLTYPE_SIGNED},
    {"unsigned", MIXERCONTROL_CONTROLTYPE_UNSIGNED},
    {"percent", MIXERCONTROL_CONTROLTYPE_PERCENT},
    {"slider", MIXERCONTROL_CONTROLTYPE_SLIDER},
    {"pan", MIXERCONTROL_CONTROLTYPE_PAN},
    {"fader", MIXERCONTROL_CONTROLTYPE_FADER},
    {"volume", MIXERCONTROL_CONTROLTYPE_VOLUME},
    {"bass", MIXERCONTROL_CONTROLTYPE_BASS},
    {"treble", MIXERCONTROL_CONTROLTYPE_TREBLE},
    {"equalizer", MIXERCONTROL_CONTROLTYPE_EQUALIZER},
    {"singleselect", MIXERCONTROL_CONTROLTYPE_SINGLESELECT},
    {"mux", MIXERCONTROL_CONTROLTYPE_MUX},
    {"multipleselect", MIXERCONTROL_CONTROLTYPE_MULTIPLESELECT},
    {"mixer", MIXERCONTROL_CONTROLTYPE_MIXER},
};

// A MUX or another single-choice list: exactly one item is on.
bool singleSelect(uint32_t type)
{
    // Both tests are needed: the class alone also covers the lists that allow several items at
    // once, which are told apart by the bit 0x01000000.
    return (type & MIXERCONTROL_CT_CLASS_MASK) == MIXERCONTROL_CT_CLASS_LIST && !(type & 0x01000000u);
}

// The text of a JSON string token, quotes included.
QString stringToken(const QByteArray &token)
{
    // Without a backslash there is nothing to decode, so cutting off the two quotes is enough.
    if (!token.contains('\\'))
        return QString::fromUtf8(token.mid(1, token.size() - 2));
    return QJsonDocument::fromJson('[' + token + ']').array().at(0).toString();
}

// QJsonDocument keeps one of two equal member names silently; a card file
// that says a thing twice is refused instead.  `json` has been parsed
// already, so it is well formed.  Returns the line and name of the first
// repeated member, or line 0.
std::pair<int, QString> repeatedMember(const QByteArray &json)
{
    // One open brace or bracket. Names are compared within their own level only, so two controls
    // may both have a "name" while one control may not have it twice.
    struct Level
    {
        bool object;
        // True while the next string of an object is a member name. It is cleared once the name is
        // read, so that a text after the colon is not taken for another name, and set again by the
        // comma. It stays false for a list.
        bool expectName;
        QSet<QString> names;
    };
    std::vector<Level> levels;
    int line = 1;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        if (c == '\n') {
            ++line;
        } else if (c == '"') {
            qsizetype end = i + 1;
            // A backslash takes the character after it along, so an escaped quote does not end the
            // string. Braces, brackets and commas inside a string are skipped as well, because the
            // scan goes on from its closing quote.
            while (end < json.size() && json.at(end) != '"')
                end += json.at(end) == '\\' ? 2 : 1;
            if (!levels.empty() && levels.back().object && levels.back().expectName) {
                const QString name = stringToken(json.mid(i, end - i + 1));
                // The line reported is that of the second occurrence.
                if (levels.back().names.contains(name))
                    return {line, name};
                levels.back().names.insert(name);
                levels.back().expectName = false;
            }
            i = end;
        } else if (c == '{' || c == '[') {
            // An object starts by expecting a name, a list never expects one.
            levels.push_back({c == '{', c == '{', {}});
        } else if ((c == '}' || c == ']') && !levels.empty()) {
            levels.pop_back();
        } else if (c == ',' && !levels.empty() && levels.back().object) {
            // A comma in a list changes nothing: the strings there are values and may repeat.
            levels.back().expectName = true;
        }
    }
    return {0, {}};
}

// Walks a JSON document, keeping the path of the member being read so that
// every error says where it is.
class Reader
{
public:
    explicit Reader(QString file) : file(std::move(file)) {}

    // Ends the reading by throwing CardFileError; the other methods rely on it not returning and
    // go on as if the value were good. The message reads like: card.json: destination 0, source 1:
    // "name" is missing. An empty `where` stands for the card itself and leaves the middle part
    // out.
    [[noreturn]] void fail(const QString &where, const QString &what) const
    {
        const QString place = where.isEmpty() ? QString() : where + QStringLiteral(": ");
        // All three texts go into one arg call, so a "%1" that happens to be in a path or a name
        // is not replaced in turn.
        throw CardFileError(QStringLiteral("%1: %2%3").arg(file, place, what).toStdString());
    }

    QJsonObject object(const QJsonValue &v, const QString &where) const
    {
        if (!v.isObject())
            fail(where, QStringLiteral("must be an object"));
        return v.toObject();
    }

    // Refuses members outside `keys`, so that a misspelt optional member is reported instead of
    // quietly giving way to its default. Members that are absent are left to the methods that read
    // them. A new member must be added to the list at the call as well as read.
    void onlyKeys(const QJsonObject &o, const QString &where, std::initializer_list<const char *> keys) const
    {
        for (const QString &key : o.keys()) {
            bool known = false;
            for (const char *k : keys)
                known = known || key == QLatin1String(k);
            if (!known)
                fail(where, QStringLiteral("unknown member \"%1\"").arg(key));
        }
    }

    // Only an absent member gives the fallback: a null is there, and is refused as not being a
    // text. An empty text is accepted.
    QString text(const QJsonObject &o, const char *key, const QString &where, int maxBytes,
                 bool required = true, const QString &fallback = QString()) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) {
            if (required)
                fail(where, QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
            return fallback;
        }
        if (!v.isString())
            fail(where, QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key)));
        const QString s = v.toString();
        // The limit is in UTF-8 bytes, not characters: "é" counts as two. The callers pass the
        // size of the name buffer less one, which leaves room for the closing zero.
        if (s.toUtf8().size() > maxBytes)
            fail(where, QStringLiteral("\"%1\" is longer than %2 bytes").arg(QLatin1String(key)).arg(maxBytes));
        return s;
    }

    // Takes a JSON number or a text such as "0x1F", and gives it back only when it is whole and
    // within lo to hi, both included. `name` is put into the messages as it is, so callers add the
    // quotes themselves.
    int64_t integer(const QJsonValue &v, const QString &where, const QString &name, int64_t lo, int64_t hi) const
    {
        double d = 0;
        if (v.isDouble()) {
            d = v.toDouble();
        } else if (v.isString() && v.toString().startsWith(QLatin1String("0x"))) {
            bool ok = false;
            const qulonglong h = v.toString().mid(2).toULongLong(&ok, 16);
            if (!ok)
                fail(where, QStringLiteral("%1 is not a hexadecimal number").arg(name));
            d = static_cast<double>(h);
        } else {
            fail(where, QStringLiteral("%1 must be a number").arg(name));
        }
        // The test is made on the double, before the cast, so that a huge number is refused rather
        // than overflowing. The 32-bit limits the callers use are exact as doubles. 1e3 passes as
        // 1000, while 2.5 fails because its floor is 2.
        if (d != std::floor(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi))
            fail(where, QStringLiteral("%1 must be a whole number from %2 to %3").arg(name).arg(lo).arg(hi));
        return static_cast<int64_t>(d);
    }

    // The fallback is returned as it is, without being compared with lo and hi.
    int64_t integer(const QJsonObject &o, const char *key, const QString &where, int64_t lo, int64_t hi,
                    int64_t fallback) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        return integer(v, where, QStringLiteral("\"%1\"").arg(QLatin1String(key)), lo, hi);
    }

    // Takes only JSON's own true and false: 0, 1 and the text "true" are refused.
    bool flag(const QJsonObject &o, const char *key, const QString &where, bool fallback) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            fail(where, QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
        return v.toBool();
    }

    // Reads a type given as a word from `table`, as a number or as a "0x" text. The numeric forms
    // are not looked up in the table, so a card can have a type without a word here; they need
    // only fit 32 bits.
    uint32_t named(const QJsonObject &o, const char *key, const QString &where, const Named *table,
                   std::size_t count, bool required, uint32_t fallback) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) {
            if (required)
                fail(where, QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
            return fallback;
        }
        // A text starting with "0x" is left for integer() below; any other text must match a word
        // of the table exactly, capitals included.
        if (v.isString() && !v.toString().startsWith(QLatin1String("0x"))) {
            const QString s = v.toString();
            for (std::size_t i = 0; i < count; ++i)
                if (s == QLatin1String(table[i].name))
                    return table[i].value;
            QStringList names;
            for (std::size_t i = 0; i < count; ++i)
                names << QLatin1String(table[i].name);
            fail(where, QStringLiteral("\"%1\" is \"%2\", which is none of: %3")
                            .arg(QLatin1String(key), s, names.join(QStringLiteral(", "))));
        }
        return static_cast<uint32_t>(integer(v, where, QStringLiteral("\"%1\"").arg(QLatin1String(key)), 0,
                                             std::numeric_limits<uint32_t>::max()));
    }

    // An absent list reads as an empty one, so a line without controls, a destination without
    // sources and even a card without destinations are accepted.
    QJsonArray array(const QJsonObject &o, const char *key, const QString &where, int max) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            fail(where, QStringLiteral("\"%1\" must be a list").arg(QLatin1String(key)));
        const QJsonArray a = v.toArray();
        if (a.size() > max)
            fail(where, QStringLiteral("\"%1\" holds %2 entries, at most %3 are allowed")
                            .arg(QLatin1String(key)).arg(a.size()).arg(max));
        return a;
    }

    // Builds one control in an order that matters: the type decides the class, the class and the
    // items decide the defaults, and channels times items decides how many values there must be.
    // `lineChannels` is the channel count of the line that holds the control.
    VirtualControl control(const QJsonValue &v, const QString &where, uint32_t lineChannels) const
    {
        const QJsonObject o = object(v, where);
        onlyKeys(o, where, {"type", "name", "shortName", "uniform", "disabled", "items", "values", "min", "max",
                            "steps"});
        VirtualControl c;
        c.info.dwControlType = named(o, "type", where, controlTypes, std::size(controlTypes), true, 0);
        const uint32_t cls = c.info.dwControlType & MIXERCONTROL_CT_CLASS_MASK;
        const bool meter = cls == MIXERCONTROL_CT_CLASS_METER;
        const QString name = text(o, "name", where, MIXER_LONG_NAME_CHARS - 1);
        // Without a "shortName", the start of the long name serves, cut by bytes to the size
        // allowed for a short one.
        const QString shortName = text(o, "shortName", where, MIXER_SHORT_NAME_CHARS - 1, false,
                                       QString::fromUtf8(name.toUtf8().left(MIXER_SHORT_NAME_CHARS - 1)));
        copyName(c.info.szName, name.toUtf8().constData());
        copyName(c.info.szShortName, shortName.toUtf8().constData());
        const bool uniform = flag(o, "uniform", where, false);
        if (uniform)
            c.info.fdwControl |= MIXERCONTROL_CONTROLF_UNIFORM;
        if (flag(o, "disabled", where, false))
            c.info.fdwControl |= MIXERCONTROL_CONTROLF_DISABLED;
        // A uniform control has one value, or one row of items, for all channels together; any
        // other has one for each channel of its line.
        c.storedChannels = uniform ? 1 : lineChannels;

        const QJsonValue items = o.value(QLatin1String("items"));
        if (!items.isUndefined()) {
            if (meter)
                fail(where, QStringLiteral("a meter has no \"items\""));
            int64_t n = 0;
            // A list gives the names and, by its length, the count; a number gives the count alone
            // and leaves itemNames empty.
            if (items.isArray()) {
                for (const QJsonValue &item : items.toArray()) {
                    if (!item.isString())
                        fail(where, QStringLiteral("\"items\" must be a number or a list of names"));
                    c.itemNames << item.toString();
                }
                n = c.itemNames.size();
            } else {
                n = integer(items, where, QStringLiteral("\"items\""), 1, MaxValueEntries);
            }
            // An empty list ends here with n at 0. The product has to fit the value buffer: 15
            // items on 2 channels need 30 values and pass, 16 need 32 and are refused, but 16
            // items of a uniform control need just 16.
            if (n < 1 || n * c.storedChannels > MaxValueEntries)
                fail(where, QStringLiteral("%1 items on %2 channels need %3 values, at most %4 fit")
                                .arg(n).arg(c.storedChannels).arg(n * c.storedChannels).arg(MaxValueEntries));
            c.items = static_cast<uint32_t>(n);
            c.info.cMultipleItems = c.items;
            c.info.fdwControl |= MIXERCONTROL_CONTROLF_MULTIPLE;
        }
        if (meter && lineChannels > MaxMeterChannels)
            fail(where, QStringLiteral("a meter reads at most %1 channels").arg(MaxMeterChannels));

        // "Fader" here covers sliders and plain numbers too: all three classes get the wide
        // default range and the check of their values against it.
        const bool fader = cls == MIXERCONTROL_CT_CLASS_FADER || cls == MIXERCONTROL_CT_CLASS_SLIDER
            || cls == MIXERCONTROL_CT_CLASS_NUMBER;
        // Defaults are -32768 to 32767 for a meter, 0 to 65535 for the fader group and 0 to 1 for
        // the rest.
        c.info.Bounds.lMinimum = static_cast<int32_t>(integer(o, "min", where, INT32_MIN, INT32_MAX, meter ? -32768 : 0));
        c.info.Bounds.lMaximum = static_cast<int32_t>(
            integer(o, "max", where, INT32_MIN, INT32_MAX, fader ? 65535 : (meter ? 32767 : 1)));
        // Also catches one given bound that clashes with the default of the other: a fader with
        // "min" 70000 and no "max" fails against 65535. Equal bounds are allowed.
        if (c.info.Bounds.lMinimum > c.info.Bounds.lMaximum)
            fail(where, QStringLiteral("\"min\" is above \"max\""));
        c.info.Metrics.cSteps = static_cast<uint32_t>(integer(o, "steps", where, 0, 65536, fader ? 65536 : 0));

        // Values lie channel by channel, with all items of the first channel before those of the
        // second. With 2 channels and 4 items there are 8, and item 1 of the second channel,
        // counted from 0, is at 1 * 4 + 1 = 5.
        const std::size_t count = static_cast<std::size_t>(c.storedChannels) * c.items;
        const QJsonValue values = o.value(QLatin1String("values"));
        c.values.assign(count, 0);
        if (values.isUndefined()) {
            // Set only for a meter whose file gives no "values"; zeros are stored for it all the
            // same.
            c.signal = meter;
        } else if (values.isArray()) {
            const QJsonArray a = values.toArray();
            if (static_cast<std::size_t>(a.size()) != count)
                fail(where, QStringLiteral("\"values\" must hold %1 numbers (%2 channel(s) x %3 item(s)), it holds %4")
                                .arg(count).arg(c.storedChannels).arg(c.items).arg(a.size()));
            // The messages count values from 1, while destinations, sources and controls are
            // counted from 0.
            for (qsizetype i = 0; i < a.size(); ++i)
                c.values[static_cast<std::size_t>(i)] = static_cast<int32_t>(
                    integer(a[i], where, QStringLiteral("value %1").arg(i + 1), INT32_MIN, INT32_MAX));
        } else {
            // A single number stands for every channel and item. On a MUX with two or more items
            // this fails the check further down, as it turns all of them on or all of them off.
            const auto one = static_cast<int32_t>(integer(values, where, QStringLiteral("\"values\""), INT32_MIN, INT32_MAX));
            c.values.assign(count, one);
        }
        // The zeros filled in for absent "values" are checked too, so a fader with "min" 1 must
        // state its values. Switches and lists are not held to their bounds.
        if (fader || meter)
            for (int32_t v : c.values)
                if (v < c.info.Bounds.lMinimum || v > c.info.Bounds.lMaximum)
                    fail(where, QStringLiteral("value %1 is outside %2 .. %3")
                                    .arg(v).arg(c.info.Bounds.lMinimum).arg(c.info.Bounds.lMaximum));
        if (singleSelect(c.info.dwControlType)) {
            // One item on per channel, as on a real card; without values the
            // first item is on.
            for (uint32_t ch = 0; ch < c.storedChannels; ++ch) {
                // The first item of this channel: with 4 items, channel 1 (the second) starts at
                // value 4.
                const auto row = c.values.begin() + static_cast<std::ptrdiff_t>(ch * c.items);
                if (values.isUndefined())
                    *row = 1;
                // Any value other than 0 counts as on, negative ones included.
                const auto on = std::count_if(row, row + c.items, [](int32_t v) { return v != 0; });
                if (on != 1)
                    fail(where, QStringLiteral("a MUX has exactly one item on; %1 has %2 on")
                                    .arg(c.storedChannels == 1 ? QStringLiteral("this one")
                                                               : QStringLiteral("channel %1").arg(ch + 1))
                                    .arg(on));
            }
        }
        return c;
    }

    // Reads what destinations and sources have in common. The caller has already checked the
    // member names, since only a destination may have "sources", and fills in the line's numbers
    // afterwards, as they follow from its position.
    VirtualLine line(const QJsonObject &o, const QString &where, bool destination) const
    {
        VirtualLine l;
        const QString name = text(o, "name", where, MIXER_LONG_NAME_CHARS - 1);
        const QString shortName = text(o, "shortName", where, MIXER_SHORT_NAME_CHARS - 1, false,
                                       QString::fromUtf8(name.toUtf8().left(MIXER_SHORT_NAME_CHARS - 1)));
        copyName(l.info.szName, name.toUtf8().constData());
        copyName(l.info.szShortName, shortName.toUtf8().constData());
        // A destination must say its type; a source may leave it out and is then undefined.
        l.info.dwComponentType = destination
            ? named(o, "type", where, destinationTypes, std::size(destinationTypes), true, 0)
            : named(o, "type", where, sourceTypes, std::size(sourceTypes), false, MIXERLINE_COMPONENTTYPE_SRC_UNDEFINED);
        l.info.cChannels = static_cast<uint32_t>(integer(o, "channels", where, 1, MaxChannels, 2));
        const QJsonArray controls = array(o, "controls", where, MaxControls);
        // The channel count must be read before the controls, because it decides how many values
        // each of them holds.
        for (qsizetype k = 0; k < controls.size(); ++k)
            l.controls.push_back(control(controls[k], where + QStringLiteral(", control %1").arg(k), l.info.cChannels));
        l.info.cControls = static_cast<uint32_t>(l.controls.size());
        return l;
    }

    // Builds the whole card from the root value. Destinations and sources are numbered by their
    // place in the file, so moving one in the file changes its line ID and those of the entries it
    // passes.
    VirtualCard card(const QJsonValue &root) const
    {
        const QJsonObject o = object(root, QString());
        onlyKeys(o, QString(), {"name", "manufacturer", "product", "driverVersion", "destinations"});
        VirtualCard card;
        card.file = file;
        copyName(card.caps.szPname, text(o, "name", QString(), MAXPNAMELEN - 1).toUtf8().constData());
        card.caps.wMid = static_cast<uint16_t>(integer(o, "manufacturer", QString(), 0, 65535, 0));
        card.caps.wPid = static_cast<uint16_t>(integer(o, "product", QString(), 0, 65535, 0));
        card.caps.vDriverVersion = static_cast<uint32_t>(integer(o, "driverVersion", QString(), 0, UINT32_MAX, 0));
        const QJsonArray dests = array(o, "destinations", QString(), MaxDestinations);
        for (qsizetype d = 0; d < dests.size(); ++d) {
            const QString where = QStringLiteral("destination %1").arg(d);
            const QJsonObject od = object(dests[d], where);
            onlyKeys(od, where, {"name", "shortName", "type", "channels", "controls", "sources"});
            VirtualDestination dest;
            dest.line = line(od, where, true);
            const QJsonArray sources = array(od, "sources", where, MaxSources);
            for (qsizetype s = 0; s < sources.size(); ++s) {
                const QString swhere = where + QStringLiteral(", source %1").arg(s);
                const QJsonObject os = object(sources[s], swhere);
                onlyKeys(os, swhere, {"name", "shortName", "type", "channels", "controls"});
                VirtualLine src = line(os, swhere, false);
                src.info.dwDestination = static_cast<uint32_t>(d);
                src.info.dwSource = static_cast<uint32_t>(s);
                // The ID is made from both positions; the destination's own line, further down,
                // passes -1 in place of a source.
                src.info.dwLineID = virtualLineId(static_cast<int>(d), static_cast<int>(s));
                dest.sources.push_back(std::move(src));
            }
            dest.line.info.dwDestination = static_cast<uint32_t>(d);
            dest.line.info.dwLineID = virtualLineId(static_cast<int>(d), -1);
            // Taken once all sources are in; `dest` is moved into the card right after, so nothing
            // may be read from it later.
            dest.line.info.cConnections = static_cast<uint32_t>(dest.sources.size());
            card.destinations.push_back(std::move(dest));
        }
        card.caps.cDestinations = static_cast<uint32_t>(card.destinations.size());
        return card;
    }

private:
    QString file;
};

} // namespace

// Turns the text of a card file into a card, or throws CardFileError at the first thing wrong.
// `path` is not opened: it serves for the messages and is kept as the card's `file`.
VirtualCard parseVirtualCard(const QByteArray &json, const QString &path)
{
    const Reader reader(path);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        const QByteArray before = json.left(error.offset);
        const int line = static_cast<int>(before.count('\n')) + 1;
        reader.fail(QString(), QStringLiteral("not valid JSON at line %1: %2").arg(line).arg(error.errorString()));
    }
    // Must come after the parse, since the scan counts on well-formed text, and looks at the bytes
    // because `doc` no longer shows a repetition.
    const auto [line, name] = repeatedMember(json);
    if (line > 0)
        reader.fail(QString(), QStringLiteral("line %1: the member \"%2\" appears twice in one object").arg(line).arg(name));
    // A list at the root is passed on as well, so that card() refuses it with the usual "must be
    // an object".
    return reader.card(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()));
}

// Reads the file and hands it to parseVirtualCard. Every failure, from a missing file to a wrong
// value, reaches the caller as a CardFileError that starts with the path.
VirtualCard loadVirtualCard(const QString &path)
{
    QFile file;
    QString error;
    if (openRegularFile(file, path, error) != OpenResult::Opened)
        throw CardFileError(QStringLiteral("%1: cannot read the card file: %2").arg(path, error).toStdString());
    constexpr qint64 MaxFileSize = 4 * 1024 * 1024;
    // Asking for one byte more than allowed tells a file of exactly 4 MiB, which passes, from a
    // larger one, without reading the rest of it.
    const QByteArray data = file.read(MaxFileSize + 1);
    if (data.size() > MaxFileSize)
        throw CardFileError(QStringLiteral("%1: the card file is larger than 4 MiB").arg(path).toStdString());
    return parseVirtualCard(data, path);
}
