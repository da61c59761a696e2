/*
 * Joins several drivers into one run of device numbers and passes each call to the part concerned.
 * Calls that name a device go through locate, which turns the number into the part's own. Calls
 * that name a handle go through owner, which reads the map that a successful open fills and close
 * empties. At the end, systemMixerDriver builds the chain from the sound server and the ALSA
 * cards, or gives the cards alone.
 */
#include "mixer/drivers/chaineddriver.h"

#include "mixer/drivers/alsadriver.h"
#include "mixer/drivers/pulsedriver.h"

ChainedMixerDriver::ChainedMixerDriver(std::vector<std::unique_ptr<MixerDriver>> list) : parts(std::move(list)) {}

// Counted afresh at each call, since a part may gain devices while running; the numbers of the
// parts after it then shift.
uint32_t ChainedMixerDriver::getNumDevs()
{
    uint32_t n = 0;
    for (auto &p : parts)
        n += p->getNumDevs();
    return n;
}

// Takes each part's count off the number until it fits. With parts of 1 and 2 devices, device 2
// becomes device 1 of the second part. Past the end the result is null and `local` is left
// untouched.
MixerDriver *ChainedMixerDriver::locate(uint32_t device, uint32_t *local)
{
    for (auto &p : parts) {
        const uint32_t n = p->getNumDevs();
        if (device < n) {
            *local = device;
            return p.get();
        }
        device -= n;
    }
    return nullptr;
}

MixerDriver *ChainedMixerDriver::owner(HMIXER handle)
{
    // find is used because operator[] would add an entry for an unknown handle.
    const auto it = owners.find(handle);
    return it == owners.end() ? nullptr : it->second;
}

MMRESULT ChainedMixerDriver::open(HMIXER *handle, uint32_t device, QObject *noticeTarget)
{
    uint32_t local = 0;
    MixerDriver *p = locate(device, &local);
    if (!p)
        return MMSYSERR_BADDEVICEID;
    const MMRESULT r = p->open(handle, local, noticeTarget);
    // The part's handle is given out unchanged and is the key here, so an equal handle from
    // another part would replace this entry. An open handle keeps its part even if device numbers
    // shift later.
    if (r == MMSYSERR_NOERROR)
        owners[*handle] = p;
    return r;
}

MMRESULT ChainedMixerDriver::close(HMIXER handle)
{
    MixerDriver *p = owner(handle);
    if (!p)
        return MMSYSERR_INVALHANDLE;
    // The entry goes whatever the part's close returns; any later call with this handle gets
    // MMSYSERR_INVALHANDLE.
    owners.erase(handle);
    return p->close(handle);
}

MMRESULT ChainedMixerDriver::getDevCaps(uint32_t device, MIXERCAPS *caps)
{
    uint32_t local = 0;
    MixerDriver *p = locate(device, &local);
    return p ? p->getDevCaps(local, caps) : MMSYSERR_BADDEVICEID;
}

MMRESULT ChainedMixerDriver::getLineInfo(HMIXER handle, MIXERLINE *line, uint32_t flags)
{
    MixerDriver *p = owner(handle);
    return p ? p->getLineInfo(handle, line, flags) : MMSYSERR_INVALHANDLE;
}

MMRESULT ChainedMixerDriver::getLineControls(HMIXER handle, MIXERLINECONTROLS *request, uint32_t flags)
{
    MixerDriver *p = owner(handle);
    return p ? p->getLineControls(handle, request, flags) : MMSYSERR_INVALHANDLE;
}

MMRESULT ChainedMixerDriver::getControlDetails(HMIXER handle, MIXERCONTROLDETAILS *details, uint32_t flags)
{
    MixerDriver *p = owner(handle);
    return p ? p->getControlDetails(handle, details, flags) : MMSYSERR_INVALHANDLE;
}

MMRESULT ChainedMixerDriver::setControlDetails(HMIXER handle, const MIXERCONTROLDETAILS *details, uint32_t flags)
{
    MixerDriver *p = owner(handle);
    return p ? p->setControlDetails(handle, details, flags) : MMSYSERR_INVALHANDLE;
}

bool ChainedMixerDriver::watchPeaks(uint32_t device, int dest, int conn, bool shown, PeaksArrived arrived)
{
    uint32_t local = 0;
    // A negative dest means that no line is watched: there is no holder, so every part is told to
    // stop and the answer is false.
    MixerDriver *holder = dest >= 0 ? locate(device, &local) : nullptr;
    bool pushed = false;
    // The others let go of whatever they watched.
    for (auto &p : parts)
        if (p.get() == holder)
            pushed = p->watchPeaks(local, dest, conn, shown, arrived);
        else
            p->watchPeaks(0, -1, -1, false, {});
    return pushed;
}

// A number beyond the last device counts as not connected.
bool ChainedMixerDriver::connected(uint32_t device)
{
    uint32_t local = 0;
    MixerDriver *p = locate(device, &local);
    return p && p->connected(local);
}

std::vector<SoundEndpoint> ChainedMixerDriver::endpoints(uint32_t device, bool output)
{
    uint32_t local = 0;
    MixerDriver *p = locate(device, &local);
    return p ? p->endpoints(local, output) : std::vector<SoundEndpoint>();
}

bool ChainedMixerDriver::setDefaultEndpoint(uint32_t device, bool output, const QString &id)
{
    uint32_t local = 0;
    MixerDriver *p = locate(device, &local);
    return p && p->setDefaultEndpoint(local, output, id);
}

LineDetails ChainedMixerDriver::lineDetails(uint32_t device, uint32_t line)
{
    uint32_t local = 0;
    MixerDriver *p = locate(device, &local);
    return p ? p->lineDetails(local, line) : LineDetails();
}

// Only the device number is translated; the line and the endpoint id reach the part as they came.
bool ChainedMixerDriver::moveLine(uint32_t device, uint32_t line, const QString &endpointId)
{
    uint32_t local = 0;
    MixerDriver *p = locate(device, &local);
    return p && p->moveLine(local, line, endpointId);
}

MixerDriver *systemMixerDriver()
{
    // The result is a plain pointer that the caller owns, as MixerDriver::install expects.
    std::unique_ptr<PulseMixerDriver> server(PulseMixerDriver::connect());
    if (!server)
        return AlsaMixerDriver::system();
    // ALSA's default mixer goes through the server when there is one.
    std::unique_ptr<AlsaMixerDriver> cards(AlsaMixerDriver::system(server->getNumDevs() == 0));
    // Handles of the cards are kept apart from the server's.
    cards->setHandleBase(0x10000000);
    std::vector<std::unique_ptr<MixerDriver>> parts;
    // The order fixes the numbering: the server's devices come first. `server` is empty after
    // this, so its device count had to be read above.
    parts.push_back(std::move(server));
    parts.push_back(std::move(cards));
    return new ChainedMixerDriver(std::move(parts));
}
