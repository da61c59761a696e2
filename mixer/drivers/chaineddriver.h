// Several drivers shown as one: the devices of the first, then those of the
// next.  The system driver puts the sound server first and the hardware
// cards after it.
#pragma once

#include "mixer/drivers/mixerdriver.h"

#include <map>
#include <memory>
#include <vector>

class ChainedMixerDriver : public MixerDriver
{
public:
    // Each driver's handles must differ from the others'.
    explicit ChainedMixerDriver(std::vector<std::unique_ptr<MixerDriver>> parts);

    uint32_t getNumDevs() override;
    MMRESULT open(HMIXER *handle, uint32_t device, QObject *noticeTarget) override;
    MMRESULT close(HMIXER handle) override;
    MMRESULT getDevCaps(uint32_t device, MIXERCAPS *caps) override;
    MMRESULT getLineInfo(HMIXER handle, MIXERLINE *line, uint32_t flags) override;
    MMRESULT getLineControls(HMIXER handle, MIXERLINECONTROLS *request, uint32_t flags) override;
    MMRESULT getControlDetails(HMIXER handle, MIXERCONTROLDETAILS *details, uint32_t flags) override;
    MMRESULT setControlDetails(HMIXER handle, const MIXERCONTROLDETAILS *details, uint32_t flags) override;
    bool watchPeaks(uint32_t device, int dest, int conn, bool shown, PeaksArrived arrived) override;
    bool connected(uint32_t device) override;
    std::vector<SoundEndpoint> endpoints(uint32_t device, bool output) override;
    bool setDefaultEndpoint(uint32_t device, bool output, const QString &id) override;
    LineDetails lineDetails(uint32_t device, uint32_t line) override;
    bool moveLine(uint32_t device, uint32_t line, const QString &endpointId) override;

    MixerDriver *part(std::size_t n) const { return parts.at(n).get(); }

private:
    // The part that holds `device`, and the device's number there.
    MixerDriver *locate(uint32_t device, uint32_t *local);
    MixerDriver *owner(HMIXER handle);
    std::vector<std::unique_ptr<MixerDriver>> parts;
    std::map<HMIXER, MixerDriver *> owners;
};

// The system's mixers: the sound server followed by the ALSA hardware cards.
// A server that does not answer at start is waited for in the background:
// it has no device until it answers, and ALSA's default mixer stands in
// meanwhile.
MixerDriver *systemMixerDriver();
