// The tray icons' clicks, double clicks, wheel and hints, and the mixers'
// close buttons: showing and hiding the windows with their animations.

#include "mixer/audiomixer.h"
#include "shell/globals.h"
#include "shell/windows.h"
#include "ui/messages.h"
#include "shell/tray.h"
#include "ui/volumekeys.h"
#include "strips/volumescale.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/rec.h"
#include "ui/smoothshow.h"
#include "ui/trayicon.h"
#include "ui/widgets.h"
#include "ui/osd.h"

#include <QCoreApplication>
#include <QDBusInterface>
#include <QDBusReply>

#include <QAction>
#include <QSystemTrayIcon>
#include <QTimer>

// Turns tray icon and close button events into showing, hiding, muting and volume steps. Click
// handlers take the window's own visibility as the state to flip, set the icon's picture to match,
// then hand over to the shared show and hide helpers. Mute and wheel changes go through the master
// strip's panel and edit, so they follow the same write path as the strip's own controls. The tray
// handlers do nothing while session.startingUp is set.
void showAnimated(TSkinWindow *w)
{
    w->SmoothShow1->arm(true);
    w->SmoothShow1->run();
    w->show();
}

// The window is hidden before the effect runs; showing has it the other way round, with the run
// ahead of show().
void hideAnimated(TSkinWindow *w)
{
    w->SmoothShow1->arm(false);
    w->hide();
    w->SmoothShow1->run();
}

// The panel's colour is the mute state itself: editc sends mute as 1 when it is red.
bool TForm1::masterMuted() const
{
    return strips[0].mute->Color() == clRed;
}

QString TForm1::soundPicture(bool shown) const
{
    // Mute wins over visibility, so a muted master has one picture whether the mixer is shown or
    // hidden.
    if (masterMuted())
        return QStringLiteral("soundnoi");
    return shown ? QStringLiteral("soundyesno") : QStringLiteral("soundyesi");
}

void TForm1::TrayIconF2Click()
{
    if (session.startingUp)
        return;
    trayiconf1bClick();
}

// Shows or hides both mixers; the playback window's visibility decides.
void TForm1::trayiconf1bClick()
{
    // The recording mixer follows regardless of its own state: if it alone is open, a click opens
    // the playback mixer and closes nothing.
    if (isVisible()) {
        TrayIconF2->setPicture(QStringLiteral("recplay"));
        TrayIconF1->setPicture(soundPicture(false));
        rec->TrayIconF1->setPicture(QStringLiteral("reci"));
        SmoothShow1->arm(false);
        rec->SmoothShow1->arm(false);
        hide();
        SmoothShow1->run();
        rec->hide();
        rec->SmoothShow1->run();
    } else {
        rec->TrayIconF1->setPicture(QStringLiteral("recino"));
        TrayIconF2->setPicture(QStringLiteral("recplayno"));
        TrayIconF1->setPicture(soundPicture(true));
        SmoothShow1->arm(true);
        rec->SmoothShow1->arm(true);
        rec->SmoothShow1->run();
        rec->show();
        // The playback mixer is only armed above and stays invisible until this timer has done its
        // part, which is why showMasterState also asks whether Timer2 is active.
        Timer2->start();
    }
}

void TForm1::TrayIconF2DblClick()
{
    if (session.startingUp)
        return;
    TrayIconF2->setPicture(QStringLiteral("recplay"));
}

void TForm1::TrayIconF1Click()
{
    if (session.startingUp)
        return;
    if (isVisible()) {
        TrayIconF1->setPicture(soundPicture(false));
        hideAnimated(this);
    } else {
        TrayIconF1->setPicture(soundPicture(true));
        showAnimated(this);
    }
}

// Mutes or unmutes the whole playback through the master strip.
void TForm1::TrayIconF1DblClick()
{
    // Nothing to mute while the device is not connected.
    if (session.startingUp || !Mixer->Connected())
        return;
    // Held until the return, so no notice is read between the panel's change and the write.
    Busy busy;
    Strip &master = strip(1);
    if (!masterMuted()) {
        master.mute->setColor(clRed);
        master.mute->setBevelInner(TBevel::bvLowered);
        TrayIconF1->setPicture(QStringLiteral("soundnoi"));
        setWindowIcon(TrayIconF1->icon());
    } else {
        // The picture is named outright because soundPicture would still answer "soundnoi": the
        // panel turns silver only below.
        TrayIconF1->setPicture(QStringLiteral("soundyesi"));
        setWindowIcon(TrayIconF1->icon());
        master.mute->setColor(clSilver);
        master.mute->setBevelInner(TBevel::bvRaised);
    }
    // Must follow the colour change, which editc reads. An untouched edit keeps its exact level:
    // raw 33000 shows as 50 and is written back as 33000, not 50 x 655 = 32750.
    editc(1);
}

void TForm1::Panel108Click()
{
    TrayIconF1->setPicture(soundPicture(false));
    // This icon stands for both mixers, so it takes the hidden picture only once the recording
    // mixer is hidden too.
    if (!rec->isVisible())
        TrayIconF2->setPicture(QStringLiteral("recplay"));
    hideAnimated(this);
    // Has to come after the hide, since it tests whether either mixer is still visible.
    quitWithoutMixers();
}

void Trec::Panel108Click()
{
    TrayIconF1->setPicture(QStringLiteral("reci"));
    if (!Form1->isVisible())
        Form1->TrayIconF2->setPicture(QStringLiteral("recplay"));
    hideAnimated(this);
    quitWithoutMixers();
}

void quitWithoutMixers()
{
    // The over-peak window is not asked, so it alone does not keep the program running.
    if (session.trayPresent || Form1->isVisible() || rec->isVisible())
        return;
    rec->Quit1Click();
}

void Trec::TrayIconF1Click()
{
    if (session.startingUp)
        return;
    // Only this window and its own icon change; the icon shared by both mixers keeps its picture.
    if (isVisible()) {
        TrayIconF1->setPicture(QStringLiteral("reci"));
        hideAnimated(this);
    } else {
        TrayIconF1->setPicture(QStringLiteral("recino"));
        showAnimated(this);
    }
}

void Trec::TrayIconF1DblClick()
{
    if (session.startingUp)
        return;
    TrayIconF1->setPicture(QStringLiteral("reci"));
}

void TForm2::TrayIconF1Click()
{
    if (session.startingUp)
        return;
    // Runs before the visibility test, so on hiding as well as on showing.
    Form1->button2Click();
    if (isVisible()) {
        TrayIconF1->setPicture(QStringLiteral("vui"));
        hideAnimated(this);
    } else {
        rec->Timer1->stop();
        TrayIconF1->setPicture(QStringLiteral("vuino"));
        showAnimated(this);
        raise();
    }
}

void TForm2::TrayIconF1DblClick()
{
    if (session.startingUp)
        return;
    TrayIconF1->setPicture(QStringLiteral("vui"));
}

// ------------------------------------------------ the playback icon's extras

void TForm1::TrayIconF1Wheel(int notches)
{
    // A busyState of 2 means a cursor is being dragged, and the drag keeps control of the volume.
    if (session.startingUp || !strip(1).inUse() || busyState == 2 || !Mixer->Connected())
        return;
    // Up moves 1 per notch, down session.volStep: with a volStep of 2, three notches down from 50
    // give 48, 46, 44.
    stepNotches(strip(1).mainEdit, notches);
    showVolume(this, 1);
}

void TForm1::TrayIconF1MiddleClick()
{
    TrayIconF1DblClick();
    // The toggle returns silently when it is refused, so its conditions are repeated here to keep
    // the volume display from appearing for nothing.
    if (!session.startingUp && Mixer->Connected())
        showVolume(this, 1);
}

QString TForm1::playIconHint()
{
    return QCoreApplication::translate("Tray", "Click to show/hide the play mixer, 2x click mute/nomute all.");
}

void TForm1::showMasterState()
{
    // Guards against a call made before the icon or the timer exists.
    if (!TrayIconF1 || !Timer2)
        return;
    // Shown, or about to be by the show timer.
    TrayIconF1->setPicture(soundPicture(isVisible() || Timer2->isActive()));
    QString tip = playIconHint() + QCoreApplication::translate("Tray", "\nMaster: ")
        + TOsd::valueText(strip(1).mainEdit->number());
    if (masterMuted())
        tip += QCoreApplication::translate("Tray", ", muted");
    // With no device at all the tip says nothing about the connection.
    if (Mixer->DeviceCount() > 0 && !Mixer->Connected())
        tip += QCoreApplication::translate("Tray", ", not connected");
    if (tip != TrayIconF1->toolTip())
        TrayIconF1->setToolTip(tip);
}
