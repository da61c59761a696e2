/*
 * Keeps the one installed driver and the switch that makes it read-only, and announces device
 * changes. The driver and its optional read-only view live in a single shared state, and current()
 * hands out the view whenever there is one. The view points into the driver, so installing or
 * switching has to keep the two in step. Announcements are queued to a single object and become
 * signals in the event loop.
 */
#include "mixer/drivers/mixerdriver.h"

#include <memory>

QEvent::Type MixerNoticeEvent::eventType()
{
    // Registered once and kept: every call to registerEventType gives a new number, and handlers
    // compare against this one.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

namespace {

// Another driver's devices with every value write dropped.
class ReadOnlyMixerDriver : public MixerDriver
{
public:
    explicit ReadOnlyMixerDriver(MixerDriver *device) : inner(device) {}

    uint32_t getNumDevs() override { return inner->getNumDevs(); }
    MMRESULT open(HMIXER *handle, uint32_t device, QObject *noticeTarget) override
    {
        return inner->open(handle, device, noticeTarget);
    }
    MMRESULT close(HMIXER handle) override { return inner->close(handle); }
    MMRESULT getDevCaps(uint32_t device, MIXERCAPS *caps) override { return inner->getDevCaps(device, caps); }
    MMRESULT getLineInfo(HMIXER handle, MIXERLINE *line, uint32_t flags) override
    {
        return inner->getLineInfo(handle, line, flags);
    }
    MMRESULT getLineControls(HMIXER handle, MIXERLINECONTROLS *request, uint32_t flags) override
    {
        return inner->getLineControls(handle, request, flags);
    }
    // Reads reach the real device, so after a dropped write they still give the old value.
    MMRESULT getControlDetails(HMIXER handle, MIXERCONTROLDETAILS *details, uint32_t flags) override
    {
        return inner->getControlDetails(handle, details, flags);
    }
    bool connected(uint32_t device) override { return inner->connected(device); }
    std::vector<SoundEndpoint> endpoints(uint32_t device, bool output) override
    {
        return inner->endpoints(device, output);
    }
    LineDetails lineDetails(uint32_t device, uint32_t line) override { return inner->lineDetails(device, line); }
    // Accepted, so that the windows go on exactly as after a real write.
    MMRESULT setControlDetails(HMIXER, const MIXERCONTROLDETAILS *, uint32_t) override { return MMSYSERR_NOERROR; }

private:
    // Borrowed, not owned: the view must be gone before the driver is deleted.
    MixerDriver *inner;
};

// Members are destroyed in reverse order, so the view goes before the driver it points to.
struct Installed
{
    std::unique_ptr<MixerDriver> driver;
    std::unique_ptr<ReadOnlyMixerDriver> readOnlyView;
};

Installed &installed()
{
    static Installed state;
    return state;
}

} // namespace

// Never null: an empty state gets a NoMixerDriver first. The pointer holds only until the next
// install or change of read-only mode, so it should not be stored across them.
MixerDriver *MixerDriver::current()
{
    Installed &state = installed();
    if (!state.driver)
        state.driver = std::make_unique<NoMixerDriver>();
    if (state.readOnlyView)
        return state.readOnlyView.get();
    return state.driver.get();
}

void MixerDriver::install(MixerDriver *driver)
{
    Installed &state = installed();
    // The mode is noted before the view is dropped, then restored around the new driver, so an
    // install does not end read-only mode.
    const bool readOnly = state.readOnlyView != nullptr;
    state.readOnlyView.reset();
    state.driver.reset(driver);
    setReadOnly(readOnly);
}

void MixerDriver::setReadOnly(bool readOnly)
{
    Installed &state = installed();
    if (!readOnly)
        state.readOnlyView.reset();
    else if (!state.readOnlyView) {
        // The view needs a driver to point to, even if none was installed yet. A repeated request
        // keeps the existing view, so pointers to it stay good.
        if (!state.driver)
            state.driver = std::make_unique<NoMixerDriver>();
        state.readOnlyView = std::make_unique<ReadOnlyMixerDriver>(state.driver.get());
    }
}

bool MixerDriver::readOnly()
{
    return installed().readOnlyView != nullptr;
}

MixerDeviceEvents *MixerDeviceEvents::instance()
{
    // A QObject belongs to the thread that creates it, so the signals are emitted in the thread
    // that first called instance().
    static MixerDeviceEvents events;
    return &events;
}

// Queued even when called from the same thread, so listeners run after the driver's call has
// returned. Each announcement yields its own signal; they are not merged.
void MixerDeviceEvents::announceDevices()
{
    QMetaObject::invokeMethod(instance(), &MixerDeviceEvents::devicesChanged, Qt::QueuedConnection);
}

void MixerDeviceEvents::announceConnection()
{
    QMetaObject::invokeMethod(instance(), &MixerDeviceEvents::connectionChanged, Qt::QueuedConnection);
}

void MixerDeviceEvents::announceEndpoints()
{
    QMetaObject::invokeMethod(instance(), &MixerDeviceEvents::endpointsChanged, Qt::QueuedConnection);
}
