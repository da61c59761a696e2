// Docking: the mixers open one above the other, and with the magnet on the
// recording mixer follows the playback mixer (or leads it, while it is the
// active one) as either is moved.

#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/rec.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

void TMixerWindow::placeMixersDocked()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    TMixerWindow *play = playback ? this : partner;
    TMixerWindow *record = playback ? partner : this;
    const QRect area = screen->availableGeometry();
    const int d = (play->width() - record->width()) / 2;
    if (play->centred && record->centred) {
        const int total = play->height() + record->height();
        play->move(area.center().x() - play->width() / 2, area.center().y() - total / 2);
        record->move(play->x() + d, play->y() + play->height());
    } else if (record->centred) { // the playback mixer has its saved place
        record->move(play->x() + d, play->y() + play->height());
    } else if (play->centred) {
        play->move(record->x() - d, record->y() - play->height());
    }
    play->centred = false;
    record->centred = false;
}

// The recording mixer runs the docking timer for both.
void TMixerWindow::FormActivate()
{
    if (recordingMixer()->magnetOn())
        recordingMixer()->Timer1->start();
}

void TMixerWindow::FormHide()
{
    recordingMixer()->Timer1->stop();
}

// The platform may activate the other mixer before it tells this one that it
// lost activation: docking goes on while either mixer is active.
void TMixerWindow::FormDeactivate()
{
    endDrag();
    endRepeat();
    QWidget *active = QApplication::activeWindow();
    if (active == this || active == partner)
        return;
    recordingMixer()->Timer1->stop();
}

void Trec::Timer1Timer()
{
    dock(playbackMixer()->isActiveWindow());
}

void Trec::dock(bool playbackActive)
{
    Timer1->stop();
    // A compositor that places the windows has yet to say where one is (and
    // may have it tiled at another size meanwhile): nothing to dock to yet.
    if (!shownPlace() || !playbackMixer()->shownPlace()) {
        Timer1->start();
        return;
    }
    const int d = (playbackMixer()->width() - width()) / 2;
    if (playbackActive)
        moveOnScreen(QPoint(playbackMixer()->x() + d, playbackMixer()->y() + playbackMixer()->height()));
    else
        playbackMixer()->moveOnScreen(QPoint(x() - d, y() - playbackMixer()->height()));
    Timer1->start();
    overPeak->raise();
}

void Trec::startDocking()
{
    if (magnetOn() && isVisible() && playbackMixer()->isVisible())
        Timer1->start();
}

bool Trec::magnetOn() const
{
    return magnet->isChecked() && magnet->isEnabled();
}
