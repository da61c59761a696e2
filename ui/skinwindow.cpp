#include "ui/skinwindow.h"

#include "ui/accessible.h"
#include "ui/desktop.h"
#include "binding/session.h"

#include "ui/smoothshow.h"
#include "ui/swayipc.h"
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
    // A compositor that placed the window may put it back in the middle as
    // its size changes.
    if (SwayIpc *ipc = SwayIpc::instance(); ipc && isVisible() && ipc->places(this))
        ipc->placeAgain(this);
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
    const QPoint kept = keptOnScreen(QRect(at, size())).topLeft();
    // A window the compositor places moves when it says so: asking it
    // through the window system would put the window back in the middle.
    if (SwayIpc *ipc = SwayIpc::instance(); ipc && ipc->places(this))
        ipc->moveTo(this, kept);
    else
        move(kept);
}

std::optional<QPoint> TSkinWindow::shownPlace() const
{
    if (SwayIpc *ipc = SwayIpc::instance(); ipc && ipc->places(this)) {
        const std::optional<QRect> r = ipc->shownRect(this);
        return r ? std::optional<QPoint>(r->topLeft()) : std::nullopt;
    }
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return std::nullopt;
    // A compositor that places every window may have left it elsewhere than
    // Qt asked: the X server knows where it is.
    if (isVisible() && compositorPlacesWindows())
        if (const std::optional<QPoint> shown = shownPosition(this))
            return shown;
    return pos();
}

void TSkinWindow::compositorShows(QWidget *window, QRect rect)
{
    // Natively Qt never learns where its window is: it is told here.  Through
    // Xwayland the X server tells it, and a move of ours would reach the
    // compositor as a request of its own.
    if (window != this || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")) || rect.topLeft() == pos())
        return;
    move(rect.topLeft());
}

void TSkinWindow::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    // A compositor that places the window moved it (a drag it leads, or
    // our own request): it says where the window is now.
    if (SwayIpc *ipc = SwayIpc::instance(); e->spontaneous() && ipc && ipc->places(this)) {
        ipc->refresh();
        return;
    }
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
    // Where the compositor places every window, it is asked to float this
    // one at its own size, where it belongs.
    if (SwayIpc *ipc = SwayIpc::instance()) {
        connect(ipc, &SwayIpc::shown, this, &TSkinWindow::compositorShows, Qt::UniqueConnection);
        ipc->place(this, pos(), size());
    }
    QWidget::showEvent(e);
}

// A press on the window's own surface (the frame, pictures and labels on
// it; panels keep the mouse to themselves) starts nothing yet: only a move
// past the drag distance with the button held moves the window, so a plain
// click never leaves the window following the pointer.  The window moves
// itself rather than asking the window manager, which may take over the
// pointer after the button is already up; where the compositor places the
// windows, it moves it when asked through its IPC, following the pointer.
void TSkinWindow::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(e);
    dragState = DragState::Pressed;
    pressPoint = e->globalPosition().toPoint();
    dragOffset = pressPoint - pos();
    pressLocal = e->position().toPoint();
    pressPlace = shownPlace().value_or(pos());
}

void TSkinWindow::mouseMoveEvent(QMouseEvent *e)
{
    if (dragState == DragState::Idle)
        return QWidget::mouseMoveEvent(e);
    if (!(e->buttons() & Qt::LeftButton)) { // the release went elsewhere
        dragState = DragState::Idle;
        return;
    }
    SwayIpc *ipc = SwayIpc::instance();
    const bool placed = ipc && ipc->places(this);
    const bool native = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    const QPoint moved = e->position().toPoint() - pressLocal;
    if (dragState == DragState::Pressed) {
        if (moved.manhattanLength() < QApplication::startDragDistance())
            return;
        dragState = DragState::Moving;
        // Where a window cannot place itself (Wayland) and nothing else
        // places it, the compositor moves it.
        if (!placed && native && windowHandle() && windowHandle()->startSystemMove()) {
            dragState = DragState::Idle;
            return;
        }
    }
    // While the button is held, sway gives the pointer relative to where
    // the window was at the press, however far it has moved since: the
    // window goes where it was, moved as far as the pointer.  Through
    // Xwayland the X server adds that to where the window is now and keeps
    // the sum on the screen, which loses the way back when the window has
    // moved towards an edge: there the window goes when the button is
    // released.  Elsewhere the pointer's place on the screen leads.
    if (placed) {
        if (native)
            moveOnScreen(pressPlace + moved);
    } else
        moveOnScreen(e->globalPosition().toPoint() - dragOffset);
}

void TSkinWindow::mouseReleaseEvent(QMouseEvent *e)
{
    lastPressMoved = dragState == DragState::Moving;
    dragState = DragState::Idle;
    if (SwayIpc *ipc = SwayIpc::instance(); lastPressMoved && ipc && ipc->places(this)) {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            moveOnScreen(pressPlace + e->position().toPoint() - pressLocal);
        // Where the drag ended, as the compositor has it.
        ipc->refresh();
    }
    QWidget::mouseReleaseEvent(e);
}

void TSkinWindow::hideEvent(QHideEvent *e)
{
    dragState = DragState::Idle;
    if (SwayIpc *ipc = SwayIpc::instance())
        ipc->forget(this);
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
