// The widget names of every channel strip, by strip number.
//
// Strip 1 shows a window's destination line, strip s >= 2 its source line
// s - 2.  Strips 1-12 are named by the table, in either window: a recording
// strip takes the names of the playback strip of its number (it has no solo
// panel).  A window whose destination has more lines grows strips 13, 14,
// ..., named by one rule: the families whose table names run with the strip
// number go on with it (cha13, gsl13, dsl13, vul13, vur13, mut13, sol13,
// lr13, getc13, editc13); every other widget is named by its role and the
// strip number (namePanel13, nameLabel13, mainEdit13, leftCursor13,
// extraOne13, editcRight13, ...).
#pragma once

struct StripNames
{
    const char *cha;
    const char *gsl;
    const char *dsl;
    const char *namePanel;
    const char *nameImage;
    const char *nameLabel;
    const char *meterPanel;
    const char *peakLabel;
    const char *vul;
    const char *vur;
    const char *mainEdit;
    const char *rightEdit;
    const char *plus;
    const char *minus;
    const char *rightPlus;
    const char *rightMinus;
    const char *cursorArea;
    const char *leftPanel;
    const char *leftCursor;
    const char *leftGhost;
    const char *leftTrack;
    const char *leftTrackC;
    const char *rightPanel;
    const char *rightCursor;
    const char *rightGhost;
    const char *rightTrack;
    const char *rightTrackC;
    const char *mute;
    const char *solo;
    const char *linked;
    const char *extra1;
    const char *extra2;
    const char *getc;
    const char *editc;
    const char *editcRight;
};

// The strips a window always has; it grows more for a destination with more
// lines.
constexpr int PlayStripCount = 12;
constexpr int RecStripCount = 10;

// The strips the table names.
constexpr int TableStripCount = 12;
extern const StripNames stripNames[TableStripCount];

// The names of strip `number` (1, 2, ...); they stay where they are for the
// life of the program.
const StripNames &stripNamesOf(int number);
