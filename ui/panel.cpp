/*
 * Paints a widget from its colour, caption, bevel and corner radius, and hands its input to the
 * handlers attached to it. The colour and bevel setters drop an unchanged value, store a new one,
 * then ask for a repaint and tell accessibility clients; the caption setter only repaints. A key
 * press on a pressable panel becomes a mouse press and release for the same handlers. One flag
 * remembers whether the focus came from the keyboard.
 */
#include "ui/panel.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

TPanel::TPanel(QWidget *parent, const char *name) : QWidget(parent)
{
    if (name)
        setObjectName(QLatin1String(name));
}

namespace {

// A switch's colour and bevel are its state: a screen reader is told when
// they change, as it is of a button's check.
void announceState(TPanel *panel)
{
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    // These bits say which states changed, not their new values, so both are set whether the
    // switch went on or off.
    changed.checked = true;
    changed.pressed = true;
    QAccessibleStateChangeEvent event(panel, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void TPanel::setColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    update();
    announceState(this);
}

void TPanel::setCaption(const QString &caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    update();
}

void TPanel::setBevelInner(TBevel bevel)
{
    if (bevel == FBevelInner)
        return;
    FBevelInner = bevel;
    update();
    announceState(this);
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    if (Radius > 0) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(toQColor(FColor).darker(140));
        p.setBrush(toQColor(FColor));
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), Radius, Radius);
        // Off again, so that the one-pixel bevel lines stay sharp.
        p.setRenderHint(QPainter::Antialiasing, false);
    } else {
        p.fillRect(r, toQColor(FColor));
    }
    if (FBevelInner != TBevel::bvNone) {
        const QColor light = toQColor(FColor).lighter(150);
        const QColor dark = toQColor(FColor).darker(170);
        // Raised lights the top and left edges, lowered swaps the two. On silver the light colour
        // reaches white and the dark one is about 0x71 grey.
        const QColor &topLeft = FBevelInner == TBevel::bvRaised ? light : dark;
        const QColor &bottomRight = FBevelInner == TBevel::bvRaised ? dark : light;
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    if (!FCaption.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter, FCaption);
    }
    // Two pixels in the highlight colour: a dotted pixel was lost on the
    // small buttons' silver.
    if (keyboardFocus && hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // The rounded fill leaves its brush set, and the frame would then paint over the caption.
        p.setBrush(Qt::NoBrush);
        // Inset by one, half the pen's width, so that the whole frame falls inside the panel.
        p.drawRect(QRectF(r).adjusted(1, 1, -1, -1));
    }
}

void TPanel::setPressable(bool pressable)
{
    FPressable = pressable;
    // Focus from the keyboard's Tab (the window's chain) or a click; none
    // with the window's activation.
    setFocusPolicy(pressable ? Qt::ClickFocus : Qt::NoFocus);
}

void TPanel::keyPressEvent(QKeyEvent *e)
{
    const bool press = e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (!FPressable || !press || e->modifiers() != Qt::NoModifier) {
        // An ignored key goes on to the parent widget.
        e->ignore();
        return;
    }
    if (e->isAutoRepeat() && !RepeatsHeld) {
        // Taken without effect, so that the repeat does not reach the parent either.
        e->accept();
        return;
    }
    // A press and a release in the middle, as a click there.
    const QPointF centre(width() / 2.0, height() / 2.0);
    const QPointF global = mapToGlobal(centre);
    QMouseEvent down(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Both handlers run while the key goes down; letting it go does nothing more.
    if (OnMouseDown)
        OnMouseDown(&down);
    if (OnMouseUp)
        OnMouseUp(&up);
    e->accept();
}

void TPanel::focusInEvent(QFocusEvent *e)
{
    keyboardFocus = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
    update();
    QWidget::focusInEvent(e);
}

void TPanel::focusOutEvent(QFocusEvent *e)
{
    keyboardFocus = false;
    update();
    QWidget::focusOutEvent(e);
}

bool TPanel::event(QEvent *e)
{
    // The handler sees events before Qt sorts them into the methods here, so returning true for a
    // paint or a key would suppress it.
    if (OnEvent && OnEvent(e))
        return true;
    return QWidget::event(e);
}

void TPanel::mousePressEvent(QMouseEvent *e)
{
    if (OnMouseDown)
        OnMouseDown(e);
    e->accept();
}

void TPanel::mouseMoveEvent(QMouseEvent *e)
{
    if (OnMouseMove)
        OnMouseMove(e);
    e->accept();
}

void TPanel::mouseReleaseEvent(QMouseEvent *e)
{
    if (OnMouseUp)
        OnMouseUp(e);
    e->accept();
}

// A double click is a second press to the panel's handlers.
void TPanel::mouseDoubleClickEvent(QMouseEvent *e)
{
    // Qt sends the second press of a double click as this event alone, so without the call two
    // quick clicks would press once.
    mousePressEvent(e);
}

void TPanel::wheelEvent(QWheelEvent *e)
{
    // Unlike a press, a wheel turn without a handler is passed on to the parent.
    if (OnWheel)
        OnWheel(e);
    else
        QWidget::wheelEvent(e);
}
