// The sound server's objects on the line model, without a server: sides,
// the volume scale, the card built from what the server told, and which
// source a line's peaks come from.

#include "mixer/drivers/pulsemapping.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Tests the functions that translate sound server objects into mixer lines, using structures
// filled by hand, so no server has to run. Small builders make channel maps, items, streams and a
// complete server state. Others turn results into percentages or short line descriptions that are
// easy to compare. The main path goes from a PulseState through mapPulseCard to a card whose lines
// carry a key. The later tests hand such keys back, with the state, to learn a line's full name,
// its endpoint and where its peaks come from.
pa_channel_map channelMap(std::initializer_list<pa_channel_position_t> positions)
{
    pa_channel_map map;
    // Sets the channel count to 0, which the loop below relies on as it appends. The list must not
    // be longer than PA_CHANNELS_MAX.
    pa_channel_map_init(&map);
    for (pa_channel_position_t p : positions)
        map.map[map.channels++] = p;
    return map;
}

const pa_channel_map stereo = channelMap({PA_CHANNEL_POSITION_FRONT_LEFT, PA_CHANNEL_POSITION_FRONT_RIGHT});
// The order here gives each channel its index in the tests below: 0 and 1 front, 2 and 3 rear, 4
// centre, 5 LFE.
const pa_channel_map surround = channelMap({PA_CHANNEL_POSITION_FRONT_LEFT, PA_CHANNEL_POSITION_FRONT_RIGHT,
                                            PA_CHANNEL_POSITION_REAR_LEFT, PA_CHANNEL_POSITION_REAR_RIGHT,
                                            PA_CHANNEL_POSITION_FRONT_CENTER, PA_CHANNEL_POSITION_LFE});

// An object with a volume in percent per channel.
PulseItem item(uint32_t index, const QString &name, const pa_channel_map &map = stereo,
               std::initializer_list<int> percents = {100, 100})
{
    PulseItem i;
    i.index = index;
    i.name = name;
    // Name and label start out the same. A test that needs to tell which of them a function uses
    // changes one of the two.
    i.label = name;
    i.map = map;
    pa_cvolume_init(&i.volume);
    // Converts percent to the server's scale, where PA_VOLUME_NORM (65536) is 100 %, and drops the
    // fraction: 30 % gives 19660. Give one percentage per channel of the map, as the two counts
    // are not compared here.
    for (int p : percents)
        i.volume.values[i.volume.channels++] = static_cast<pa_volume_t>(p * PA_VOLUME_NORM / 100);
    return i;
}

std::vector<int> percents(const pa_cvolume &v)
{
    std::vector<int> out;
    // Rounds to the nearest percent, which undoes the fraction that item() drops: 19660 is 29.998
    // %, and plain division would report 29 instead of 30.
    for (unsigned ch = 0; ch < v.channels; ++ch)
        out.push_back(static_cast<int>((uint64_t{v.values[ch]} * 100 + PA_VOLUME_NORM / 2) / PA_VOLUME_NORM));
    return out;
}

TEST(PulseMapping, VolumeReadAndWrittenBackNeverMoves)
{
    // Walks through each level the mixer can show, since a drift of a single step would make a
    // volume creep with every read and write. ASSERT stops at the first mismatch instead of
    // reporting thousands.
    for (int32_t level = 0; level <= PulseLoudest; ++level)
        ASSERT_EQ(pulseToMixer(pulseFromMixer(level)), level);
    EXPECT_EQ(pulseFromMixer(65535), 0x10000u) << "full scale is 100 %";
    // The mixer's full scale is 65535 and the server's is 65536, so 85197 x 65535 / 65536 =
    // 85195.7, which rounds to 85196.
    EXPECT_EQ(pulseToMixer(0x14ccdu), 85196) << "130 % reads past full scale";
    EXPECT_EQ(pulseToMixer(0x18000u), PulseLoudest) << "150 % is as far as it goes";
    EXPECT_EQ(pulseToMixer(0x20000u), PulseLoudest) << "louder reads 150 %";
}

TEST(PulseMapping, ChannelsAreHeardOnTheirSide)
{
    // No position here belongs to a side, so the third channel is left without one.
    const pa_channel_map aux = channelMap({PA_CHANNEL_POSITION_AUX0, PA_CHANNEL_POSITION_AUX1,
                                           PA_CHANNEL_POSITION_AUX2});
    const pa_channel_map mono = channelMap({PA_CHANNEL_POSITION_MONO});
    // The sides are 0 for left, 1 for right and -1 for neither. The table keeps references to the
    // maps, so they have to be named objects that live as long as it does.
    const struct
    {
        const char *what;
        const pa_channel_map &map;
        std::vector<int> sides;
    } cases[] = {
        {"stereo", stereo, {0, 1}},
        {"surround: rears by side, centre and LFE on neither", surround, {0, 1, 0, 1, -1, -1}},
        {"no sides: the first two stand for them", aux, {0, 1, -1}},
        {"mono", mono, {0}},
    };
    for (const auto &c : cases) {
        std::vector<int> sides;
        for (unsigned ch = 0; ch < c.map.channels; ++ch)
            sides.push_back(pulseSide(c.map, ch));
        EXPECT_EQ(sides, c.sides) << c.what;
    }
}

TEST(PulseMapping, ASideMovesWithItsLoudestChannelAndKeepsTheBalance)
{
    // Left is channels 0 and 2 (80 % and 20 %), right is channels 1 and 3 (both 40 %). Centre and
    // LFE belong to neither and do not count for a side's level.
    const PulseItem speakers = item(1, "surround", surround, {80, 40, 20, 40, 40, 10});
    // Each side reads its loudest channel: 80 % and 40 %.
    EXPECT_EQ(pulseSideLevels(speakers), (std::array<int32_t, 2>{52427, 26214}));

    // A side whose changed flag is false keeps its level, and the 0 given for it in wanted is
    // ignored. In the first row the right side goes from 26214 to 13107, so 40 becomes 20 on both
    // its channels; the louder side is still at 80 %, so centre and LFE stay. In the second row
    // the louder side itself halves, and with it centre 40 to 20 and LFE 10 to 5.
    const struct
    {
        const char *what;
        std::array<int32_t, 2> wanted;
        std::array<bool, 2> changed;
        std::vector<int> after;
    } cases[] = {
        {"the right side halved: its rear follows, the rest stays", {0, 13107}, {false, true}, {80, 20, 20, 20, 40, 10}},
        {"the louder left halved: its rear, centre and LFE follow", {26214, 0}, {true, false}, {40, 40, 10, 40, 20, 5}},
        {"nothing changed: nothing moves", {0, 0}, {false, false}, {80, 40, 20, 40, 40, 10}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(percents(pulseVolumeWithSides(speakers, c.wanted, c.changed)), c.after) << c.what;

    // One channel shows one level; a write sets every channel alike.
    const PulseItem mono = item(2, "mono", channelMap({PA_CHANNEL_POSITION_MONO}), {30});
    // The one level is reported for both sides, so a caller can treat a mono line like a stereo
    // one.
    EXPECT_EQ(pulseSideLevels(mono), (std::array<int32_t, 2>{19660, 19660}));
    EXPECT_EQ(percents(pulseVolumeWithSides(mono, {32768, 32768}, {true, true})), std::vector<int>{50});
}

TEST(PulseMapping, ApplicationsKeepTheOrderTheyCameIn)
{
    // The order of this list is what counts, not the index: 5, 9, 3.
    std::vector<PulseItem> before{item(5, "a"), item(9, "b"), item(3, "c")};
    // Answered in another order, one gone (5), two new: one with an index
    // lower than all (the server gave an old one again).
    std::vector<PulseItem> next{item(3, "c"), item(12, "e"), item(9, "b"), item(2, "d")};
    // Reorders next in place. The streams known before come first in their old order (9, 3), and
    // the new ones follow by rising index (2, 12), although the server answered 12 before 2.
    keepArrivalOrder(next, before);
    std::vector<uint32_t> order;
    for (const PulseItem &i : next)
        order.push_back(i.index);
    EXPECT_EQ(order, (std::vector<uint32_t>{9, 3, 2, 12}));
}

// A stream of `application` playing `media`.
PulseItem stream(uint32_t index, const QString &application, const QString &media)
{
    PulseItem i = item(index, application);
    i.mediaName = media;
    return i;
}

TEST(PulseMapping, ApplicationsThatReadAlikeAddWhatTheyPlay)
{
    // The separator between application and medium, an em dash with a space on each side.
    const QString dash = QStringLiteral(" \u2014 ");
    // The names come back in the order of the streams. Numbering is the last resort: both Chromium
    // streams get the same medium added, still read alike, and so become (1) and (2) in list
    // order. The mpv stream between them is left alone and uses up no number.
    const struct
    {
        const char *what;
        std::vector<PulseItem> streams;
        std::vector<QString> names;
    } cases[] = {
        {"unique names stay", {stream(1, "Firefox", "Radio"), stream(2, "mpv", "Song")}, {"Firefox", "mpv"}},
        {"two streams of one application",
         {stream(1, "Firefox", "Radio"), stream(2, "mpv", "Song"), stream(3, "Firefox", "News")},
         {"Firefox" + dash + "Radio", "mpv", "Firefox" + dash + "News"}},
        {"a stream that plays nothing named keeps its name",
         {stream(1, "Firefox", ""), stream(2, "Firefox", "News")}, {"Firefox", "Firefox" + dash + "News"}},
        {"one named by what it plays adds nothing twice",
         {stream(1, "Alpha", "Alpha"), stream(2, "Alpha", "Beta")}, {"Alpha", "Alpha" + dash + "Beta"}},
        {"streams that still read alike are numbered",
         {stream(1, "Chromium", "Playback"), stream(2, "mpv", "Song"), stream(3, "Chromium", "Playback")},
         {"Chromium" + dash + "Playback (1)", "mpv", "Chromium" + dash + "Playback (2)"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pulseApplicationNames(c.streams), c.names) << c.what;
}

// Two outputs (the second the default) with an application on each, an
// input, a second input and an output's monitor.
PulseState serverState()
{
    // Built anew for each caller, so a test can change its copy freely.
    PulseState s;
    s.server = "Test server";
    s.sinks = {item(1, "one"), item(2, "two")};
    // An output is tied to its monitor by this name. The list of sources below holds an entry for
    // the first monitor, none for the second.
    s.sinks[0].monitor = "one.monitor";
    s.sinks[1].monitor = "two.monitor";
    // The default is deliberately not the first output, so that picking the first one by mistake
    // shows up.
    s.defaultSink = "two";
    s.sources = {item(3, "one.monitor"), item(4, "mic", channelMap({PA_CHANNEL_POSITION_MONO}), {100}),
                 item(5, "line")};
    // Marked by flag: the exclusion of monitors from the inputs is tested with this entry.
    s.sources[0].isMonitor = true;
    s.defaultSource = "line";
    // The indices fall (8, 7), so a card sorted by index would differ from one that keeps the
    // list's order.
    s.streams = {item(8, "Alpha"), item(7, "Bravo")};
    s.streams[0].sink = 1;
    s.streams[1].sink = 2;
    return s;
}

// The part of a line that the card test compares: name, key and control types. The comparison
// includes the order of the controls.
struct LineShown
{
    std::string name;
    uint32_t key;
    std::vector<uint32_t> controls;
    bool operator==(const LineShown &) const = default;
};

// GoogleTest finds this function by the type of its argument and uses it in failure messages. It
// must stay in the same namespace as LineShown.
void PrintTo(const LineShown &l, std::ostream *os)
{
    *os << l.name << " key " << std::hex << l.key << std::dec << " controls";
    // std::hex stays in force on the stream, so it is switched back after each number.
    for (uint32_t c : l.controls)
        *os << ' ' << std::hex << c << std::dec;
}

std::vector<LineShown> linesOf(VirtualDestination &d)
{
    std::vector<LineShown> out;
    // Position -1 stands for the destination's own line, which therefore comes first. The size is
    // cast to int because -1 compared with an unsigned size would turn into a huge number, and the
    // loop would not run at all.
    for (int s = -1; s < static_cast<int>(d.sources.size()); ++s) {
        const VirtualLine &l = s < 0 ? d.line : d.sources[static_cast<std::size_t>(s)];
        LineShown shown{l.info.szName, l.info.dwUser, {}};
        for (const VirtualControl &c : l.controls)
            shown.controls.push_back(c.info.dwControlType);
        out.push_back(shown);
    }
    return out;
}

TEST(PulseMapping, TheCardShowsTheDefaultOutputAndInput)
{
    VirtualCard card = mapPulseCard("Test server", serverState());
    EXPECT_STREQ(card.caps.szPname, "Test server");
    ASSERT_EQ(card.destinations.size(), 2u);
    constexpr uint32_t volume = MIXERCONTROL_CONTROLTYPE_VOLUME, mute = MIXERCONTROL_CONTROLTYPE_MUTE,
                       peak = MIXERCONTROL_CONTROLTYPE_PEAKMETER, mux = MIXERCONTROL_CONTROLTYPE_MUX;
    EXPECT_EQ(linesOf(card.destinations[0]),
              (std::vector<LineShown>{{"two", pulseLineKey(PulseObject::Sink, 2), {volume, mute, peak}},
                                      {"Alpha", pulseLineKey(PulseObject::Stream, 8), {volume, mute, peak}},
                                      {"Bravo", pulseLineKey(PulseObject::Stream, 7), {volume, mute, peak}}}))
        << "every application, whichever output it plays on";
    // "line" appears twice with the same key: once as the destination, being the default input,
    // and once among the sources to choose from. The sources have no mute control; the destination
    // has one, and the MUX comes last.
    EXPECT_EQ(linesOf(card.destinations[1]),
              (std::vector<LineShown>{{"line", pulseLineKey(PulseObject::Source, 5), {volume, mute, peak, mux}},
                                      {"mic", pulseLineKey(PulseObject::Source, 4), {volume, peak}},
                                      {"line", pulseLineKey(PulseObject::Source, 5), {volume, peak}}}));
    const VirtualControl &selector = card.destinations[1].line.controls.back();
    EXPECT_EQ(selector.itemNames, (QStringList{"mic", "line"})) << "monitors are no inputs";
    // The indices run parallel to the item names: item 0 is "mic", index 4, and item 1 is "line",
    // index 5. Choosing an item depends on the two lists matching.
    EXPECT_EQ(std::get<PulseTarget>(selector.target).indices, (std::vector<uint32_t>{4, 5}));
    EXPECT_EQ(card.destinations[1].sources[0].info.cChannels, 1u);
    EXPECT_EQ(card.destinations[0].line.info.dwComponentType, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
    EXPECT_EQ(card.destinations[1].line.info.dwComponentType, MIXERLINE_COMPONENTTYPE_DST_WAVEIN);

    // Every application has its line, however many play.
    PulseState many = serverState();
    // The 40 new streams join the two already there, which makes 42.
    for (uint32_t k = 0; k < 40; ++k)
        many.streams.push_back(item(100 + k, "App"));
    EXPECT_EQ(mapPulseCard("Test server", many).destinations[0].sources.size(), 42u);

    // A default the server names but does not have: the first one.
    PulseState s = serverState();
    s.defaultSink = "gone";
    s.defaultSource = "gone";
    card = mapPulseCard("Test server", s);
    EXPECT_STREQ(card.destinations[0].line.info.szName, "one");
    EXPECT_STREQ(card.destinations[1].line.info.szName, "mic") << "the first input, not a monitor";
}

TEST(PulseMapping, ALineTellsItsWholeNameAndWhereItPlays)
{
    PulseState s = serverState();
    const QString longName = QString(30, 'x') + QString(20, QChar(0x00E9)); // 70 bytes of UTF-8
    s.streams.push_back(stream(9, longName, "Radio"));
    s.streams.push_back(stream(10, longName, "News"));
    // Entry 2 is stream 9 and the last entry is stream 10, so both play on output "two".
    s.streams.back().sink = s.streams[2].sink = 2;
    // The label alone changes here, the name stays "one". The endpoint expected for Alpha below is
    // that name, while the output's own details give the long label.
    s.sinks[0].label = QString(70, 'o');

    const LineDetails alpha = pulseLineDetails(s, pulseLineKey(PulseObject::Stream, 8));
    // An empty name means there is nothing to add to what the card already shows.
    EXPECT_EQ(alpha.name, QString()) << "the name is whole already";
    EXPECT_EQ(alpha.endpoint, "one");
    EXPECT_TRUE(alpha.movable);
    const LineDetails radio = pulseLineDetails(s, pulseLineKey(PulseObject::Stream, 9));
    EXPECT_EQ(radio.name, longName + QStringLiteral(" \u2014 Radio"));
    EXPECT_EQ(radio.endpoint, "two");
    const LineDetails output = pulseLineDetails(s, pulseLineKey(PulseObject::Sink, 1));
    EXPECT_EQ(output.name, QString(70, 'o'));
    EXPECT_FALSE(output.movable) << "only applications move";
    EXPECT_EQ(output.endpoint, QString());
    // A key that matches nothing gives empty details, not an error, since a stream can end between
    // drawing a line and asking about it.
    const LineDetails gone = pulseLineDetails(s, pulseLineKey(PulseObject::Stream, 99));
    EXPECT_EQ(gone.name, QString());
    EXPECT_FALSE(gone.movable);

    // The card's own field holds what fits, cut between characters.
    VirtualCard card = mapPulseCard("Test server", s);
    // Source 2 is stream 9. The 64-byte name field leaves 63 bytes beside the terminator: 30
    // one-byte letters and 16 two-byte letters take 62, and a 17th would be split in the middle.
    // That makes 46 characters.
    const char *cut = card.destinations[0].sources[2].info.szName;
    EXPECT_EQ(QString::fromUtf8(cut).toStdString(), longName.left(46).toStdString());
}

TEST(PulseMapping, PeaksComeFromWhatALineSounds)
{
    PulseState s = serverState();
    // Bravo is the one stream on output "two", so pausing it silences that output.
    s.streams[1].corked = true; // Bravo pauses: nothing sounds on "two"
    s.sources[2].suspended = true; // "line" sleeps
    // A source is described by the name to record from, the stream to listen to (PA_INVALID_INDEX
    // for the whole of it), the channel count and whether it is an input.
    const struct
    {
        const char *what;
        uint32_t key;
        PulsePeakSource source;
        bool playing;
    } cases[] = {
        {"an output with an application playing: its monitor", pulseLineKey(PulseObject::Sink, 1), {"one.monitor", PA_INVALID_INDEX, 2}, true},
        // Open before the next sound starts, so that its start is measured.
        {"an output with nothing playing: its monitor all the same", pulseLineKey(PulseObject::Sink, 2), {"two.monitor", PA_INVALID_INDEX, 2}, false},
        {"an application: its output's monitor, for its stream", pulseLineKey(PulseObject::Stream, 8), {"one.monitor", 8, 2}, true},
        {"a paused application: none", pulseLineKey(PulseObject::Stream, 7), {}, false},
        {"an input: itself", pulseLineKey(PulseObject::Source, 4), {"mic", PA_INVALID_INDEX, 1, true}, true},
        // Measured still, to hear it wake; asleep it sends nothing.
        {"an input asleep: itself, silent", pulseLineKey(PulseObject::Source, 5), {"line", PA_INVALID_INDEX, 2, true}, false},
        {"an output's monitor as the default input: no input", pulseLineKey(PulseObject::Source, 3), {"one.monitor", PA_INVALID_INDEX, 2, false}, true},
        {"a line that is gone: none", pulseLineKey(PulseObject::Stream, 99), {}, false},
        {"no line: none", 0, {}, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(pulseLinePlaying(s, c.key), c.playing) << c.what;
        // Playing and having a source are separate answers: a silent output still has one, a
        // paused application does not.
        const PulsePeakSource found = pulsePeakSource(s, c.key);
        EXPECT_EQ(found.source, c.source.source) << c.what;
        // With no source expected, the empty name is all that matters, and the other fields are
        // not compared.
        if (!c.source.source.isEmpty()) {
            EXPECT_EQ(found.monitorOf, c.source.monitorOf) << c.what;
            EXPECT_EQ(found.channels, c.source.channels) << c.what;
            EXPECT_EQ(found.input, c.source.input) << c.what;
        }
    }
}

} // namespace
