#include "ui/skinwindow.h"

#include "ui/accessible.h"
#include "ui/desktop.h"
#include "binding/session.h"

#include "ui/smoothshow.h"
#include "ui/widgets.h"

#include <QApplication>

#include <algorithm>

#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSystemTrayIcon>
#include <QScreen>
#include <QTimer>
#include <QWindow>

TSkinWindow::TSkinWindow(const char *name, Session &session, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), session(session)
{
    // Before any part of a window has an interface Qt would make without them.
    installAccessibleInterfaces();
    setObjectName(QLatin1String(name));
    setAttribute(Qt::WA_QuitOnClose, false);
    setAutoFillBackground(true);
    FColor = -1;
    setColor(clBlack);
}

// The animation is a window of its own, not a child: it goes with this one.
TSkinWindow::~TSkinWindow()
{
    delete SmoothShow1;
}

void TSkinWindow::setColor(TColor color)
{
    if (color == FColor)
        return;
    FColor = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(color));
    setPalette(pal);
}

void TSkinWindow::buildFrame(int top, int bottom, int side)
{
    frameTopHeight = top;
    frameBottomHeight = bottom;
    frameSideWidth = side;
    frameTop = new TImage(this, "frameTop");
    frameBottom = new TImage(this, "frameBottom");
    frameLeft = new TImage(this, "frameLeft");
    frameRight = new TImage(this, "frameRight");
    for (TImage *image : {frameTop, frameBottom, frameLeft, frameRight}) {
        image->Stretch = true;
        image->lower();
    }
    layoutFrame();
}

void TSkinWindow::setFrame(const QString &across, const QString &down)
{
    frameTop->setPicture(across);
    frameBottom->setPicture(across);
    frameLeft->setPicture(down);
    frameRight->setPicture(down);
}

void TSkinWindow::layoutFrame()
{
    if (!frameTop)
        return;
    const int w = width(), h = height();
    frameTop->setGeometry(0, 0, w, frameTopHeight);
    frameBottom->setGeometry(0, h - frameBottomHeight, w, frameBottomHeight);
    frameLeft->setGeometry(0, frameTopHeight, frameSideWidth, h - frameTopHeight - frameBottomHeight);
    frameRight->setGeometry(w - frameSideWidth, frameTopHeight, frameSideWidth, h - frameTopHeight - frameBottomHeight);
}

void TSkinWindow::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    layoutFrame();
}

void TSkinWindow::makeAnimation(QColor colour)
{
    SmoothShow1 = new TSmoothShow(this, colour, "SmoothShow1");
}

bool TSkinWindow::topMost() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TSkinWindow::setTopMost(bool on)
{
    if (topMost() == on)
        return;
    // Changing the flags hides a shown window: show it again where it was.
    const bool visible = isVisible();
    const QPoint at = pos();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    move(at);
    if (visible)
        show();
}

QRect TSkinWindow::keptOnScreen(const QRect &r)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return r;
    QScreen *best = nullptr;
    qint64 bestArea = 0;
    for (QScreen *screen : screens) {
        const QRect overlap = screen->availableGeometry().intersected(r);
        const qint64 area = qint64(overlap.width()) * overlap.height();
        if (!overlap.isEmpty() && area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    if (!best) { // off every screen: the nearest one
        qint64 nearest = -1;
        const QPoint c = r.center();
        for (QScreen *screen : screens) {
            const QRect a = screen->availableGeometry();
            const qint64 dx = c.x() < a.left() ? qint64(a.left()) - c.x() : c.x() > a.right() ? qint64(c.x()) - a.right() : 0;
            const qint64 dy = c.y() < a.top() ? qint64(a.top()) - c.y() : c.y() > a.bottom() ? qint64(c.y()) - a.bottom() : 0;
            const qint64 d = dx * dx + dy * dy;
            if (nearest < 0 || d < nearest) {
                nearest = d;
                best = screen;
            }
        }
    }
    const QRect a = best->availableGeometry();
    // Larger than the screen: its top left corner stays visible.
    const int x = std::max(a.left(), std::min(r.x(), a.right() + 1 - r.width()));
    const int y = std::max(a.top(), std::min(r.y(), a.bottom() + 1 - r.height()));
    return QRect(QPoint(x, y), r.size());
}

void TSkinWindow::moveOnScreen(QPoint at)
{
    move(keptOnScreen(QRect(at, size())).topLeft());
}

void TSkinWindow::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    // Only the window system's own moves while it takes the window in, just
    // after it shows: ours are where we put the window, and a drag's
    // moves may lag behind at the window manager.
    if (!e->spontaneous() || !isVisible() || dragState != DragState::Idle || !shownAt.isValid()
        || shownAt.elapsed() > 2000)
        return;
    if (!positionCheck) {
        positionCheck = new QTimer(this);
        positionCheck->setSingleShot(true);
        positionCheck->setInterval(100);
        connect(positionCheck, &QTimer::timeout, this, &TSkinWindow::takeShownPosition);
    }
    positionCheck->start();
}

void TSkinWindow::takeShownPosition()
{
    if (!isVisible())
        return;
    if (const std::optional<QPoint> shown = shownPosition(this); shown && *shown != pos())
        move(*shown);
}

void TSkinWindow::placeFirstTime()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// A window shows whole on a screen: a position saved on a monitor that is
// gone, or pushed past an edge, comes back to the nearest screen.
void TSkinWindow::showEvent(QShowEvent *e)
{
    shownAt.start();
    if (!shownOnce) {
        shownOnce = true;
        if (centred)
            placeFirstTime();
    }
    moveOnScreen(pos());
    QWidget::showEvent(e);
}

// A press on the window's own surface (the frame, pictures and labels on
// it; panels keep the mouse to themselves) starts nothing yet: only a move
// past the drag distance with the button held moves the window, so a plain
// click never leaves the window following the pointer.  The window moves
// itself rather than asking the window manager, which may take over the
// pointer after the button is already up.
void TSkinWindow::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    dragState = DragState::Pressed;
    pressPoint = e->globalPosition().toPoint();
    dragOffset = pressPoint - pos();
}

void TSkinWindow::mouseMoveEvent(QMouseEvent *e)
{
    if (dragState == DragState::Idle)
        return QWidget::mouseMoveEvent(e);
    if (!(e->buttons() & Qt::LeftButton)) { // the release went elsewhere
        dragState = DragState::Idle;
        return;
    }
    const QPoint global = e->globalPosition().toPoint();
    if (dragState == DragState::Pressed) {
        if ((global - pressPoint).manhattanLength() < QApplication::startDragDistance())
            return;
        dragState = DragState::Moving;
        // Where a window cannot place itself (Wayland), the compositor moves it.
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) && windowHandle()
            && windowHandle()->startSystemMove()) {
            dragState = DragState::Idle;
            return;
        }
    }
    moveOnScreen(global - dragOffset);
}

void TSkinWindow::mouseReleaseEvent(QMouseEvent *e)
{
    lastPressMoved = dragState == DragState::Moving;
    dragState = DragState::Idle;
    QWidget::mouseReleaseEvent(e);
}

void TSkinWindow::hideEvent(QHideEvent *e)
{
    dragState = DragState::Idle;
    QWidget::hideEvent(e);
}

void TSkinWindow::contextMenuEvent(QContextMenuEvent *e)
{
    if (session.trayPresent || !trayMenu || objectName() == QLatin1String("Form4")) {
        e->ignore();
        return;
    }
    trayMenu->popup(e->globalPos());
    e->accept();
}

void TSkinWindow::addCornerPanels(const QString &hint, std::function<void()> onClick)
{
    const QPoint at[] = {{0, 0}, {width() - 14, 0}, {0, height() - 14}, {width() - 14, height() - 14}};
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(9);
    for (int i = 0; i < 4; ++i) {
        auto *p = new TPanel(this, qPrintable(QStringLiteral("Panel%1").arg(2 + i)));
        p->setGeometry(QRect(at[i], QSize(14, 14)));
        p->setCaption(QStringLiteral("X"));
        p->setBevelInner(TBevel::bvRaised);
        p->setToolTip(hint);
        p->setFont(font);
        p->OnMouseDown = [](QMouseEvent *) {};
        p->OnMouseUp = [onClick](QMouseEvent *) { onClick(); };
    }
}
