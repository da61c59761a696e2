// The ALSA driver's mapping and values, on element sets modelled on real
// cards.

#include "helpers.h"
#include "mixer/audiomixer.h"
#include "mixer/drivers/alsadriver.h"
#include "shell/listdevices.h"

#include <functional>
#include <map>

namespace {

// A card's simple mixer elements kept in memory.
class ModelElements : public AlsaElements
{
public:
    // One modelled element. Both maps are keyed by direction, 0 for playback and 1 for capture,
    // then by channel. A test may read or set them directly, which bypasses the change list that
    // setVolume() and setSwitch() feed.
    struct Element
    {
        AlsaElementInfo info;
        std::map<std::pair<int, int>, long> volumes; // (dir, channel)
        std::map<std::pair<int, int>, int> switches;
        int item = 0;
        // Left empty, it means the element has no gain information: decibels() then fails and
        // elements() reports hasDb as false.
        std::function<long(long)> db; // centibels of a value, when it has them
    };

    explicit ModelElements(QString name) : name(std::move(name)) {}

    // name, capabilities "pvol pswitch cvol cswitch pjoined mono", range
    Element &add(const QString &n, const QString &caps, long min = 0, long max = 100, int channels = 2)
    {
        Element e;
        e.info.name = n;
        // The capabilities are compared as whole words. "joined" applies to both directions at
        // once.
        const QStringList c = caps.split(' ', Qt::SkipEmptyParts);
        e.info.volume[0] = c.contains("pvol");
        e.info.switches[0] = c.contains("pswitch");
        e.info.volume[1] = c.contains("cvol");
        e.info.switches[1] = c.contains("cswitch");
        e.info.volumeJoined[0] = e.info.volumeJoined[1] = c.contains("joined");
        for (int d : {0, 1}) {
            // A direction with neither a volume nor a switch gets no channels. The laptop's "pvol"
            // PCM has 2 playback channels and 0 capture channels.
            e.info.channels[d] = (e.info.volume[d] || e.info.switches[d]) ? channels : 0;
            e.info.min[d] = min;
            e.info.max[d] = max;
            // Values start at the top of the range with the switches on, for both directions. The
            // tests count on this when a fresh card reads 65535 and unmuted.
            for (int ch = 0; ch < channels; ++ch) {
                e.volumes[{d, ch}] = max;
                e.switches[{d, ch}] = 1;
            }
        }
        elems.push_back(e);
        // The reference points into the vector, so the next add() or addEnum() may leave it
        // dangling. The cards below use it at once, to set db.
        return elems.back();
    }
    Element &addEnum(const QString &n, QStringList items, bool capture)
    {
        Element e;
        e.info.name = n;
        // An enumerated element keeps no volumes or switches. Its state is the item index, which
        // starts at 0, the first name in the list.
        e.info.enumerated = true;
        e.info.enumCapture = capture;
        e.info.items = std::move(items);
        elems.push_back(e);
        return elems.back();
    }

    QString productName() override { return name; }
    // Hands out copies of the descriptions, in the order the elements were added. The position in
    // this list is the index e that the other methods take.
    std::vector<AlsaElementInfo> elements() override
    {
        std::vector<AlsaElementInfo> out;
        for (Element &e : elems) {
            out.push_back(e.info);
            // Filled in here and not in add(), because the cards assign db after add() has
            // returned.
            out.back().hasDb[0] = out.back().hasDb[1] = bool(e.db);
        }
        return out;
    }
    bool volume(int e, AlsaDir dir, int ch, long &value) override
    {
        if (gone)
            return false;
        // A channel that was never stored reads as 0, since the map creates the entry on access.
        // The index e is not checked.
        value = elems[e].volumes[{int(dir), ch}];
        return true;
    }
    bool setVolume(int e, AlsaDir dir, int ch, long value) override
    {
        if (gone)
            return false;
        change(e, elems[e].volumes[{int(dir), ch}], value);
        return true;
    }
    // The direction is ignored, so playback and capture share one curve. The answer comes from the
    // value passed in, not from the element's present volume, and does not depend on gone.
    bool decibels(int e, AlsaDir, long value, long &cb) override
    {
        if (!elems[e].db)
            return false;
        cb = elems[e].db(value);
        return true;
    }
    bool switchState(int e, AlsaDir dir, int ch, int &on) override
    {
        if (gone)
            return false;
        on = elems[e].switches[{int(dir), ch}];
        return true;
    }
    bool setSwitch(int e, AlsaDir dir, int ch, int on) override
    {
        if (gone)
            return false;
        int &current = elems[e].switches[{int(dir), ch}];
        // Switches are stored as int while change() takes a reference to long, so the comparison
        // runs on a copy and the real slot is set afterwards.
        long v = current;
        change(e, v, on);
        current = on;
        return true;
    }
    bool enumItem(int e, int &item) override
    {
        item = elems[e].item;
        return !gone;
    }
    bool setEnumItem(int e, int item) override
    {
        if (gone)
            return false;
        long v = elems[e].item;
        change(e, v, item);
        elems[e].item = item;
        return true;
    }
    // Hands over the indices changed since the last call and forgets them, so a second call with
    // no change between gives an empty list. An index can occur twice, for instance when both
    // channels of one element moved. A gone card answers with a negative number, which is how the
    // driver learns of it.
    int handleEvents(std::vector<int> &out) override
    {
        if (gone)
            return -19;
        out.swap(changed);
        changed.clear();
        return 0;
    }

    std::vector<Element> elems;
    std::vector<int> changed;
    // Set by a test to act out unplugging. Reads and writes of values fail from then on, but
    // nothing is announced until the driver calls handleEvents().
    bool gone = false;

private:
    void change(int e, long &slot, long value)
    {
        // Writing the value that is already there queues no event, so a test that wants a notice
        // has to write a different one.
        if (slot != value)
            changed.push_back(e);
        slot = value;
    }
    QString name;
};

// A laptop's HDA codec: mono Master, stereo outputs, an input source.
std::unique_ptr<ModelElements> laptop()
{
    // The order of the add() calls matters: the volume test picks elements by index, 0 for Master,
    // 3 for PCM and 6 for Capture.
    auto m = std::make_unique<ModelElements>("HDA Intel PCH");
    // The gain rises evenly by 75 a step, from -6525 at 0 to 0 at 87, because 87 * 75 = 6525.
    m->add("Master", "pvol pswitch joined", 0, 87, 1).db = [](long v) { return -6525 + v * 75; };
    m->add("Headphone", "pvol pswitch", 0, 87).db = [](long v) { return -6525 + v * 75; };
    m->add("Speaker", "pvol pswitch", 0, 87);
    // The lowest value drops off the straight line: 1 gives -5080 but 0 gives -9999999. A scale
    // built from the two end points has to cope with that cliff.
    m->add("PCM", "pvol", 0, 255).db = [](long v) { return v == 0 ? -9999999 : -5100 + v * 20; };
    m->addEnum("Auto-Mute Mode", {"Disabled", "Enabled"}, false);
    m->add("Beep", "pvol pswitch", 0, 7, 1);
    // This curve ends above zero: 63 * 75 - 1725 = 3000. The top of the range is therefore not the
    // point of zero gain.
    m->add("Capture", "cvol cswitch", 0, 63).db = [](long v) { return -1725 + v * 75; };
    m->add("Mic Boost", "cvol", 0, 3);
    m->addEnum("Input Source", {"Mic", "Internal Mic"}, true);
    m->add("Internal Mic", "cvol", 0, 3);
    return m;
}

std::unique_ptr<ModelElements> headset()
{
    // There is no Master and no Capture here. The mapping has to make PCM the playback destination
    // and Mic the recording one.
    auto m = std::make_unique<ModelElements>("USB Headset");
    m->add("PCM", "pvol pswitch", 0, 37).db = [](long v) { return -3700 + v * 100; };
    m->add("Mic", "cvol cswitch", 0, 16, 1);
    return m;
}

std::unique_ptr<ModelElements> toneCard()
{
    // The tests reach these by index: 0 is Master, 3 is Line and 7 is Capture Source. Line and CD
    // have a volume in both directions, so they turn up as sources under both destinations.
    auto m = std::make_unique<ModelElements>("Tone Card");
    m->add("Master", "pvol pswitch", 0, 31);
    m->add("Tone Control - Bass", "pvol", 0, 15);
    m->add("Tone Control - Treble", "pvol", 0, 15);
    m->add("Line", "pvol pswitch cvol", 0, 31);
    m->add("CD", "pvol pswitch cvol", 0, 31);
    // A playback switch without a volume. It ends up as the ONOFF control on the Master line.
    m->add("IEC958", "pswitch", 0, 1, 1);
    m->add("Capture", "cvol cswitch", 0, 15);
    m->addEnum("Capture Source", {"Mic", "CD", "Line"}, true);
    return m;
}

std::unique_ptr<ModelElements> switchesCard()
{
    // No enumerated capture source here: Line and Mic have a capture switch of their own, so
    // several can record at once. That gives a MIXER with two items in place of a MUX.
    auto m = std::make_unique<ModelElements>("Switches Card");
    m->add("Master", "pvol pswitch", 0, 31);
    m->add("Line", "pvol cvol cswitch", 0, 31);
    m->add("Mic", "pvol cvol cswitch", 0, 31, 1);
    m->add("Capture", "cvol", 0, 15);
    return m;
}

// "name:TYPE/channels[controls]" for every line of a mapped card.
QStringList outline(const VirtualCard &card)
{
    QStringList out;
    // The inner loop starts at -1, which stands for the destination's own line; 0 and up are its
    // sources. The size is cast to int because -1 compared with an unsigned size would count as
    // huge and the loop would never run.
    for (const VirtualDestination &d : card.destinations)
        for (int s = -1; s < static_cast<int>(d.sources.size()); ++s) {
            const VirtualLine &l = s < 0 ? d.line : d.sources[static_cast<std::size_t>(s)];
            QStringList controls;
            // "/ch" marks a control with a value per channel, and "x2" one with two items. A
            // uniform control with a single value shows its bare type name.
            for (const VirtualControl &c : l.controls)
                controls << controlTypeName(c.info.dwControlType)
                        + (c.info.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM ? "" : "/ch")
                        + (c.items > 1 ? QStringLiteral("x%1").arg(c.items) : QString());
            out << QStringLiteral("%1%2:%3/%4[%5]")
                       .arg(s < 0 ? "" : "  ", lineName(l.info), componentTypeName(l.info.dwComponentType))
                       .arg(l.info.cChannels)
                       .arg(controls.join(','));
        }
    return out;
}

TEST(AlsaMapping, ModelledCards)
{
    struct Case
    {
        const char *what;
        std::unique_ptr<ModelElements> card;
        QStringList expected;
    };
    // An element without a place in the mapping is missing from the outline, as Auto-Mute Mode and
    // Mic Boost are on the laptop. An item of the capture source with no capture element of the
    // same name still gets a line, mono and without controls, like the laptop's Mic.
    Case cases[] = {
        {"laptop HDA codec", laptop(),
         {"Master:speakers/1[VOLUME,MUTE]", "  Headphone:undefined/2[VOLUME/ch,MUTE]",
          "  Speaker:undefined/2[VOLUME/ch,MUTE]", "  PCM:undefined/2[VOLUME/ch]", "  Beep:undefined/1[VOLUME,MUTE]",
          "Capture:wavein/2[VOLUME/ch,MUTE,MUXx2]", "  Mic:undefined/1[]", "  Internal Mic:undefined/2[VOLUME/ch]"}},
        {"USB headset", headset(),
         {"PCM:speakers/2[VOLUME/ch,MUTE]", "Mic:wavein/1[VOLUME,MUTE]"}},
        {"tone controls and a capture source", toneCard(),
         {"Master:speakers/2[VOLUME/ch,MUTE,BASS,TREBLE,ONOFF]", "  Line:undefined/2[VOLUME/ch,MUTE]",
          "  CD:undefined/2[VOLUME/ch,MUTE]", "Capture:wavein/2[VOLUME/ch,MUTE,MUXx3]", "  Mic:undefined/1[]",
          "  CD:undefined/2[VOLUME/ch]", "  Line:undefined/2[VOLUME/ch]"}},
        {"capture switches only", switchesCard(),
         {"Master:speakers/2[VOLUME/ch,MUTE]", "  Line:undefined/2[VOLUME/ch]", "  Mic:undefined/1[VOLUME]",
          "Capture:wavein/2[VOLUME/ch,MIXERx2]", "  Line:undefined/2[VOLUME/ch]", "  Mic:undefined/1[VOLUME]"}},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(outline(mapAlsaCard(*c.card)), c.expected);
    }
    ModelElements empty("Nothing");
    EXPECT_TRUE(mapAlsaCard(empty).destinations.empty()) << "no playback or capture element, no destination";
}

TEST(AlsaVolume, ReadingAndWritingBackNeverMoves)
{
    auto card = laptop();
    // The range 0 to 65536 has one value more than the scale has levels, so two values must share
    // a level. That is why the checks below compare levels and not values.
    card->add("Pulse", "pvol", 0, 65536);
    const std::vector<AlsaElementInfo> info = card->elements();
    // A plain gain curve, one with a cliff at the bottom, a capture element and one without gain
    // information. Index 10 is the element just added.
    for (int e : {0, 3, 6, 10}) {
        const AlsaVolumeScale scale(card.get(), e, e == 6 ? AlsaDir::Capture : AlsaDir::Playback,
                                    info[static_cast<std::size_t>(e)]);
        const int dir = e == 6 ? 1 : 0;
        SCOPED_TRACE(info[static_cast<std::size_t>(e)].name.toStdString());
        EXPECT_EQ(scale.toMixer(info[e].min[dir]), 0);
        EXPECT_EQ(scale.toMixer(info[e].max[dir]), 65535);
        // Below the lowest level, so the first comparison passes. Equal neighbours are allowed
        // too.
        int32_t last = -1;
        for (long v = info[e].min[dir]; v <= info[e].max[dir]; ++v) {
            const int32_t level = scale.toMixer(v);
            ASSERT_GE(level, last) << "the scale only rises";
            last = level;
            ASSERT_EQ(scale.toMixer(scale.fromMixer(level)), level) << "value " << v;
        }
        // Every level Sonvane writes lands on a value that reads back the same
        // level the next time.
        for (int32_t level = 0; level <= 65535; level += 655) {
            // The first write may land on a neighbouring level when the element has few values, as
            // Master has 88. What counts is that writing the level read back does not move it
            // again.
            const int32_t read = scale.toMixer(scale.fromMixer(level));
            ASSERT_EQ(scale.toMixer(scale.fromMixer(read)), read);
        }
    }
    // With gain information the middle of the scale is the middle of the
    // loudness, not of the value range.
    const AlsaVolumeScale master(card.get(), 0, AlsaDir::Playback, info[0]);
    // Value 44 is just past the middle of 0 to 87 and would be about 33144 on an even scale. Its
    // gain is -3225, and the level has to stay under 16383.
    EXPECT_LT(master.toMixer(44), 32767 / 2);
}

class AlsaDriver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<std::unique_ptr<AlsaElements>> devices;
        auto t = toneCard();
        // The plain pointer is taken before the move empties the unique_ptr. It lets a test change
        // the card behind the driver's back and look at what was written.
        tone = t.get();
        devices.push_back(std::move(t));
        auto s = switchesCard();
        switches = s.get();
        devices.push_back(std::move(s));
        // The order in the vector gives the device numbers: 0 is the tone card, 1 the switches
        // card.
        driver = new AlsaMixerDriver(std::move(devices));
        MixerDriver::install(driver);
        mixer = std::make_unique<TAudioMixer>();
    }
    void TearDown() override
    {
        // The mixer goes first, while the driver it works through is still installed.
        mixer.reset();
        MixerDriver::install(nullptr);
    }
    AlsaMixerDriver *driver = nullptr;
    ModelElements *tone = nullptr;
    ModelElements *switches = nullptr;
    std::unique_ptr<TAudioMixer> mixer;
};

TEST_F(AlsaDriver, ValuesReachTheElements)
{
    int32_t l = 0, r = 0, m = 0;
    bool stereo = false, vd = false, md = false;
    // The first two arguments are the destination and the source, with -1 for the destination's
    // own line.
    ASSERT_TRUE(mixer->ReadLineVolume(0, -1, l, r, m, stereo, vd, md));
    EXPECT_EQ(l, 65535);
    EXPECT_EQ(m, 0) << "the switch is on: sounding, not muted";
    EXPECT_TRUE(stereo);

    mixer->WriteLineVolume(0, -1, 32767, 0, 1);
    // The range is 0 to 31 without gain information: 32767 / 65535 * 31 is just under 15.5, so 15.
    EXPECT_EQ((tone->elems[0].volumes[{0, 0}]), 15) << "the value nearest to half the scale";
    EXPECT_EQ((tone->elems[0].volumes[{0, 1}]), 0);
    EXPECT_EQ((tone->elems[0].switches[{0, 0}]), 0) << "muted: the switch goes off";
    EXPECT_EQ((tone->elems[0].switches[{0, 1}]), 0);

    // Selecting the CD through the MUX sets the capture source.
    mixer->WriteLineVolume(1, 1, -1, -1, 1);
    EXPECT_EQ(tone->elems[7].item, 1);
    bool selected = false;
    EXPECT_TRUE(mixer->ReadLineMute(1, 1, selected));
    EXPECT_TRUE(selected);
    EXPECT_TRUE(mixer->ReadLineMute(1, 0, selected));
    EXPECT_FALSE(selected);

    // A MIXER over capture switches changes only the item written.
    mixer->setMixerId(1);
    mixer->WriteLineVolume(1, 1, -1, -1, 0);
    // Source 1 is the Mic, element 2. Here 0 turns the capture switch off, and Line, element 1,
    // keeps both of its channels on.
    EXPECT_EQ((switches->elems[2].switches[{1, 0}]), 0);
    EXPECT_EQ((switches->elems[1].switches[{1, 0}]), 1);
    EXPECT_EQ((switches->elems[1].switches[{1, 1}]), 1);
}

TEST_F(AlsaDriver, ChangesPostNoticesAndAGoneDeviceFailsQuietly)
{
    int notices = 0;
    mixer->OnControlChange = [&](TAudioMixer *, uint32_t, uint32_t) { ++notices; };
    tone->setVolume(3, AlsaDir::Playback, 0, 5); // another program moves Line
    // The driver picks up the card's events here, but the notice is posted, so it reaches the
    // mixer in processEvents().
    driver->handleEvents();
    processEvents();
    EXPECT_EQ(notices, 1);
    driver->handleEvents();
    processEvents();
    EXPECT_EQ(notices, 1) << "nothing more changed";
    // The card's events for our own writes are no news.
    mixer->WriteLineVolume(0, -1, 20000, 30000, 1);
    // The write moved both volumes from 31 and turned the switches off, so the model did queue
    // events. The driver has to tell them from changes made elsewhere.
    driver->handleEvents();
    processEvents();
    EXPECT_EQ(notices, 1);

    int announced = 0;
    QObject::connect(MixerDeviceEvents::instance(), &MixerDeviceEvents::connectionChanged, mixer.get(),
                     [&] { ++announced; });
    EXPECT_TRUE(mixer->Connected());
    tone->gone = true;
    driver->handleEvents();
    // The driver knows at once, within handleEvents(). The announcement is counted after the event
    // loop has run.
    EXPECT_TRUE(driver->deviceGone(0));
    EXPECT_FALSE(mixer->Connected()) << "the windows can say the card is gone";
    processEvents();
    EXPECT_EQ(announced, 1);
    int32_t l = 0, r = 0, m = 0;
    bool stereo = false, vd = false, md = false;
    // The read still succeeds, because the line exists; the values that could not be fetched come
    // back as -1.
    EXPECT_TRUE(mixer->ReadLineVolume(0, -1, l, r, m, stereo, vd, md));
    EXPECT_EQ(l, -1) << "the value cannot be read";
    EXPECT_EQ(m, -1);
    EXPECT_FALSE(driver->deviceGone(1));
}

} // namespace

namespace {

// A card plugged in while Sonvane runs is a new device, announced to the
// windows; the same card plugged in again after it went takes its old
// device, connected again.
TEST_F(AlsaDriver, ACardThatComesIsANewDeviceAndOneThatComesBackTakesItsPlace)
{
    int devicesAnnounced = 0, connectionsAnnounced = 0;
    QObject::connect(MixerDeviceEvents::instance(), &MixerDeviceEvents::devicesChanged, mixer.get(),
                     [&] { ++devicesAnnounced; });
    QObject::connect(MixerDeviceEvents::instance(), &MixerDeviceEvents::connectionChanged, mixer.get(),
                     [&] { ++connectionsAnnounced; });
    // The new device goes after the two that are there, so their numbers stay valid.
    EXPECT_EQ(driver->addDevice(toneCard()), 2);
    processEvents();
    EXPECT_EQ(devicesAnnounced, 1);
    // The mixer has to count again before it can be set to the new device.
    mixer->RecountDevices();
    ASSERT_EQ(mixer->DeviceCount(), 3);
    mixer->setMixerId(2);
    EXPECT_EQ(mixer->MixerId(), 2);
    EXPECT_TRUE(mixer->Connected());
    EXPECT_EQ(mixer->ProductName(), tone->productName());

    // Unplugged, then back: the same device, with a notice to read it anew.
    int lineNotices = 0;
    mixer->OnLineChange = [&](TAudioMixer *, uint32_t, uint32_t) { ++lineNotices; };
    // Back to the first card, so that the mixer is looking at the device that goes away.
    mixer->setMixerId(0);
    tone->gone = true;
    driver->handleEvents();
    processEvents();
    EXPECT_FALSE(mixer->Connected());
    // The number is kept and the elements are replaced, so the test does not use tone from here
    // on.
    driver->renewDevice(0, toneCard());
    processEvents();
    EXPECT_TRUE(mixer->Connected());
    EXPECT_EQ(connectionsAnnounced, 2) << "gone, and back";
    EXPECT_EQ(lineNotices, 1);
    EXPECT_EQ(driver->getNumDevs(), 3u) << "no device more";
    int32_t l = 0, r = 0, m = 0;
    bool stereo = false, vd = false, md = false;
    // Selects the device again before reading. The replacement is a fresh model with its volumes
    // at the top, hence 65535.
    mixer->setMixerId(0);
    ASSERT_TRUE(mixer->ReadLineVolume(0, -1, l, r, m, stereo, vd, md));
    EXPECT_EQ(l, 65535) << "its values read again";
}

} // namespace
