/*
 * Builds the widgets of one channel strip and works out a lasting identity for the mixer line a
 * strip shows. buildStrip takes the widget names from stripNamesOf, makes each parent before its
 * children and leaves the pointers in the Strip, which the layout code then moves, shows and
 * hides. It sets only the starting look and reads nothing from the mixer. Two flags, playback and
 * master, choose between the layouts. lineIdentity stands apart from the widgets: it asks the
 * mixer for a line and packs what it finds into one 64-bit key.
 */
#include "binding/strip.h"

#include "mixer/audiomixer.h"

#include "ui/panel.h"
#include "ui/widgets.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

constexpr TColor meterYellow = 14548991;

TPanel *smallPanel(QWidget *parent, const char *name, QRect geometry, const QString &caption, const QString &hint)
{
    auto *p = new TPanel(parent, name);
    p->setGeometry(geometry);
    p->setCaption(caption);
    p->setBevelInner(TBevel::bvRaised);
    p->setToolTip(hint);
    // The size is in pixels, not points, so the caption keeps fitting the 11 pixel high switches
    // whatever the screen's resolution.
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(9);
    p->setFont(f);
    p->setPressable(true);
    return p;
}

// One channel of the cursor area: its panel with the two track images, the
// ghost cursor and the cursor.
void buildChannel(QWidget *area, const char *panel, const char *track, const char *trackC, const char *ghost,
                  const char *cursor, int x, TPanel *&outPanel, TImage *&outTrack, TImage *&outTrackC,
                  TImage *&outGhost, TImage *&outCursor)
{
    // The pointers come in by reference, so the widgets land straight in the caller's Strip
    // fields. The images are children of the channel panel and move and hide with it.
    outPanel = new TPanel(area, panel);
    outPanel->setGeometry(x, 0, 18, 63);
    outPanel->setColor(clSilver);
    // Both tracks fill the same rectangle and later siblings lie on top, so trackC covers track
    // while both show. The ghost and then the cursor follow for the same reason: the cursor must
    // stay uppermost to be grabbed.
    outTrack = new TImage(outPanel, track, QRect(2, 3, 15, 57));
    outTrack->Stretch = true;
    outTrackC = new TImage(outPanel, trackC, QRect(2, 3, 15, 57));
    outTrackC->Stretch = true;
    outGhost = new TImage(outPanel, ghost, QRect(0, 0, 18, 13));
    // The cursor is 13 high in a panel of 63, so it stays wholly visible for y from 0 to 50.
    outCursor = new TImage(outPanel, cursor, QRect(0, 0, 18, 13));
    outCursor->setToolTip(QCoreApplication::translate("Strip", "Drag the cursor to change the volume..."));
    outCursor->setCursor(Qt::SizeVerCursor);
}

} // namespace

bool Strip::inUse() const
{
    // Needs a built strip, as it reads the Tag of cha without a null check.
    return cha->Tag == 0;
}

void buildStrip(Strip &strip, QWidget *window, int number, bool playback)
{
    // Meant to run once for each Strip: a second run would overwrite the pointers while the first
    // widgets stay on the window. The number must be 1 or more. Keeping a pointer to the names is
    // sound because stripNamesOf returns storage that never moves.
    strip.number = number;
    strip.playback = playback;
    strip.names = &stripNamesOf(number);
    const StripNames &n = *strip.names;
    const bool master = number == 1;
    const bool source = playback && !master; // playback strips 2, 3, ...

    strip.cha = new TPanel(window, n.cha);
    // Strips stand 71 pixels apart and are 70 wide, which leaves a one pixel gap: strip 3 starts
    // at 11 + 2 * 71 = 153 and ends before 223.
    strip.cha->setGeometry(11 + (number - 1) * 71, playback ? 16 : 18, 70, 146);
    strip.cha->setColor(clSilver);
    TPanel *cha = strip.cha;

    strip.gsl = new TImage(cha, n.gsl, QRect(0, 0, 18, 146));
    strip.gsl->Stretch = true;
    strip.dsl = new TImage(cha, n.dsl, QRect(52, 0, 18, 146));
    strip.dsl->Stretch = true;

    strip.meterPanel = new TPanel(cha, n.meterPanel);
    strip.meterPanel->setGeometry(6, 17, 56, 16);
    strip.meterPanel->setColor(meterYellow);
    strip.meterPanel->setBevelInner(TBevel::bvRaised);
    strip.meterPanel->setPressable(true);
    // The label fills the whole panel and is made before the two meters, so they cover it while
    // they show.
    strip.peakLabel = makeLabel(strip.meterPanel, n.peakLabel, QCoreApplication::translate("Strip", "No Peak"),
                                QRect(0, 0, 56, 16), 11, Qt::AlignCenter);
    strip.vul = new TImage(strip.meterPanel, n.vul, QRect(2, 0, 25, 12));
    strip.vur = new TImage(strip.meterPanel, n.vur, QRect(27, 0, 25, 12));
    for (TImage *meter : {strip.vul, strip.vur})
        meter->setToolTip(QCoreApplication::translate("Strip", "Click on the VU to zoom it..."));

    // Only playback strips from 2 up get this panel. On the others solo keeps its null default, so
    // code that runs over all strips must test it first.
    if (source)
        strip.solo = smallPanel(cha, n.solo, QRect(7, 36, 26, 11), QCoreApplication::translate("Strip", "solo"),
                                QCoreApplication::translate("Strip", "Click to listen to the channel in solo..."));
    // Where solo takes the place at (7, 36), the linked switch goes to the bottom right of the
    // strip instead.
    strip.linked =
        smallPanel(cha, n.linked, source ? QRect(42, 127, 20, 11) : QRect(7, 36, 26, 11),
                   QCoreApplication::translate("Strip", "L+R"),
                   QCoreApplication::translate("Strip", "Click to enable/disable the separate channel edition..."));
    strip.mute = smallPanel(cha, n.mute, QRect(35, 36, 26, 11), QCoreApplication::translate("Strip", "mute"),
                            playback ? QCoreApplication::translate("Strip", "Click to mute that channel...")
                                     : QCoreApplication::translate("Strip", "Click to select that channel..."));
    strip.mute->hide();
    strip.extra1 = smallPanel(cha, n.extra1, QRect(21, 49, 26, 11), QCoreApplication::translate("Strip", "L+R"),
                              QCoreApplication::translate("Strip", "Click to enable this extra control..."));
    strip.extra1->hide();
    strip.extra2 =
        smallPanel(cha, n.extra2, QRect(35, 49, 26, 11), QCoreApplication::translate("Strip", "L+R"), QString());
    strip.extra2->hide();

    strip.cursorArea = new TPanel(cha, n.cursorArea);
    strip.cursorArea->setGeometry(16, 62, 36, 63);
    strip.cursorArea->setColor(clSilver);
    // The left channel starts centred for linked editing: (36 - 18) / 2 = 9. The right one waits
    // hidden at 18 and would overlap it there, so separate mode has to move the left panel to 0
    // before the two fit side by side.
    buildChannel(strip.cursorArea, n.leftPanel, n.leftTrack, n.leftTrackC, n.leftGhost, n.leftCursor, 9,
                 strip.leftPanel, strip.leftTrack, strip.leftTrackC, strip.leftGhost, strip.leftCursor);
    buildChannel(strip.cursorArea, n.rightPanel, n.rightTrack, n.rightTrackC, n.rightGhost, n.rightCursor, 18,
                 strip.rightPanel, strip.rightTrack, strip.rightTrackC, strip.rightGhost, strip.rightCursor);
    strip.rightPanel->hide();

    const int editY = playback ? 126 : 127;
    // These are starting places only; on recording strips layRecordingStrip moves the main edit to
    // 17 or 26. At 17 it ends at 33, just clear of the right edit at 35.
    const int mainX = master ? (playback ? 27 : 26) : 23;
    const int rightX = source ? 47 : 35;
    strip.mainEdit = new TMaskEdit(cha, n.mainEdit, QRect(mainX, editY, 16, 13));
    strip.mainEdit->setText(QStringLiteral("0 "));
    strip.mainEdit->setToolTip(QCoreApplication::translate("Strip", "You can edit the left and right volume here... "));
    strip.rightEdit = new TMaskEdit(cha, n.rightEdit, QRect(rightX, editY, 16, 13));
    strip.rightEdit->setText(QStringLiteral("0 "));
    strip.rightEdit->setToolTip(QCoreApplication::translate("Strip", "You can edit the right volume here... "));
    strip.rightEdit->hide();

    const QString up = QCoreApplication::translate("Strip", "Click to set the volume + 1...");
    const QString down = QCoreApplication::translate("Strip", "Click to set the volume - 1...");
    const QPoint mainAt = source ? QPoint(10, 123) : QPoint(14, 125);
    const int mainStep = source ? 10 : 9;
    strip.plus = new TSpeedButton(cha, n.plus, QRect(mainAt, QSize(10, 8)), TSpeedButton::Arrow::Up);
    strip.minus = new TSpeedButton(cha, n.minus, QRect(mainAt + QPoint(0, mainStep), QSize(10, 8)),
                                   TSpeedButton::Arrow::Down);
    // On playback strips from 2 up the right pair is stacked without a gap, from 108 to 124, to
    // stay above the linked switch at 127.
    const QPoint rightAt = source ? QPoint(53, 108) : QPoint(53, 125);
    const int rightStep = source ? 8 : 9;
    strip.rightPlus = new TSpeedButton(cha, n.rightPlus, QRect(rightAt, QSize(10, 8)), TSpeedButton::Arrow::Up);
    strip.rightMinus = new TSpeedButton(cha, n.rightMinus, QRect(rightAt + QPoint(0, rightStep), QSize(10, 8)),
                                        TSpeedButton::Arrow::Down);
    for (TSpeedButton *b : {strip.plus, strip.rightPlus})
        b->setToolTip(up);
    for (TSpeedButton *b : {strip.minus, strip.rightMinus})
        b->setToolTip(down);
    strip.rightPlus->hide();
    strip.rightMinus->hide();

    if (!playback && master) {
        // The image spans y 43 to 133 and, being made last, would lie over the lower edge of the
        // switches (36 to 47) and over the extra panels (49 to 60). Raising those four keeps them
        // visible and clickable.
        strip.poisson = new TImage(cha, "poisson", QRect(17, 43, 35, 90));
        strip.poisson->setPicture(QStringLiteral("poisson"));
        // The plate covers the slider area, not the row of switches above it.
        for (TPanel *p : {strip.linked, strip.mute, strip.extra1, strip.extra2})
            p->raise();
    }

    // The name panel is a child of the window, not of cha, so hiding or moving cha does not take
    // it along. Being made later, it lies over the top edge of cha, inset by one pixel on each
    // side.
    strip.namePanel = new TPanel(window, n.namePanel);
    strip.namePanel->setGeometry(12 + (number - 1) * 71, 16, 68, 16);
    strip.nameImage = new TImage(strip.namePanel, n.nameImage, QRect(0, 0, 68, 16));
    strip.nameImage->Stretch = true;
    strip.nameLabel = makeLabel(strip.namePanel, n.nameLabel, QCoreApplication::translate("Strip", "All Play"),
                                QRect(0, 0, 68, 16), 11, Qt::AlignCenter, QStringLiteral("Sans Serif"));
    // The label has to receive mouse events itself instead of letting them through to the panel
    // below.
    strip.nameLabel->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    strip.nameLabel->ElideRight = true;
    QPalette pal = strip.nameLabel->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    strip.nameLabel->setPalette(pal);
}

uint64_t lineIdentity(TAudioMixer *mixer, int dest, int conn)
{
    // findLine also hands back the line's controls; a conn of -1 asks for the destination line
    // itself.
    const TMixerControls *controls = nullptr;
    const MIXERLINE *line = mixer->findLine(dest, conn, &controls);
    // Zero is free to mean "no line", since every real identity has 1, 2 or 3 in its high word.
    if (!line)
        return 0;
    // The kind of identity in the high word keeps the three apart.
    if (line->dwUser != 0)
        return (uint64_t{1} << 32) | line->dwUser;
    // A control ID of 7 gives 0x200000007, which cannot clash with a dwUser of 7, 0x100000007.
    if (controls && controls->Count() > 0)
        return (uint64_t{2} << 32) | controls->Get(0).dwControlID;
    // Adding 1 turns the destination line's -1 into 0, so it cannot spill sign bits over dest.
    // Destination 2 with connection 3 gives 0x300020004. This key changes when the line's position
    // does.
    return (uint64_t{3} << 32) | (static_cast<uint32_t>(dest) << 16) | static_cast<uint32_t>(conn + 1);
}
