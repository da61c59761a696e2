// Virtual sound cards: card files, notices and the test signal.

#include "helpers.h"
#include "mixer/audiomixer.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Checks the virtual sound cards from two sides: as devices that mixers read and write, and as
// JSON files that are loaded or refused. The device tests install a driver with one or more cards,
// act through TAudioMixer, and compare with the controls the driver holds; changes made straight
// on the driver play the part of another program. Notices wait in the event queue, so those tests
// must call processEvents() before they count them. The installed driver is shared by the whole
// process, so it is taken out after each test. The file tests need no driver and look at the
// parsed card or at the error text.
class VirtualCards : public ::testing::Test
{
protected:
    void TearDown() override { MixerDriver::install(nullptr); }
};

TEST_F(VirtualCards, OutsideChangesAreQueuedToEveryHandleOfTheDeviceNamingTheControl)
{
    auto *driver = installCards({smallCard("A"), smallCard("B")});
    // The first two handles stay on device 0 and the third moves to device 1, so a notice can be
    // checked both for reaching all handles of a device and for stopping there.
    TAudioMixer first, second, other;
    other.setMixerId(1);
    int firstCount = 0, secondCount = 0, otherCount = 0;
    uint32_t lastId = 0;
    first.OnControlChange = [&](TAudioMixer *sender, uint32_t, uint32_t id) {
        EXPECT_EQ(sender, &first);
        lastId = id;
        ++firstCount;
    };
    second.OnControlChange = [&](TAudioMixer *, uint32_t, uint32_t) { ++secondCount; };
    other.OnControlChange = [&](TAudioMixer *, uint32_t, uint32_t) { ++otherCount; };

    ASSERT_TRUE(first.WriteLineVolume(0, -1, 1000, 1000, -1));
    processEvents();
    // The sum also covers the second handle, which did not write: a change made by this program is
    // not announced to its other handles either.
    EXPECT_EQ(firstCount + secondCount, 0) << "what we write ourselves is no news";

    VirtualControl *vol = driver->findControl(0, 0, 0, MIXERCONTROL_CONTROLTYPE_VOLUME);
    // Changes a source's volume behind the mixers' backs. The notice is queued, so a handler
    // cannot run in the middle of the code that caused the change.
    driver->changeValues(0, *vol, {5, 6});
    EXPECT_EQ(firstCount, 0) << "never delivered inside the call";
    processEvents();
    EXPECT_EQ(firstCount, 1) << "a change by another program is announced";
    EXPECT_EQ(secondCount, 1);
    EXPECT_EQ(otherCount, 0) << "another device's handles hear nothing";
    // The notice carries the control's id and not its new values; a handler that wants those has
    // to read them.
    EXPECT_EQ(lastId, vol->info.dwControlID);

    driver->changeValues(0, *vol, {5, 6});
    processEvents();
    EXPECT_EQ(firstCount, 1) << "the values a control holds already are no change";
}

TEST_F(VirtualCards, FaderValuesAreKeptWithinTheirBounds)
{
    auto *driver = installCards({smallCard("A")});
    TAudioMixer mixer;
    // Each channel is limited by itself and the write is not refused: 70000 becomes 65535 on the
    // left and -5 becomes 0 on the right.
    mixer.WriteLineVolume(0, -1, 70000, -5, -1);
    EXPECT_EQ(driver->findControl(0, 0, -1, MIXERCONTROL_CONTROLTYPE_VOLUME)->values,
              (std::vector<int32_t>{65535, 0}));
}

TEST_F(VirtualCards, TheTestSignalMovesWithTimeAndFollowsVolumeAndMute)
{
    // The two volume values set the left channel to full and the right to half, so one read tests
    // both scales. The mute is uniform: a single value serves both channels.
    auto *driver = installCards({R"({"name":"Meter","destinations":[{"name":"Out","type":"speakers","channels":2,
        "controls":[{"type":"volume","name":"v","values":[65535,32767]},
                    {"type":"mute","name":"m","uniform":true,"values":0},
                    {"type":"peakmeter","name":"p"}]}]})"});
    int64_t now = 1000;
    // The clock returns the local variable by reference, so assigning to now moves the time and no
    // real waiting is needed.
    driver->setClock([&] { return now; });
    TAudioMixer mixer;
    int32_t l = 0, r = 0;
    ASSERT_TRUE(mixer.ReadLinePeak(0, -1, l, r));
    // The expected peaks come from the same function at the same millisecond, with the channel
    // counted from 0 and that channel's volume as the scale.
    EXPECT_EQ(l, VirtualMixerDriver::testSignal(1000, 0, 65535));
    EXPECT_EQ(r, VirtualMixerDriver::testSignal(1000, 1, 32767));
    // Peaks are signed, so the size is compared: 32767 / 2 + 1 is 16384.
    EXPECT_LE(std::abs(r), 32767 / 2 + 1) << "half volume, at most half scale";
    int32_t l2 = 0, r2 = 0;
    now = 1400;
    mixer.ReadLinePeak(0, -1, l2, r2);
    EXPECT_NE(std::abs(l), std::abs(l2)) << "the signal moves";
    now = 7000;
    mixer.ReadLinePeak(0, -1, l, r);
    EXPECT_EQ(std::abs(l), 32767) << "the burst reaches the top of the scale";
    // A slow reader still sees the burst it slept through: a read gives the
    // highest peak since the one before.
    now = 13990;
    // Ten milliseconds before the next burst. The read covers the time since 7000 and stays below
    // the top, so the burst already reported is not reported again.
    mixer.ReadLinePeak(0, -1, l, r);
    EXPECT_LT(std::abs(l), 32767);
    now = 14080;
    mixer.ReadLinePeak(0, -1, l, r);
    EXPECT_EQ(std::abs(l), 32767) << "the burst at 14000 ms, between two reads";
    now = 14120;
    // The span from 14080 to 14120 holds no burst, so the peak drops again.
    mixer.ReadLinePeak(0, -1, l, r);
    EXPECT_LT(std::abs(l), 32767) << "and only once";

    mixer.WriteLineVolume(0, -1, -1, -1, 1);
    mixer.ReadLinePeak(0, -1, l, r);
    EXPECT_EQ(l, 0) << "a muted line is silent";

    // Values set by hand replace the test signal and come through although the line is still
    // muted. -32768 has no positive partner in 16 bits and has to arrive unchanged.
    driver->setMeter(*driver->findControl(0, 0, -1, MIXERCONTROL_CONTROLTYPE_PEAKMETER), {-32768, 18000});
    mixer.ReadLinePeak(0, -1, l, r);
    EXPECT_EQ(l, -32768);
    EXPECT_EQ(r, 18000);
}

TEST_F(VirtualCards, EveryExampleCardLoads)
{
    const QDir dir(sourceDir() + QStringLiteral("/cards"));
    const QStringList files = dir.entryList({QStringLiteral("*.json")});
    // Without a minimum, a wrong folder would give an empty list and the loop would pass without
    // loading anything.
    ASSERT_GE(files.size(), 6);
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_NO_THROW(loadVirtualCard(dir.filePath(file)));
    }
    const VirtualCard large = loadVirtualCard(dir.filePath(QStringLiteral("large-card.json")));
    // Stops the test here if the count is wrong, because the next two lines index both
    // destinations.
    ASSERT_EQ(large.destinations.size(), 2u);
    EXPECT_EQ(large.destinations[0].sources.size(), 14u);
    EXPECT_EQ(large.destinations[1].sources.size(), 12u);
}

TEST_F(VirtualCards, BrokenCardFilesGiveOneClearMessage)
{
    // Pairs a faulty card with a part of the message it must give; the part may stand anywhere in
    // the text.
    struct Case
    {
        const char *json;
        const char *message;
    };
    const Case cases[] = {
        {R"({"name":"x",)", "test.json: not valid JSON at line 1"},
        {R"([1,2])", "test.json: must be an object"},
        {R"({"destinations":[]})", "\"name\" is missing"},
        {R"({"name":"This product name is far too long to fit"})", "\"name\" is longer than 31 bytes"},
        {R"({"name":"x","colour":1})", "unknown member \"colour\""},
        {R"({"name":"x","destinations":{}})", "\"destinations\" must be a list"},
        {R"({"name":"x","destinations":[{"name":"d","type":"radio"}]})", "destination 0: \"type\" is \"radio\""},
        {R"({"name":"x","destinations":[{"name":"d","type":"speakers","channels":0}]})",
         "destination 0: \"channels\" must be a whole number from 1 to 8"},
        {R"({"name":"x","destinations":[{"name":"d","type":"speakers","channels":"2"}]})",
         "\"channels\" must be a number"},
        {R"({"name":"x","destinations":[{"name":"d","type":"speakers","sources":[{"name":"s","controls":[
            {"type":"volume","name":"v","values":[1,2,3]}]}]}]})",
         "destination 0, source 0, control 0: \"values\" must hold 2 numbers"},
        {R"({"name":"x","destinations":[{"name":"d","type":"speakers","controls":[
            {"type":"mux","name":"m","items":16,"values":0}]}]})",
         "16 items on 2 channels need 32 values, at most 31 fit"},
        {R"({"name":"x","destinations":[{"name":"d","type":"speakers","controls":[
            {"type":"volume","name":"v","values":70000}]}]})", "value 70000 is outside 0 .. 65535"},
        {R"({"name":"x","destinations":[{"name":"d","type":"speakers","controls":[
            {"type":"peakmeter","name":"p","items":2}]}]})", "a meter has no \"items\""},
        {R"({"name":"x","destinations":[{"name":"d","type":"speakers","controls":[
            {"type":"volume","name":"v","uniform":"yes"}]}]})", "\"uniform\" must be true or false"},
        // Numbers are whole 32-bit values: no wrapping into negatives.
        {R"({"name":"x","destinations":[{"name":"d","type":"speakers","controls":[
            {"type":"custom","name":"c","max":2147483647,"values":[4294967295,0]}]}]})",
         "destination 0, control 0: value 1 must be a whole number from -2147483648 to 2147483647"},
        {R"({"name":"x","destinations":[{"name":"d","type":"speakers","controls":[
            {"type":"custom","name":"c","min":-2147483648,"values":-2147483649}]}]})",
         "\"values\" must be a whole number from -2147483648 to 2147483647"},
        {R"({"name":"x","destinations":[{"name":"d","type":"wavein","controls":[
            {"type":"mux","name":"m","uniform":true,"items":3,"values":[0,0,0]}]}]})",
         "destination 0, control 0: a MUX has exactly one item on; this one has 0 on"},
        {R"({"name":"x","destinations":[{"name":"d","type":"wavein","controls":[
            {"type":"mux","name":"m","items":2,"values":[1,0,1,1]}]}]})",
         "a MUX has exactly one item on; channel 2 has 2 on"},
        {R"({"name":"x","destinations":[{"name":"d","type":"speakers","controls":[
            {"type":"peakmeter","name":"p","values":[40000,0]}]}]})", "value 40000 is outside -32768 .. 32767"},
        {R"({"name":"x","destinations":[{"name":"d","type":"speakers","controls":[
            {"type":"booleanmeter","name":"p","min":0,"max":1,"values":[0,-1]}]}]})", "value -1 is outside 0 .. 1"},
        {"{\"name\":\"x\",\n \"destinations\":[{\"name\":\"d\",\"type\":\"speakers\",\n"
         " \"channels\":2,\"chan\\u006eels\":1}]}",
         "test.json: line 3: the member \"channels\" appears twice in one object"},
        {R"({"name":"x","name":"y"})", "line 1: the member \"name\" appears twice"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        try {
            cardFromJson(c.json);
            // Reached only when the card loaded without an exception, which is the failure here.
            ADD_FAILURE() << "accepted";
        } catch (const CardFileError &e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix.
            EXPECT_EQ(std::string(e.what()).rfind("test.json: ", 0), 0u) << "names the file first";
        }
    }
}

TEST_F(VirtualCards, SameNamesInOtherObjectsAndAMuxWithoutValues)
{
    // "name", "type" and "controls" recur at several levels, and "a" is both an item and a source;
    // only a repeat within one object is an error.
    const VirtualCard card = cardFromJson(R"({"name":"x","destinations":[
        {"name":"d","type":"wavein","controls":[{"type":"mux","name":"m","items":["a","b"]}],
         "sources":[{"name":"a","controls":[{"name":"v","type":"volume"}]},{"name":"b"}]}]})");
    // Two items on two channels make four values, with the first item on for each channel: 1,0 and
    // again 1,0.
    EXPECT_EQ(card.destinations[0].line.controls[0].values, (std::vector<int32_t>{1, 0, 1, 0}))
        << "a MUX given no values starts on its first item";
}

TEST_F(VirtualCards, UnreadableFilesAreReported)
{
    QTemporaryDir dir;
    EXPECT_THROW(loadVirtualCard(dir.filePath(QStringLiteral("missing.json"))), CardFileError);
    // The path exists but is a folder, so a check for existence alone would not be enough.
    EXPECT_THROW(loadVirtualCard(dir.path()), CardFileError) << "a folder";
    QFile binary(dir.filePath(QStringLiteral("binary.json")));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    // The length is given because the data begins with a zero byte; without it the text would end
    // there and the file would be empty.
    binary.write(QByteArray("\x00\xff\xfe{", 4));
    binary.close();
    EXPECT_THROW(loadVirtualCard(binary.fileName()), CardFileError);

    // A named pipe is refused at once instead of waiting for a writer.
    const QString fifo = dir.filePath(QStringLiteral("pipe.json"));
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // does here, so a loader that just opened the path would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    try {
        loadVirtualCard(fifo);
        ADD_FAILURE() << "a named pipe was read";
    } catch (const CardFileError &e) {
        // The message must give the kind of file as the reason, so a general read error would not
        // pass.
        EXPECT_NE(std::string(e.what()).find("pipe.json: cannot read the card file: it is a named pipe, not a regular file"),
                  std::string::npos) << e.what();
    }
}

} // namespace
