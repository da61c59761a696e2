// A card file through the reader, then every value of the device it makes:
// read, written back, written with extremes, and the value operations on
// every line and on positions past the last.

#include "fuzzhelpers.h"
#include "mixer/audiomixer.h"
#include "shell/listdevices.h"

#include <vector>

// Turns the input into a virtual card, installs a driver holding it, and drives a mixer over its
// lines and controls. Input that is no card ends the run before a driver is installed. The mixer
// lives in an inner block, so it is gone before the driver is taken out and the posted events are
// dropped.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::startApplication(argc, argv, false);
    return 0;
}

namespace {

void everyControl(TAudioMixer &mixer, const MIXERLINE &line, const TMixerControls &controls)
{
    for (int k = 0; k < controls.Count(); ++k) {
        const MIXERCONTROL &c = controls.Get(k);
        const bool meter = (c.dwControlType & MIXERCONTROL_CT_CLASS_MASK) == MIXERCONTROL_CT_CLASS_METER;
        // Meters take the line's own channel count; for other controls requestChannels decides.
        const uint32_t channels = meter ? line.cChannels : requestChannels(c, line.cChannels);
        const int capacity = meter ? TAudioMixer::MeterEntries : TAudioMixer::ValueEntries;
        int32_t values[TAudioMixer::ValueEntries] = {};
        // Written back only after a successful read, so the values are the card's own.
        if (mixer.readControl(c.dwControlID, channels, requestItems(c), values, capacity))
            mixer.writeControl(c.dwControlID, channels, requestItems(c), values, capacity);
        // Entries after these four are zero.
        const int32_t extreme[TAudioMixer::ValueEntries] = {INT32_MIN, INT32_MAX, -1, 65536};
        mixer.writeControl(c.dwControlID, channels, requestItems(c), extreme, capacity);
        // One channel, no items and room for one value: just INT32_MIN is on offer.
        mixer.writeControl(c.dwControlID, 1, 0, extreme, 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::optional<VirtualCard> card = fuzz::card(data, size);
    if (!card)
        return 0;
    MixerDriver::install(new VirtualMixerDriver({*card}));
    {
        TAudioMixer mixer;
        const TMixerDestinations &dests = mixer.Destinations();
        // Runs one past the last destination, where `sources` is 0 and Get(d) must not be called.
        for (int d = 0; d <= dests.Count(); ++d) {
            const int sources = d < dests.Count() ? dests.Get(d).Connections.Count() : 0;
            // With two sources c takes -1, 0, 1, 2 and 3, of which 0 and 1 are sources.
            for (int c = -1; c <= sources + 1; ++c) {
                int32_t l = -1, r = -1, mute = -1;
                bool stereo = false, volDisabled = false, muteDisabled = false, muted = false;
                mixer.ReadLineVolume(d, c, l, r, mute, stereo, volDisabled, muteDisabled);
                mixer.ReadLineMute(d, c, muted);
                mixer.ReadLinePeak(d, c, l, r);
                // Writes back what the reads above left in l, r and mute, which start at -1.
                mixer.WriteLineVolume(d, c, l, r, mute);
                mixer.WriteLineVolume(d, c, 65535, -1, 1);
                mixer.WriteLineVolume(d, c, 0, 0, 0);
                mixer.WriteLineVolume(d, c, -1, -1, 1);
            }
            if (d < dests.Count()) {
                const TMixerDestination &dest = dests.Get(d);
                everyControl(mixer, dest.LineInfo, dest.Controls);
                for (int c = 0; c < dest.Connections.Count(); ++c)
                    everyControl(mixer, dest.Connections.Get(c).LineInfo, dest.Connections.Get(c).Controls);
            }
        }
    }
    // Needs the card's driver still installed, but no longer the mixer.
    listDevices();
    MixerDriver::install(nullptr);
    fuzz::settle();
    return 0;
}
