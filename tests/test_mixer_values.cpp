// Reading and writing volume, mute, selection and meter values.

#include "helpers.h"
#include "mixer/audiomixer.h"

#include <algorithm>

namespace {

// Tests how TAudioMixer reads and writes line values, using virtual cards instead of a sound
// device. The JSON card supplies a line for each situation: stereo, uniform, disabled, mono, four
// channels, MUX and MIXER. SetUp installs a new driver and then builds the mixer, so a test starts
// from these numbers whatever ran before it. A test calls the mixer with a destination and a
// connection, where -1 is the destination's own line, and then looks at the values stored in the
// driver. Changing a number here changes the expectations further down.
const char *valuesCard = R"({"name":"Values","destinations":[
  {"name":"Speakers","type":"speakers","channels":2,"controls":[
     {"type":"volume","name":"Master","values":[40000,30000]},
     {"type":"mute","name":"Master Mute","uniform":true,"values":0},
     {"type":"peakmeter","name":"Peak","values":[1000,-2000]}],
   "sources":[
     {"name":"Uniform","channels":2,"controls":[
        {"type":"volume","name":"v","uniform":true,"values":20000},
        {"type":"mute","name":"m","uniform":true,"values":2}]},
     {"name":"Disabled","channels":2,"controls":[
        {"type":"volume","name":"v","disabled":true,"values":[5000,5000]}]},
     {"name":"Mono","channels":1,"controls":[
        {"type":"volume","name":"v","values":[1000]},
        {"type":"peakmeter","name":"p","values":[-7000]}]},
     {"name":"Quad","channels":4,"controls":[
        {"type":"volume","name":"v","values":[1,2,3,4]}]}]},
  {"name":"Rec Mux","type":"wavein","channels":2,"controls":[
     {"type":"mux","name":"Select","uniform":true,"items":4,"values":[1,0,0,0]},
     {"type":"volume","name":"Rec","values":[100,100]}],
   "sources":[{"name":"A","channels":1},{"name":"B","channels":1},{"name":"C","channels":1},{"name":"D","channels":1}]},
  {"name":"Rec Mixer","type":"wavein","channels":2,"controls":[
     {"type":"mixer","name":"Select","uniform":true,"items":4,"values":[1,0,2,0]}],
   "sources":[{"name":"A","channels":1},{"name":"B","channels":1},{"name":"C","channels":1},{"name":"D","channels":1}]}]})";

class MixerValues : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The driver goes in before the mixer is built, so the mixer finds this card when it
        // starts.
        driver = installCards({valuesCard});
        mixer = std::make_unique<TAudioMixer>();
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the mixer goes first, so it does not outlive the driver it was
        // working on.
        mixer.reset();
        MixerDriver::install(nullptr);
    }
    std::vector<int32_t> values(int dest, int source, uint32_t type)
    {
        // Reads the card's store directly, past the mixer, so a fault in the mixer's reading
        // cannot hide one in its writing. The result of findControl is used unchecked: ask just
        // for control types the card has on that line.
        return driver->findControl(0, dest, source, type)->values;
    }
    // What one ReadLineVolume call returned. The field order matters, because the case table fills
    // this struct by position.
    struct Volume
    {
        bool ok;
        int32_t l, r, mute;
        bool stereo, volDisabled, muteDisabled;
    };
    Volume read(int dest, int conn)
    {
        // Starts with zeros, so a -1 in the result was put there by ReadLineVolume and is not a
        // leftover.
        Volume v{};
        v.ok = mixer->ReadLineVolume(dest, conn, v.l, v.r, v.mute, v.stereo, v.volDisabled, v.muteDisabled);
        return v;
    }

    VirtualMixerDriver *driver = nullptr;
    std::unique_ptr<TAudioMixer> mixer;
};

TEST_F(MixerValues, ReadLineVolumeCases)
{
    struct Case
    {
        const char *what;
        int dest, conn;
        Volume expected;
    };
    // For the MUX, the values [1,0,0,0] give mute 1 for connection 0 and mute 0 for connection 1.
    // Those sources have no volume of their own, hence -1 with volDisabled set. The disabled
    // volume holds 5000 on both channels, yet it reads -1 as well.
    const Case cases[] = {
        {"stereo volume with mute", 0, -1, {true, 40000, 30000, 0, true, false, false}},
        {"uniform volume: R stays -1; mute 2 counts as muted", 0, 0, {true, 20000, -1, 1, false, false, false}},
        {"disabled volume, no mute", 0, 1, {true, -1, -1, -1, false, true, true}},
        {"mono volume", 0, 2, {true, 1000, -1, -1, false, false, true}},
        {"destination without a mute of its own", 1, -1, {true, 100, 100, -1, true, false, true}},
        {"source mute from the MUX item", 1, 0, {true, -1, -1, 1, false, true, false}},
        {"source mute from an unselected MUX item", 1, 1, {true, -1, -1, 0, false, true, false}},
        {"MIXER entry 2 is taken as it stands", 2, 2, {true, -1, -1, 2, false, true, false}},
    };
    for (const Case &c : cases) {
        const Volume v = read(c.dest, c.conn);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(v.ok, c.expected.ok);
        EXPECT_EQ(v.l, c.expected.l);
        EXPECT_EQ(v.r, c.expected.r);
        EXPECT_EQ(v.mute, c.expected.mute);
        EXPECT_EQ(v.stereo, c.expected.stereo);
        EXPECT_EQ(v.volDisabled, c.expected.volDisabled);
        EXPECT_EQ(v.muteDisabled, c.expected.muteDisabled);
    }
}

// These writes build on each other: each one changes the same card, so the expected values include
// what earlier steps left behind.
TEST_F(MixerValues, WriteLineVolumeWritesOnlyWhatIsGiven)
{
    // An argument of -1 means "leave this alone" for L and for the mute, but for R beside a given
    // L it means "same as L".
    EXPECT_TRUE(mixer->WriteLineVolume(0, -1, 1234, -1, -1));
    EXPECT_EQ(values(0, -1, MIXERCONTROL_CONTROLTYPE_VOLUME), (std::vector<int32_t>{1234, 1234}))
        << "R -1 sets both channels to L";
    EXPECT_EQ(values(0, -1, MIXERCONTROL_CONTROLTYPE_MUTE), std::vector<int32_t>{0});

    // With just the mute given, the 1234 from the step before must survive on both channels.
    EXPECT_TRUE(mixer->WriteLineVolume(0, -1, -1, -1, 1));
    EXPECT_EQ(values(0, -1, MIXERCONTROL_CONTROLTYPE_VOLUME), (std::vector<int32_t>{1234, 1234}));
    EXPECT_EQ(values(0, -1, MIXERCONTROL_CONTROLTYPE_MUTE), std::vector<int32_t>{1});

    EXPECT_TRUE(mixer->WriteLineVolume(0, -1, 100, 200, 0));
    EXPECT_EQ(values(0, -1, MIXERCONTROL_CONTROLTYPE_VOLUME), (std::vector<int32_t>{100, 200}));

    EXPECT_TRUE(mixer->WriteLineVolume(0, 0, 9000, 8000, -1));
    EXPECT_EQ(values(0, 0, MIXERCONTROL_CONTROLTYPE_VOLUME), std::vector<int32_t>{9000})
        << "a uniform volume takes one value, L";

    // This line starts as [1,2,3,4]. L and R replace the first two entries, and 3 and 4 must go
    // back to the card as they were.
    EXPECT_TRUE(mixer->WriteLineVolume(0, 3, 10, 20, -1));
    EXPECT_EQ(values(0, 3, MIXERCONTROL_CONTROLTYPE_VOLUME), (std::vector<int32_t>{10, 20, 3, 4}))
        << "channels past the second keep their values";

    // ReadLineVolume reports -1 for this same line, so reading and writing treat the disabled flag
    // differently.
    EXPECT_TRUE(mixer->WriteLineVolume(0, 1, 777, -1, -1));
    EXPECT_EQ(values(0, 1, MIXERCONTROL_CONTROLTYPE_VOLUME), (std::vector<int32_t>{777, 777}))
        << "the disabled flag does not stop a write";

    // Destination 0 has sources 0 to 3, so connection 9 matches none of them.
    EXPECT_FALSE(mixer->WriteLineVolume(0, 9, 1, 1, 1)) << "no such line";
}

TEST_F(MixerValues, SelectingThroughMuxAndMixer)
{
    // For a recording source the mute argument carries the selection: 1 switches its item on. The
    // MUX starts at [1,0,0,0], so item 0 must go off in the same write.
    EXPECT_TRUE(mixer->WriteLineVolume(1, 2, -1, -1, 1));
    EXPECT_EQ(values(1, -1, MIXERCONTROL_CONTROLTYPE_MUX), (std::vector<int32_t>{0, 0, 1, 0}))
        << "a MUX selects exactly this source";
    // The call returns true although the card kept its old values, so the result does not tell
    // whether a selection took effect.
    EXPECT_TRUE(mixer->WriteLineVolume(1, 2, -1, -1, 0));
    EXPECT_EQ(values(1, -1, MIXERCONTROL_CONTROLTYPE_MUX), (std::vector<int32_t>{0, 0, 1, 0}))
        << "a MUX write with no item on is asked for, and the card refuses it";

    // Starts at [1,0,2,0]. Entry 1 becomes 1, and the 2 in entry 2 goes back unchanged instead of
    // being turned into a 1.
    EXPECT_TRUE(mixer->WriteLineVolume(2, 1, -1, -1, 1));
    EXPECT_EQ(values(2, -1, MIXERCONTROL_CONTROLTYPE_MIXER), (std::vector<int32_t>{1, 1, 2, 0}))
        << "a MIXER changes only this source's item";

    // When the current values cannot be read, a MUX is still written but a
    // MIXER is not.
    driver->findControl(0, 1, -1, MIXERCONTROL_CONTROLTYPE_MUX)->failRead = true;
    driver->findControl(0, 2, -1, MIXERCONTROL_CONTROLTYPE_MIXER)->failRead = true;
    // A MUX has one item on, so its new values can be built without knowing the old ones: item 3
    // on, the rest off.
    EXPECT_TRUE(mixer->WriteLineVolume(1, 3, -1, -1, 1));
    EXPECT_EQ(values(1, -1, MIXERCONTROL_CONTROLTYPE_MUX), (std::vector<int32_t>{0, 0, 0, 1}));
    // A MIXER's other items are independent, and writing without having read them would overwrite
    // them with guesses. The values therefore stay, although the call returns true.
    EXPECT_TRUE(mixer->WriteLineVolume(2, 3, -1, -1, 1));
    EXPECT_EQ(values(2, -1, MIXERCONTROL_CONTROLTYPE_MIXER), (std::vector<int32_t>{1, 1, 2, 0}));
}

TEST_F(MixerValues, ReadLineMuteCountsOnlyOneAsMutedButAnySelection)
{
    bool muted = true;
    // The same stored 2 comes out as muted from ReadLineVolume, so the two calls are not
    // interchangeable.
    EXPECT_TRUE(mixer->ReadLineMute(0, 0, muted));
    EXPECT_FALSE(muted) << "a mute value of 2 is not muted";
    EXPECT_TRUE(mixer->ReadLineMute(2, 2, muted));
    EXPECT_TRUE(muted) << "a selection entry of 2 is selected";
    EXPECT_TRUE(mixer->ReadLineMute(1, 1, muted));
    EXPECT_FALSE(muted);
    EXPECT_FALSE(mixer->ReadLineMute(0, 1, muted)) << "no mute and no selection for a playback source";
    EXPECT_FALSE(mixer->ReadLineMute(1, -1, muted)) << "a destination has no selection item";

    // The two failures differ: an unreadable mute makes the call return false, while an unreadable
    // selection returns true with muted set to false.
    driver->findControl(0, 0, -1, MIXERCONTROL_CONTROLTYPE_MUTE)->failRead = true;
    EXPECT_FALSE(mixer->ReadLineMute(0, -1, muted)) << "a failed read of the mute";
    driver->findControl(0, 1, -1, MIXERCONTROL_CONTROLTYPE_MUX)->failRead = true;
    // Set to true beforehand, so the false below shows that the call wrote the result.
    muted = true;
    EXPECT_TRUE(mixer->ReadLineMute(1, 0, muted)) << "a failed selection read still succeeds";
    EXPECT_FALSE(muted);
}

TEST_F(MixerValues, ReadLinePeak)
{
    // Non-zero at the start, so the zeros expected later must come from the call.
    int32_t l = 1, r = 1;
    // The sign is kept: -2000 arrives as -2000, not as its absolute size.
    EXPECT_TRUE(mixer->ReadLinePeak(0, -1, l, r));
    EXPECT_EQ(l, 1000);
    EXPECT_EQ(r, -2000);
    EXPECT_TRUE(mixer->ReadLinePeak(0, 2, l, r));
    EXPECT_EQ(l, -7000);
    EXPECT_EQ(r, -7000) << "a mono meter gives R = L";
    // This source has no meter. The call fails and clears both values, so a caller does not go on
    // showing an old peak.
    EXPECT_FALSE(mixer->ReadLinePeak(0, 0, l, r));
    EXPECT_EQ(l, 0);
    EXPECT_EQ(r, 0);
    driver->findControl(0, 0, -1, MIXERCONTROL_CONTROLTYPE_PEAKMETER)->failRead = true;
    l = r = 5;
    EXPECT_FALSE(mixer->ReadLinePeak(0, -1, l, r));
    EXPECT_EQ(l, 0);
}

TEST_F(MixerValues, AFailedReadSkipsToTheNextControl)
{
    VirtualLine *line = driver->card(0).line(0, -1);
    // Entry 0 is the volume and entry 1 the mute, in the order of the JSON. The failure comes
    // first, so the mute is reached just when the reading goes on after it.
    line->controls[0].failRead = true;
    const Volume v = read(0, -1);
    EXPECT_TRUE(v.ok);
    EXPECT_EQ(v.l, -1);
    EXPECT_TRUE(v.volDisabled);
    EXPECT_EQ(v.mute, 0) << "the mute is still read";
}

TEST_F(MixerValues, RequestsLargerThanTheBuffersAreRefused)
{
    // A selection with 16 items on two separate channels needs 32 entries,
    // one more than the value buffer holds.
    VirtualControl *mixerControl = driver->findControl(0, 2, -1, MIXERCONTROL_CONTROLTYPE_MIXER);
    // A uniform control has one set of entries for all channels. Without the flag each channel
    // needs its own set: 2 x 16 = 32.
    mixerControl->info.fdwControl &= ~MIXERCONTROL_CONTROLF_UNIFORM;
    mixerControl->storedChannels = 2;
    mixerControl->items = 16;
    mixerControl->info.cMultipleItems = 16;
    mixerControl->values.assign(32, 1);
    // The control was altered after the mixer was built, so the card is chosen again before the
    // mixer is asked about it.
    mixer->setMixerId(0);
    const std::vector<int32_t> before = mixerControl->values;
    bool muted = false;
    // The stored entries are all 1, so a read that went through would give true.
    EXPECT_TRUE(mixer->ReadLineMute(2, 1, muted));
    EXPECT_FALSE(muted) << "the oversized read is refused";
    mixer->WriteLineVolume(2, 1, -1, -1, 0);
    EXPECT_EQ(mixerControl->values, before) << "nothing is written";

    int32_t values[TAudioMixer::ValueEntries];
    EXPECT_FALSE(mixer->readControl(mixerControl->info.dwControlID, 2, 16, values, TAudioMixer::ValueEntries));
}

// Passes every request on, keeping the largest entry count that reached it.
class LargestRequestDriver : public VirtualMixerDriver
{
public:
    using VirtualMixerDriver::VirtualMixerDriver;
    static uint64_t entries(const MIXERCONTROLDETAILS &d)
    {
        // A plain control has cMultipleItems 0 and still needs one entry per channel, hence the
        // minimum of 1. The product is 64 bits wide, because 2 x 0x80000001 would come out as 2 in
        // 32 bits and hide the oversized request.
        return uint64_t{d.cChannels} * std::max(d.cMultipleItems, 1u);
    }
    MMRESULT getControlDetails(HMIXER handle, MIXERCONTROLDETAILS *details, uint32_t flags) override
    {
        // Noted before the request is passed on, so one that the virtual driver turns down counts
        // too.
        largest = std::max(largest, entries(*details));
        return VirtualMixerDriver::getControlDetails(handle, details, flags);
    }
    MMRESULT setControlDetails(HMIXER handle, const MIXERCONTROLDETAILS *details, uint32_t flags) override
    {
        largest = std::max(largest, entries(*details));
        return VirtualMixerDriver::setControlDetails(handle, details, flags);
    }
    uint64_t largest = 0;
};

TEST_F(MixerValues, SelectionsLargerThanTheBufferAreRefusedBeforeAnyEntryIsTouched)
{
    struct Case
    {
        const char *what;
        uint32_t channels, items; // as the device describes the selection
    };
    // The second case is for a size check done in 32 bits: 2 x 2147483649 = 4294967298, which
    // wraps to 2 and would seem to fit.
    const Case cases[] = {
        {"a MUX with 40 items", 1, 40},
        {"an item count whose product with the channels wraps to 2", 2, 0x80000001u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<VirtualCard> cards{cardFromJson(valuesCard)};
        VirtualControl &mux = cards[0].destinations[1].line.controls[0];
        cards[0].destinations[1].line.info.cChannels = c.channels;
        // The channel count enters the product just when the control is not uniform.
        if (c.channels > 1)
            mux.info.fdwControl &= ~MIXERCONTROL_CONTROLF_UNIFORM;
        mux.info.cMultipleItems = c.items;
        auto *counting = new LargestRequestDriver(std::move(cards));
        // The old mixer goes before its driver is replaced, and the new one is built after, so
        // that it reads the altered card.
        mixer.reset();
        MixerDriver::install(counting);
        mixer = std::make_unique<TAudioMixer>();
        const std::vector<int32_t> before = mux.values;

        mixer->WriteLineVolume(1, 1, -1, -1, 1);
        bool muted = true;
        EXPECT_TRUE(mixer->ReadLineMute(1, 1, muted));
        EXPECT_FALSE(muted);
        // ReadLineVolume reports a refused selection as "no mute" (-1), while ReadLineMute above
        // succeeds with false.
        EXPECT_EQ(read(1, 1).mute, -1);
        EXPECT_LE(counting->largest, uint64_t{TAudioMixer::ValueEntries}) << "no oversized request reached the device";
        EXPECT_EQ(counting->card(0).destinations[1].line.controls[0].values, before);
    }
}

TEST_F(MixerValues, SelectionPositionsPastTheItemsAreRefused)
{
    // A destination whose MUX has fewer items than it has sources.
    VirtualControl *mux = driver->findControl(0, 1, -1, MIXERCONTROL_CONTROLTYPE_MUX);
    // Four sources now face two items, so connections 2 and 3 have no entry in the values.
    mux->items = 2;
    mux->info.cMultipleItems = 2;
    mux->values = {0, 1};
    mixer->setMixerId(0);
    const Volume v = read(1, 3);
    EXPECT_EQ(v.mute, -1) << "no item for connection 3";
    EXPECT_TRUE(v.muteDisabled);
    // Going ahead would switch the other items off without having one to switch on.
    mixer->WriteLineVolume(1, 3, -1, -1, 1);
    EXPECT_EQ(mux->values, (std::vector<int32_t>{0, 1})) << "a MUX is not cleared for an item it lacks";
    bool muted = true;
    EXPECT_TRUE(mixer->ReadLineMute(1, 3, muted));
    EXPECT_FALSE(muted);
}

} // namespace
