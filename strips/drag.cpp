// Cursor dragging, the step buttons with their auto-repeat, and the wheel.

#include "binding/session.h"
#include "strips/linkedmode.h"
#include "strips/volumescale.h"
#include "ui/mixerwindow.h"
#include "ui/widgets.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

using namespace VolumeScale;

namespace {

struct Channel
{
    TPanel *panel;
    TImage *cursor;
    TImage *ghost;
    TImage *track;
    TMaskEdit *edit;
};

Channel channelOf(Strip &s, bool right)
{
    if (right)
        return {s.rightPanel, s.rightCursor, s.rightGhost, s.rightTrack, s.rightEdit};
    return {s.leftPanel, s.leftCursor, s.leftGhost, s.leftTrack, s.mainEdit};
}

} // namespace

void TMixerWindow::cursorPress(Strip &s, bool right, QMouseEvent *e)
{
    const Channel ch = channelOf(s, right);
    dragStrip = &s;
    dragRight = right;
    ch.cursor->hide();
    ch.ghost->show();
    ch.track->hide();
    pressed.emplace(Busy::Dragging);
    ch.ghost->move(ch.ghost->x(), ch.cursor->y());
    // The press point's height inside the cursor; the events come to the
    // channel panel, which the cursor lies in.
    session.dragOrigin = ch.cursor->y() - (static_cast<int>(e->position().y()) - ch.cursor->y());
}

// The ghost's position for a mouse event: the point's height inside the
// (still) cursor plus the drag origin, kept within the channel.
int TMixerWindow::dragPosition(Strip &s, bool right, QMouseEvent *e) const
{
    const Channel ch = channelOf(s, right);
    const int y = ch.panel->mapFromGlobal(e->globalPosition().toPoint()).y() - ch.cursor->y();
    return std::clamp(y + session.dragOrigin, 0, Bottom);
}

void TMixerWindow::cursorMove(Strip &s, bool right, QMouseEvent *e)
{
    if (busyState != 2)
        return;
    // A move with no button down: the release went elsewhere.
    if (e->buttons() == Qt::NoButton) {
        endDrag();
        return;
    }
    const Channel ch = channelOf(s, right);
    const int position = dragPosition(s, right, e);
    ch.ghost->move(ch.ghost->x(), position);
    ch.edit->setNumber(positionToNumber(position, ch.edit->top()));
    ch.ghost->update();
    if (!right && isLinked(s)) {
        s.rightEdit->setNumber(s.mainEdit->number());
        s.rightCursor->move(s.rightCursor->x(), position);
        s.rightGhost->move(s.rightGhost->x(), position);
    }
}

void TMixerWindow::cursorRelease(Strip &s, bool right, QMouseEvent *e)
{
    finishDrag(s, right, dragPosition(s, right, e));
}

void TMixerWindow::endDrag()
{
    if (!dragStrip)
        return;
    Strip &s = *dragStrip;
    finishDrag(s, dragRight, channelOf(s, dragRight).ghost->y());
}

void TMixerWindow::finishDrag(Strip &s, bool right, int position)
{
    const Channel ch = channelOf(s, right);
    dragStrip = nullptr;
    pressed.reset();
    ch.cursor->move(ch.cursor->x(), position);
    ch.ghost->move(ch.ghost->x(), position);
    ch.cursor->show();
    ch.track->show();
    ch.ghost->hide();
    if (!right && isLinked(s)) {
        s.rightCursor->move(s.rightCursor->x(), position);
        s.rightGhost->move(s.rightGhost->x(), position);
    }
}

// +1 does nothing at the top ("99", or up to 150 past 100 %), -1 nothing
// at "0".
void TMixerWindow::stepEdit(TMaskEdit *edit, int direction)
{
    edit->setNumber(stepped(edit->number(), direction > 0 ? 1 : -session.volStep, edit->top()));
}

void TMixerWindow::stepButton(int code)
{
    const int number = code / 100;
    if (number < 1 || number > static_cast<int>(strips.size()))
        return;
    Strip &s = strip(number);
    stepEdit((code / 10) % 10 == 2 ? s.rightEdit : s.mainEdit, code % 10 == 1 ? 1 : -1);
}

void TMixerWindow::Timer4Timer()
{
    // The button's release went elsewhere (another program took the
    // pointer): stop rather than run the volume to its end.
    if (QGuiApplication::mouseButtons() == Qt::NoButton) {
        endRepeat();
        return;
    }
    // The first tick ends the auto-repeat delay.
    if (Timer4->interval() != repeatInterval)
        Timer4->setInterval(repeatInterval);
    if (session.repeatCode != 0)
        stepButton(session.repeatCode);
}

void TMixerWindow::endRepeat()
{
    if (!Timer4->isActive())
        return;
    session.repeatCode = 0;
    Timer4->stop();
    pressed.reset();
}

// One step per notch of the wheel over a channel, through the same path as
// the step buttons.
void TMixerWindow::wheelStep(Strip &s, bool right, QWheelEvent *e)
{
    e->accept();
    wheelRemainder += e->angleDelta().y();
    const int notches = wheelRemainder / 120;
    wheelRemainder %= 120;
    if (notches == 0 || busyState == 2)
        return;
    stepNotches(right ? s.rightEdit : s.mainEdit, notches);
}

// Whole wheel notches as step-button steps; busy meanwhile, like a held
// step button, so no notice is read between the steps.
void TMixerWindow::stepNotches(TMaskEdit *edit, int notches)
{
    Busy busy;
    for (int i = 0; i < std::abs(notches); ++i)
        stepEdit(edit, notches > 0 ? 1 : -1);
}
