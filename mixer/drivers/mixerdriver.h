// The mixer driver interface: the small set of device operations the mixer
// layer needs.  One driver is installed at start (virtual cards or the
// system's sound cards); nothing above the mixer layer knows which.
#pragma once

#include "mixer/mixerapi.h"

#include <QEvent>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

// The peaks of a metered line's two sides over one short stretch of sound,
// on the meter scale (0 .. 32767; a mono line gives both sides alike).
struct PeakPair
{
    int32_t left = 0;
    int32_t right = 0;
};
// Peaks as they arrive, oldest first: each covers its own stretch of sound,
// so a loud moment shows in exactly one of them.
using PeaksArrived = std::function<void(const std::vector<PeakPair> &)>;

// A place sound goes to (an output) or comes from (an input) on a device
// that has several, such as a sound server's sinks and sources.
struct SoundEndpoint
{
    QString id;      // the device's own name for it, stable while it exists
    QString caption; // what the user reads
    bool isDefault = false;
};

// What a driver knows of a line beyond its fixed-size names.
struct LineDetails
{
    QString name;     // the whole name; empty when the line's name is whole
    QString endpoint; // id of the endpoint an application's stream uses
    bool movable = false; // whether moveLine can send it elsewhere
};

// A device notice (line or control change), delivered through the Qt event
// loop to the notice target given when the device was opened.  Drivers post
// it, never send it, so a handler never runs inside the call that caused it.
class MixerNoticeEvent : public QEvent
{
public:
    static QEvent::Type eventType();

    MixerNoticeEvent(uint32_t message, HMIXER handle, uint32_t id)
        : QEvent(eventType()), message(message), handle(handle), id(id)
    {
    }

    const uint32_t message; // MM_MIXM_LINE_CHANGE or MM_MIXM_CONTROL_CHANGE
    const HMIXER handle;    // the handle the notice was posted for
    const uint32_t id;      // the line or control identifier
};

class MixerDriver
{
public:
    virtual ~MixerDriver() = default;

    // Number of mixer devices.
    virtual uint32_t getNumDevs() = 0;
    // Opens device `device`; notices for it are posted to `noticeTarget`.
    virtual MMRESULT open(HMIXER *handle, uint32_t device, QObject *noticeTarget) = 0;
    virtual MMRESULT close(HMIXER handle) = 0;
    // Capabilities of device `device` (by index, not by handle).
    virtual MMRESULT getDevCaps(uint32_t device, MIXERCAPS *caps) = 0;
    // A destination line (MIXER_GETLINEINFOF_DESTINATION, by dwDestination)
    // or a source line (MIXER_GETLINEINFOF_SOURCE, by dwDestination and
    // dwSource).
    virtual MMRESULT getLineInfo(HMIXER handle, MIXERLINE *line, uint32_t flags) = 0;
    // All controls of a line (MIXER_GETLINECONTROLSF_ALL) or the first one of
    // a type (MIXER_GETLINECONTROLSF_ONEBYTYPE).
    virtual MMRESULT getLineControls(HMIXER handle, MIXERLINECONTROLS *request, uint32_t flags) = 0;
    virtual MMRESULT getControlDetails(HMIXER handle, MIXERCONTROLDETAILS *details, uint32_t flags) = 0;
    virtual MMRESULT setControlDetails(HMIXER handle, const MIXERCONTROLDETAILS *details, uint32_t flags) = 0;

    // The line whose peak meter the caller reads from now on (dest -1: none);
    // the line watched before is let go.  A driver whose meters come from the
    // audio itself measures only this line, and answers true when it then
    // hands its peaks to `arrived` as they come, so that nobody needs to
    // poll; false means the caller polls as it likes.  While nobody sees the
    // meters (`shown` false) the peaks may come in larger batches, fewer
    // times a second: each peak still covers its own short stretch.
    virtual bool watchPeaks(uint32_t device, int dest, int conn, bool shown, PeaksArrived arrived)
    {
        (void)device, (void)dest, (void)conn, (void)shown, (void)arrived;
        return false;
    }

    // The outputs (`output` true) or inputs of device `device`; none for a
    // device that has only one of each.
    virtual std::vector<SoundEndpoint> endpoints(uint32_t device, bool output)
    {
        (void)device, (void)output;
        return {};
    }
    // Makes an endpoint the default one; the streams on the old default move
    // with it.  True when the request went out: the device's line and
    // endpoint notices follow once it is done.
    virtual bool setDefaultEndpoint(uint32_t device, bool output, const QString &id)
    {
        (void)device, (void)output, (void)id;
        return false;
    }
    // The line whose identity (MIXERLINE::dwUser) is `line`: its whole name
    // and where it plays.
    virtual LineDetails lineDetails(uint32_t device, uint32_t line)
    {
        (void)device, (void)line;
        return {};
    }
    // Sends one application's stream (a line, by its dwUser) to another
    // endpoint; the line stays where it is among the lines.
    virtual bool moveLine(uint32_t device, uint32_t line, const QString &endpointId)
    {
        (void)device, (void)line, (void)endpointId;
        return false;
    }

    // Whether device `device` reaches what it shows.  A sound server that
    // went away keeps its device with the last values it had, but nothing
    // can be read from it or written to it until it comes back.
    virtual bool connected(uint32_t device)
    {
        (void)device;
        return true;
    }

    // The driver every mixer object uses.  Installing takes ownership;
    // without one, the system has no mixer devices.
    static MixerDriver *current();
    static void install(MixerDriver *driver);

    // While read-only, current() shows the installed driver's devices but
    // accepts and drops every value write.  Commands that only look at a
    // card run so, because reads that the windows write straight back
    // (quantised) would otherwise change what they look at.
    static void setReadOnly(bool readOnly);
    static bool readOnly();
};

// What happens to the devices as a whole, for whoever shows them: the set of
// devices changed (a sound server that answered late, a card plugged in), or
// a device lost or regained its connection.  Drivers announce it; the
// signals arrive later through the event loop, never inside the driver's
// own call.
class MixerDeviceEvents : public QObject
{
    Q_OBJECT
public:
    static MixerDeviceEvents *instance();
    static void announceDevices();
    static void announceConnection();
    static void announceEndpoints();

signals:
    void devicesChanged();
    void connectionChanged();
    // An endpoint came, went, was renamed or became the default, or an
    // application's stream moved to another one.
    void endpointsChanged();
};

// Makes the devices read-only for as long as it lives.
class ReadOnlyDevices
{
public:
    ReadOnlyDevices() : was(MixerDriver::readOnly()) { MixerDriver::setReadOnly(true); }
    ~ReadOnlyDevices() { MixerDriver::setReadOnly(was); }
    ReadOnlyDevices(const ReadOnlyDevices &) = delete;
    ReadOnlyDevices &operator=(const ReadOnlyDevices &) = delete;

private:
    bool was;
};

// A driver that has no devices: every request fails.
class NoMixerDriver : public MixerDriver
{
public:
    uint32_t getNumDevs() override { return 0; }
    MMRESULT open(HMIXER *, uint32_t, QObject *) override { return MMSYSERR_BADDEVICEID; }
    MMRESULT close(HMIXER) override { return MMSYSERR_INVALHANDLE; }
    MMRESULT getDevCaps(uint32_t, MIXERCAPS *) override { return MMSYSERR_BADDEVICEID; }
    MMRESULT getLineInfo(HMIXER, MIXERLINE *, uint32_t) override { return MMSYSERR_INVALHANDLE; }
    MMRESULT getLineControls(HMIXER, MIXERLINECONTROLS *, uint32_t) override { return MMSYSERR_INVALHANDLE; }
    MMRESULT getControlDetails(HMIXER, MIXERCONTROLDETAILS *, uint32_t) override { return MMSYSERR_INVALHANDLE; }
    MMRESULT setControlDetails(HMIXER, const MIXERCONTROLDETAILS *, uint32_t) override { return MMSYSERR_INVALHANDLE; }
};
