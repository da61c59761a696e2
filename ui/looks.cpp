// The looks: frame pictures, black or white strips, and the strip pictures
// the look refreshes give to the strips in use.

#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/rec.h"
#include "ui/widgets.h"

#include <QAction>

namespace {

const QString rien;

// Clears every picture of a strip, then gives the strips in use their side
// bars, tracks and cursors.
void stripLooks(std::deque<Strip> &strips, bool black)
{
    // The clearing pass covers strips out of use as well, so a strip that has dropped out since
    // the last refresh keeps no old picture. The second pass skips those strips.
    for (Strip &s : strips)
        for (TImage *image : {s.gsl, s.dsl, s.leftTrack, s.leftTrackC, s.rightTrack, s.rightTrackC, s.leftCursor,
                              s.rightCursor, s.leftGhost, s.rightGhost})
            image->setPicture(rien);
    for (Strip &s : strips) {
        if (!s.inUse())
            continue;
        // Only the side bars depend on black; tracks, cursors and ghosts get the same pictures in
        // both looks.
        s.gsl->setPicture(black ? QStringLiteral("silverg") : QStringLiteral("whiteg"));
        s.dsl->setPicture(black ? QStringLiteral("silverd") : QStringLiteral("whited"));
        for (TImage *track : {s.leftTrack, s.rightTrack})
            track->setPicture(QStringLiteral("leveln"));
        for (TImage *track : {s.leftTrackC, s.rightTrackC})
            track->setPicture(QStringLiteral("levelc"));
        for (TImage *cursor : {s.leftCursor, s.rightCursor})
            cursor->setPicture(QStringLiteral("curseur"));
        for (TImage *ghost : {s.leftGhost, s.rightGhost})
            ghost->setPicture(QStringLiteral("curseur2"));
    }
}

} // namespace

void TForm1::imageplayClick()
{
    overPeak->setFrame(QStringLiteral("fondverth"), QStringLiteral("fondvertv"));
    overPeak->overPeakBar->setPicture(QStringLiteral("fondgris"));
    gsleq->setPicture(rien);
    dsleq->setPicture(rien);
    // The choice is kept in the recording window's BlackPlay1 action, so this reads it afresh at
    // each refresh instead of taking a parameter.
    const bool black = recordingMixer()->BlackPlay1->isChecked();
    setColor(black ? clBlack : clWhite);
    // The tone panel's side bars were cleared above and come back only while its check box in the
    // channels dialog is on.
    if (channels->tuch->isChecked()) {
        gsleq->setPicture(black ? QStringLiteral("silverg") : QStringLiteral("whiteg"));
        dsleq->setPicture(black ? QStringLiteral("silverd") : QStringLiteral("whited"));
    }
    stripLooks(strips, black);
}

void TForm1::imagerecClick()
{
    // Works wholly on the recording window, though it is a method of the playback one; BlackRec1
    // gives its colour and side bars independently of BlackPlay1.
    const bool black = recordingMixer()->BlackRec1->isChecked();
    recordingMixer()->setColor(black ? clBlack : clWhite);
    stripLooks(recordingMixer()->strips, black);
}

void Trec::GreenSilver1Click()
{
    // Both marks are set outright, not flipped, so choosing the same borders again changes
    // nothing. The recording window gets a frame pair of its own, while the other two windows
    // share one.
    GreenSilver1->setChecked(true);
    Silverborders1->setChecked(false);
    playbackMixer()->setFrame(QStringLiteral("fondverth"), QStringLiteral("fondvertv"));
    overPeak->setFrame(QStringLiteral("fondverth"), QStringLiteral("fondvertv"));
    setFrame(QStringLiteral("bordrh"), QStringLiteral("bordrv"));
}

void Trec::Silverborders1Click()
{
    // The counterpart of GreenSilver1Click: here all three windows get the same pair.
    Silverborders1->setChecked(true);
    GreenSilver1->setChecked(false);
    for (TSkinWindow *w : std::initializer_list<TSkinWindow *>{playbackMixer(), overPeak, this})
        w->setFrame(QStringLiteral("fondgris"), QStringLiteral("fondgrisv"));
}

void Trec::BlackPlay1Click()
{
    // Flips the choice: if BlackPlay1 was checked, it ends unchecked and WhitePlay1 checked, so
    // the two stay opposite. The marks must change before the refresh, because imageplayClick
    // reads BlackPlay1.
    const bool black = BlackPlay1->isChecked();
    BlackPlay1->setChecked(!black);
    WhitePlay1->setChecked(black);
    playbackMixer()->imageplayClick();
}

void Trec::BlackRec1Click()
{
    // Flips the recording pair in the same way, again before imagerecClick reads BlackRec1.
    const bool black = BlackRec1->isChecked();
    BlackRec1->setChecked(!black);
    WhiteRec1->setChecked(black);
    playbackMixer()->imagerecClick();
}
