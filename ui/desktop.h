// What kind of desktop Sonvane runs on, where that changes what it can do.
#pragma once

#include <QPoint>
#include <QString>

#include <optional>

class QWidget;

// On a Wayland session with Xwayland, chooses Xwayland (before the
// application is made): only there may a window place itself, so that saved
// positions, the magnet and dragging by the surface work.  A platform the
// user chose stays.  Returns what to tell the user, if anything (nothing
// on sway, which places the windows when asked through its IPC socket).
QString chooseDisplayPlatform();
// Before the application: has Qt send the windows' pixels to the X server
// over its socket rather than through shared memory.
void paintOverTheXSocket();

// The window manager's name as it gives it to X11 clients (empty without
// one, or off X11).
QString windowManagerName();

// Where the X server shows a top-level window (its client area, on the
// root window), asked now; none off X11 or before the window exists.
std::optional<QPoint> shownPosition(const QWidget *window);

// Whether the compositor places every window itself, whatever the window
// asks (sway, weston and other tiling compositors, and Qt's own Wayland
// platform): docking then only fights it, unless the compositor takes
// commands to place them (sway's IPC, ui/swayipc.h).
bool compositorPlacesWindows();
