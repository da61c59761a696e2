// The sound server (PulseAudio, or PipeWire through its PulseAudio
// interface) as one mixer device.
//
// Its playback destination is the server's default output with one source
// line per application, whichever output it plays on; its recording destination is the
// default input, with a MUX over the input devices (monitors left out) and
// one source line per input device.  The line tree comes from the virtual
// driver's tables and is rebuilt when streams come and go or a default
// changes; the values are the server's, kept current by its subscription,
// so every request is answered from memory without a round trip.  libpulse
// runs on the GLib main context that Qt's event loop dispatches: no threads
// and no waiting.
#pragma once

#include "mixer/drivers/pulsemapping.h"
#include "mixer/drivers/virtualdriver.h"

#include <memory>

class PulseMixerDriver : public VirtualMixerDriver
{
public:
    // Connects to the sound server, waiting up to `timeoutMs` for its first
    // answer.  Without one the driver has no device and goes on trying; the
    // device appears when the server answers (MixerDeviceEvents).
    static PulseMixerDriver *connect(int timeoutMs = 3000);
    ~PulseMixerDriver() override;

    uint32_t getNumDevs() override;
    bool connected(uint32_t device) override;
    bool watchPeaks(uint32_t device, int dest, int conn, bool shown, PeaksArrived arrived) override;
    LineDetails lineDetails(uint32_t device, uint32_t line) override;
    std::vector<SoundEndpoint> endpoints(uint32_t device, bool output) override;
    // As pavucontrol does, the streams on the old default move along: the
    // server moves only those that never chose an output of their own.
    bool setDefaultEndpoint(uint32_t device, bool output, const QString &id) override;
    bool moveLine(uint32_t device, uint32_t line, const QString &endpointId) override;

    bool connected() const;
    // Whether a peak stream is open, and for which line (dwUser of the line).
    bool measuring(uint32_t *line = nullptr) const;
    // How many peaks the server sends at most in one go (0: not measuring).
    int peaksPerFragment() const;
    // How long to wait between attempts while the server is away (the
    // first attempt comes sooner, later ones up to four times later).
    void setRetryInterval(int ms);

protected:
    MMRESULT readValues(int device, VirtualLine &line, VirtualControl &control, MIXERCONTROLDETAILS *details) override;
    MMRESULT writeValues(int device, VirtualLine &line, VirtualControl &control,
                         const MIXERCONTROLDETAILS *details) override;

private:
    PulseMixerDriver();
    struct Impl;
    std::unique_ptr<Impl> d;
    friend struct Impl;
};
