// Base of Sonvane's windows: borderless, always on top, no taskbar entry,
// a colour, and a frame of four stretched images.
#pragma once

#include "ui/panel.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;
struct Session;
class TImage;
class TSmoothShow;
class TTrayIcon;

class QTimer;

class TSkinWindow : public QWidget
{
    Q_OBJECT
public:
    TSkinWindow(const char *name, Session &session, QWidget *parent = nullptr);
    ~TSkinWindow() override;

    // The session the window belongs to, given as it is made.
    Session &session;

    TColor Color() const { return FColor; }
    void setColor(TColor color);

    // The frame images: top, bottom, left, right.
    TImage *frameTop = nullptr;
    TImage *frameBottom = nullptr;
    TImage *frameLeft = nullptr;
    TImage *frameRight = nullptr;
    // Gives the frame its pictures: `across` for top and bottom, `down` for
    // the sides.
    void setFrame(const QString &across, const QString &down);

    // The menu the tray icons share; a right click on a window opens it where
    // there is no tray.
    static inline QPointer<QMenu> trayMenu;

    // The window's show and hide animation.
    TSmoothShow *SmoothShow1 = nullptr;
    // The window's tray icon (TrayIconF1), where it has one.
    TTrayIcon *TrayIconF1 = nullptr;

    // Centred on the screen at its first showing while this holds; a saved
    // position clears it.
    bool centred = true;

    // A window rectangle moved, as little as it takes, to lie whole on the
    // available area of the screen it is most on (or nearest to).
    static QRect keptOnScreen(const QRect &r);
    // Moves the window to `at`, kept on screen: itself, or through the
    // compositor where that places the window.
    void moveOnScreen(QPoint at);
    // Where the window shows, as the window system last said: none where
    // it never says (a native Wayland window the compositor places alone),
    // nor while the compositor has yet to tell.
    std::optional<QPoint> shownPlace() const;
    // Where a window first shows without a saved position; the base centres
    // it on the screen.
    virtual void placeFirstTime();

    bool topMost() const;
    // The last press on the window's surface moved the window (a drag, not
    // a click); known once the button is released.
    bool pressMovedWindow() const { return lastPressMoved; }
    // Keeps the window above the others, or lets others come in front.
    void setTopMost(bool on);

protected:
    // The window is dragged by any point of its own surface: the panels,
    // buttons and edits on it keep their own mouse handling.
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    // Without a notification area, a right click opens the tray's menu.
    void contextMenuEvent(QContextMenuEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void makeAnimation(QColor colour);
    // Four "X" panels in the corners; a click on one runs `onClick`.
    void addCornerPanels(const QString &hint, std::function<void()> onClick);
    // Makes the four frame images, `top` high at the top and so on.
    void buildFrame(int top, int bottom, int side);
    void resizeEvent(QResizeEvent *e) override;
    void moveEvent(QMoveEvent *e) override;

private:
    // The compositor told where it has the window.
    void compositorShows(QWidget *window, QRect rect);
    // A window manager that takes a window in while it is being shown or
    // hidden may leave Qt with a position the window is not at: the one the
    // X server gives is taken again once the moves settle.
    QTimer *positionCheck = nullptr;
    QElapsedTimer shownAt;
    void takeShownPosition();
    void layoutFrame();
    TColor FColor = clBlack;
    bool shownOnce = false;
    enum class DragState { Idle, Pressed, Moving };
    DragState dragState = DragState::Idle;
    bool lastPressMoved = false;
    QPoint pressPoint;
    QPoint dragOffset;
    QPoint pressLocal; // the press in the window
    QPoint pressPlace; // where the window showed at the press
    int frameTopHeight = 0, frameBottomHeight = 0, frameSideWidth = 0;
};
