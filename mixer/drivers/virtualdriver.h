// Virtual sound cards: mixer devices described in JSON files, with their
// values kept in memory.  They serve tests, demos and machines without
// sound hardware.  The file format is described in docs/virtual-cards.md.
#pragma once

#include "mixer/drivers/controltarget.h"
#include "mixer/drivers/mixerdriver.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <vector>

struct VirtualControl
{
    MIXERCONTROL info;
    uint32_t storedChannels = 1; // 1 for a uniform control, else the line's channels
    uint32_t items = 1;          // cMultipleItems, or 1 for a single-item control
    std::vector<int32_t> values; // storedChannels x items, channel-major
    QStringList itemNames;
    bool signal = false;     // a meter that follows the moving test signal
    std::vector<int64_t> signalRead; // per channel: when the test signal was last read
    bool failRead = false;   // fault injection for tests
    bool failWrite = false;
    // Where a driver built on these tables keeps the value.
    ControlTarget target;
};

struct VirtualLine
{
    MIXERLINE info;
    std::vector<VirtualControl> controls;
    bool failInfo = false;     // the line's information cannot be read
    bool failControls = false; // the line's control list cannot be read
};

struct VirtualDestination
{
    VirtualLine line;
    std::vector<VirtualLine> sources;
};

struct VirtualCard
{
    QString file;
    MIXERCAPS caps;
    bool failOpen = false; // fault injection: the device cannot be opened
    std::vector<VirtualDestination> destinations;

    VirtualLine *line(int dest, int source); // source -1: the destination line
};

// A card file that cannot be used: the message names the file and the fault.
class CardFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads one card description; throws CardFileError.
VirtualCard loadVirtualCard(const QString &path);
VirtualCard parseVirtualCard(const QByteArray &json, const QString &path);

class VirtualMixerDriver : public MixerDriver
{
public:
    explicit VirtualMixerDriver(std::vector<VirtualCard> cards);

    uint32_t getNumDevs() override;
    MMRESULT open(HMIXER *handle, uint32_t device, QObject *noticeTarget) override;
    MMRESULT close(HMIXER handle) override;
    MMRESULT getDevCaps(uint32_t device, MIXERCAPS *caps) override;
    MMRESULT getLineInfo(HMIXER handle, MIXERLINE *line, uint32_t flags) override;
    MMRESULT getLineControls(HMIXER handle, MIXERLINECONTROLS *request, uint32_t flags) override;
    MMRESULT getControlDetails(HMIXER handle, MIXERCONTROLDETAILS *details, uint32_t flags) override;
    MMRESULT setControlDetails(HMIXER handle, const MIXERCONTROLDETAILS *details, uint32_t flags) override;

    // Direct access for tests and the demo.
    VirtualCard &card(int device) { return cards.at(static_cast<std::size_t>(device)); }
    int openHandles() const { return static_cast<int>(handles.size()); }
    // The first control of `type` on a line, or null.
    VirtualControl *findControl(int device, int dest, int source, uint32_t type);
    // A change made by another program: stores the values (channel-major,
    // storedChannels x items) and posts a notice naming the control when
    // anything changed.  Sonvane's own writes post nothing: what it wrote,
    // it shows already.
    void changeValues(int device, VirtualControl &control, const std::vector<int32_t> &values);
    // Stores the values, kept within the control's bounds; true when they
    // changed.
    static bool storeValues(VirtualControl &control, const std::vector<int32_t> &values);
    // Fixes a meter's values (one per channel), stopping its test signal.
    void setMeter(VirtualControl &control, const std::vector<int32_t> &values);
    // Handles are numbered from `base` on (drivers chained together keep
    // their handles apart).
    void setHandleBase(HMIXER base) { nextHandle = base; }
    // The clock of the test signal, in milliseconds.
    void setClock(std::function<int64_t()> clock) { this->clock = std::move(clock); }
    // The test signal a meter shows at time `ms` on a line at `volume`
    // (0..65535 per channel, 0 when muted).
    static int32_t testSignal(int64_t ms, int channel, int32_t volume);

protected:
    // The values of a checked request: the virtual card keeps them in
    // memory; other drivers built on this one read and write their device.
    virtual MMRESULT readValues(int device, VirtualLine &line, VirtualControl &control, MIXERCONTROLDETAILS *details);
    virtual MMRESULT writeValues(int device, VirtualLine &line, VirtualControl &control,
                                 const MIXERCONTROLDETAILS *details);
    void postControlChange(int device, uint32_t controlId);
    void postNotice(int device, uint32_t message, uint32_t id);
    // Replaces a device's line tree (the lines of a sound server come and
    // go).  A control keeps its identifier while its line is there: a line
    // with an identity of its own (dwUser) by that identity, any other by
    // its place.  A control that is new takes an identifier never used on
    // the device before, so a window that still holds the old tree reaches
    // either the same control or none.
    void replaceCard(int device, VirtualCard card);
    // A device that came while the driver runs: the next device.
    void appendCard(VirtualCard card);
    std::vector<VirtualCard> cards;

private:
    struct OpenHandle
    {
        int device;
        QPointer<QObject> target;
    };
    struct ControlRef
    {
        int dest;
        int source;
        int index;
    };

    VirtualCard *cardOf(HMIXER handle);
    VirtualLine *lineById(VirtualCard &card, uint32_t lineId);
    VirtualControl *controlById(int device, uint32_t controlId, VirtualLine **line);
    int32_t meterValue(VirtualCard &card, VirtualLine &line, VirtualControl &meter, uint32_t channel);

    // A card's controls by identifier, and the next identifier to give.
    struct ControlIndex
    {
        std::unordered_map<uint32_t, ControlRef> byId;
        uint32_t next = 1;
    };
    // Numbers the card's controls: from 1 on for a card that is new, else
    // keeping the identifiers its controls had in `before`.
    void indexCard(std::size_t device, VirtualCard *before = nullptr);
    std::vector<ControlIndex> controlIndex; // per card
    std::map<HMIXER, OpenHandle> handles;
    HMIXER nextHandle = 0x100;
    std::function<int64_t()> clock;
};

// Line identifiers of virtual cards: destination in the high half, source
// (0xFFFF for the destination line) in the low half.
inline uint32_t virtualLineId(int dest, int source)
{
    return (static_cast<uint32_t>(dest) << 16) | (source < 0 ? 0xFFFFu : static_cast<uint32_t>(source));
}

// Building blocks of a card's tables, for the drivers that map a device onto
// the line model.
VirtualControl makeControl(uint32_t type, const QString &name, bool uniform, uint32_t lineChannels,
                           ControlTarget target, int items = 0);
VirtualLine makeLine(const QString &name, uint32_t type, int channels);
// A name's UTF-8 cut to fit a name field of `field` bytes with its closing
// zero, never inside a character.
QByteArray fittedName(const QString &name, int field);
// Sets the counts, positions and identifiers of every line once the card's
// lines are all there.
void numberCard(VirtualCard &card);
