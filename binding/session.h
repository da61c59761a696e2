// What one run of Sonvane shares between its windows: the card shown, the
// destinations bound, the metered line, the tray's presence.  The shell
// makes one and gives it to every window as it is made; below the shell a
// window reaches it as its `session`, never as a global.
#pragma once

#include "mixer/busy.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>

// What the user set on a line that the card does not hold: whether its
// channels are edited separately, whether it plays solo, and its own mute
// (the one a solo's end gives back).  Kept by the line's identity (a
// strip's `line`), it follows the line when the strips are laid out again,
// and goes with it.
struct LineState
{
    bool separate = false;
    bool solo = false;
    bool userMute = false;
};
using LineStates = std::map<uint64_t, LineState>;

struct Session
{
    // Selected mixer device, 0..4; every MixerId assignment of the main
    // mixers uses it.
    uint8_t cardIndex = 0;
    // True until the tray icons are switched on; the tray handlers do
    // nothing meanwhile.
    bool startingUp = true;
    // The set-up has armed the start timer once.
    bool timerArmed = false;
    // Product name of the selected card at the end of the last set-up.
    QString knownCardName;
    // Destination positions of the playback and recording destinations,
    // and the one discovery is looking at.
    uint8_t playDest = 0;
    uint8_t recDest = 0;
    uint8_t scanDest = 0;
    // The playback destination has treble / bass controls; their positions
    // are kept in the Tags of the knobs.
    bool hasTreble = false;
    bool hasBass = false;
    // The recording destination has its own volume control.
    bool hasRecVolume = false;
    // Position of the recording selector (MUX) control, -2 without one.
    int muxIndex = -2;
    // Step of the +1/-1 buttons.
    uint8_t volStep = 1;
    // Left and right are shown and written swapped.
    bool reverseLR = false;
    // Strips whose lines go past 100 % may go there too.
    bool aboveFull = false;
    // No controller discovery has run yet.
    bool firstScan = true;
    // The metered line: source position within its destination (255, read
    // as -1, for the destination line itself), destination position and
    // name.
    int8_t meterSel = -1;
    uint8_t meterDest = 0;
    QString meterName;
    // Cursor drag origin and the code of the held step button.
    int dragOrigin = 0;
    int repeatCode = 0;
    // The over-peak window's held LED levels and its count of over-peaks;
    // they live here so the playback window can reset them before the
    // over-peak window exists.
    int holdLeft = 0;
    int holdRight = 0;
    int overPeakCount = 0;

    // A notification area shows the tray icons now; without one the mixers
    // carry the menu and closing the last one quits.
    bool trayPresent = false;
    // "No mixer present in the system !" has been said and no device has
    // come since: it is said once, not at every set-up.
    bool noMixerReported = false;

    // What the user set on the lines of each mixer, by the line's identity.
    LineStates playbackLines;
    LineStates recordingLines;

    // Windows to show once the start-up is over (--show): play, rec, vu.
    QStringList windowsToShow;

    // Puts every value back to what it is when the program starts, the
    // mark of our own changes with them: the windows are being made.
    void reset()
    {
        *this = Session();
        busyState = Busy::Routine;
    }
};
