#include "ui/panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

TPanel::TPanel(QWidget *parent, const char *name) : QWidget(parent)
{
    if (name)
        setObjectName(QLatin1String(name));
}

void TPanel::setColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    update();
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
        p.setRenderHint(QPainter::Antialiasing, false);
    } else {
        p.fillRect(r, toQColor(FColor));
    }
    if (FBevelInner != TBevel::bvNone) {
        const QColor light = toQColor(FColor).lighter(150);
        const QColor dark = toQColor(FColor).darker(170);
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
}

bool TPanel::event(QEvent *e)
{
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
    mousePressEvent(e);
}

void TPanel::wheelEvent(QWheelEvent *e)
{
    if (OnWheel)
        OnWheel(e);
    else
        QWidget::wheelEvent(e);
}
