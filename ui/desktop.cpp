#include "ui/desktop.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

QString chooseDisplayPlatform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        // Wayland stays the fallback should Xwayland not answer.
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
        return {};
    }
    // Sway places the windows when asked through its IPC socket.
    if (!qEnvironmentVariableIsEmpty("SWAYSOCK"))
        return {};
    return QStringLiteral("sonvane: this Wayland session has no Xwayland: the compositor places the mixers, so "
                          "their saved positions, the magnet and dragging them do not work\n");
}

void paintOverTheXSocket()
{
    // The meters repaint a few small rectangles 25 times a second.  Through
    // X shared memory each repaint waits for the X server to answer before
    // the next may be drawn (two round trips a window, most of our
    // wake-ups); a few kilobytes of pixels are cheaper sent over the socket.
    // A user who set the variable keeps their choice.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

namespace {

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, FreeDeleter> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(strlen(name)), name), nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

} // namespace

QString windowManagerName()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return {};
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t nameAtom = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    if (check == XCB_ATOM_NONE || nameAtom == XCB_ATOM_NONE)
        return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::unique_ptr<xcb_get_property_reply_t, FreeDeleter> w(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!w || xcb_get_property_value_length(w.get()) < 4)
        return {};
    const xcb_window_t wm = *static_cast<xcb_window_t *>(xcb_get_property_value(w.get()));
    std::unique_ptr<xcb_get_property_reply_t, FreeDeleter> n(
        xcb_get_property_reply(c, xcb_get_property(c, 0, wm, nameAtom, utf8, 0, 256), nullptr));
    if (!n)
        return {};
    return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(n.get())),
                             xcb_get_property_value_length(n.get()));
}

std::optional<QPoint> shownPosition(const QWidget *window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::unique_ptr<xcb_translate_coordinates_reply_t, FreeDeleter> r(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, static_cast<xcb_window_t>(window->winId()), root, 0, 0), nullptr));
    if (!r)
        return std::nullopt;
    return QPoint(r->dst_x, r->dst_y);
}

bool compositorPlacesWindows()
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return true;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    // Xwayland's window manager is the compositor's own: wlroots for sway
    // and its kin, weston's for weston.
    const QString wm = windowManagerName().toLower();
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower();
    for (const char *name : {"wlroots", "weston", "sway", "hyprland", "river"})
        if (wm.contains(QLatin1String(name)) || desktop.contains(QLatin1String(name)))
            return true;
    return !qEnvironmentVariableIsEmpty("SWAYSOCK");
}
