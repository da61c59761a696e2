// Docking: the mixers open one above the other, and with the magnet on the
// recording mixer follows the playback mixer (or leads it, while it is the
// active one) as either is moved.  Both stay whole on screen: where the
// leader leaves no room on the usual side, the other one goes to the
// opposite side, else beside it.

#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/rec.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// Where a window of `size` may dock to `leader`, best first: under it
// (`under`) or above it, centred, as the mixers usually stand; else on the
// other side; else left or right of it, level with its top as far as the
// screen lets.  Only places that lie whole on a screen without covering
// the leader.
std::vector<QPoint> dockingPlaces(const QRect &leader, QSize size, bool under)
{
    const int x = leader.x() + (leader.width() - size.width()) / 2;
    const QRect below(QPoint(x, leader.bottom() + 1), size);
    const QRect above(QPoint(x, leader.top() - size.height()), size);
    const QRect left(QPoint(leader.left() - size.width(), leader.top()), size);
    const QRect right(QPoint(leader.right() + 1, leader.top()), size);
    std::vector<QPoint> places;
    for (const QRect &r : {under ? below : above, under ? above : below, left, right})
        if (const QRect kept = TSkinWindow::keptOnScreen(r); !kept.intersects(leader))
            places.push_back(kept.topLeft());
    return places;
}

// The best of those; where there is none, the usual place kept on screen.
QPoint dockedPlace(const QRect &leader, QSize size, bool under)
{
    const std::vector<QPoint> places = dockingPlaces(leader, size, under);
    if (!places.empty())
        return places.front();
    const int x = leader.x() + (leader.width() - size.width()) / 2;
    return TSkinWindow::keptOnScreen(
               QRect(QPoint(x, under ? leader.bottom() + 1 : leader.top() - size.height()), size))
        .topLeft();
}

} // namespace

void TMixerWindow::placeMixersDocked()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    TMixerWindow *play = playback ? this : partner;
    TMixerWindow *record = playback ? partner : this;
    const QRect area = screen->availableGeometry();
    if (play->centred && record->centred) {
        // The pair in the middle; a screen too low for one above the other
        // has them side by side, the recording mixer on the left as it
        // docks beside.
        const int total = play->height() + record->height();
        play->move(area.center().x() - play->width() / 2, area.center().y() - total / 2);
        if (total > area.height())
            play->move(area.center().x() - (play->width() + record->width()) / 2 + record->width(),
                       area.center().y() - play->height() / 2);
        play->move(keptOnScreen(play->geometry()).topLeft());
        record->move(dockedPlace(play->geometry(), record->size(), true));
    } else if (record->centred) { // the playback mixer has its saved place
        record->move(dockedPlace(play->geometry(), record->size(), true));
    } else if (play->centred) {
        play->move(dockedPlace(record->geometry(), play->size(), false));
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
    TSkinWindow *leader = playbackActive ? static_cast<TSkinWindow *>(playbackMixer()) : this;
    TSkinWindow *follower = playbackActive ? static_cast<TSkinWindow *>(this) : playbackMixer();
    // A click on the other mixer makes it the leader: a partner docked to it
    // on any side stays there (the pair does not flip) until it moves.
    const std::vector<QPoint> places = dockingPlaces(leader->geometry(), follower->size(), playbackActive);
    const bool docked = std::find(places.begin(), places.end(), follower->pos()) != places.end();
    const bool leaderMoved = leader == dockLeader && leader->geometry() != dockLeaderAt;
    if (!docked || leaderMoved)
        follower->moveOnScreen(dockedPlace(leader->geometry(), follower->size(), playbackActive));
    dockLeader = leader;
    dockLeaderAt = leader->geometry();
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
