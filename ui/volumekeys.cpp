#include "ui/volumekeys.h"

#include "mixer/audiomixer.h"
#include "binding/session.h"
#include "strips/volumescale.h"
#include "ui/form1.h"
#include "ui/osd.h"
#include "ui/panel.h"
#include "ui/rec.h"
#include "ui/widgets.h"

#include <QAction>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QGuiApplication>
#include <QStringList>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};

struct KeyInfo
{
    VolumeKey key;
    const char *name;
    uint32_t keysym;
    int qtKey; // what KDE's shortcuts call it
};

constexpr KeyInfo keys[] = {
    {VolumeKey::Raise, "XF86AudioRaiseVolume", 0x1008FF13, Qt::Key_VolumeUp},
    {VolumeKey::Lower, "XF86AudioLowerVolume", 0x1008FF11, Qt::Key_VolumeDown},
    {VolumeKey::Mute, "XF86AudioMute", 0x1008FF12, Qt::Key_VolumeMute},
    {VolumeKey::MicMute, "XF86AudioMicMute", 0x1008FFB2, Qt::Key_MicMute},
};

const KeyInfo &info(VolumeKey key)
{
    return *std::find_if(std::begin(keys), std::end(keys), [key](const KeyInfo &k) { return k.key == key; });
}

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The keycode that types `keysym` on this keyboard, 0 for none.
uint8_t keycodeOf(xcb_connection_t *c, uint32_t keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, FreeDeleter> map(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, static_cast<xcb_keycode_t>(first), static_cast<uint8_t>(count)), nullptr));
    if (!map || map->keysyms_per_keycode == 0)
        return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(map.get());
    for (int i = 0; i < length; ++i)
        if (syms[i] == keysym)
            return static_cast<uint8_t>(first + i / map->keysyms_per_keycode);
    return 0;
}

// The modifiers a key is grabbed with: none, and the locks that change no
// meaning of the volume keys.
constexpr uint16_t lockModifiers[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// KDE's global shortcuts: one component, one action per key.
const QString kdeService = QStringLiteral("org.kde.kglobalaccel");
const QString kdeComponent = QStringLiteral("sonvane");

QStringList kdeActionId(VolumeKey key)
{
    const QString name = QLatin1String(info(key).name);
    return {kdeComponent, name, QStringLiteral("Sonvane"), name};
}

} // namespace

const char *volumeKeyName(VolumeKey key)
{
    return info(key).name;
}

TVolumeKeys::TVolumeKeys(QObject *parent) : QObject(parent) {}

TVolumeKeys::~TVolumeKeys()
{
    setActive(false, false);
    if (filtering)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void TVolumeKeys::setActive(bool wanted, bool micMute)
{
    if (on) {
        releaseX11();
        releaseKde();
    }
    on = wanted;
    if (!on)
        return;
    if (registerKde(micMute))
        return;
    grabX11(micMute);
}

QStringList TVolumeKeys::held() const
{
    QStringList names;
    for (const Grab &g : grabs)
        names << QLatin1String(volumeKeyName(g.key));
    for (VolumeKey k : kdeKeys)
        names << QLatin1String(volumeKeyName(k));
    return names;
}

void TVolumeKeys::grabX11(bool micMute)
{
    xcb_connection_t *c = x11Connection();
    if (!c)
        return;
    const xcb_window_t root = rootWindow(c);
    QStringList taken;
    for (const KeyInfo &k : keys) {
        if (k.key == VolumeKey::MicMute && !micMute)
            continue;
        const uint8_t code = keycodeOf(c, k.keysym);
        if (code == 0)
            continue;
        // Every grab of the key is checked: one refused means another
        // program has it, and then the key is left to that program whole.
        std::vector<xcb_void_cookie_t> cookies;
        for (uint16_t mods : lockModifiers)
            cookies.push_back(xcb_grab_key_checked(c, 1, root, mods, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        bool refused = false;
        for (xcb_void_cookie_t cookie : cookies)
            if (std::unique_ptr<xcb_generic_error_t, FreeDeleter> error(xcb_request_check(c, cookie)); error)
                refused = true;
        if (refused) {
            for (uint16_t mods : lockModifiers)
                xcb_ungrab_key(c, code, root, mods);
            if (std::find(toldTaken.begin(), toldTaken.end(), k.key) == toldTaken.end()) {
                toldTaken.push_back(k.key);
                taken << QLatin1String(k.name);
            }
            continue;
        }
        grabs.push_back({k.key, code});
    }
    xcb_flush(c);
    if (!taken.isEmpty())
        std::fprintf(stderr, "sonvane: another program answers %s; Sonvane leaves %s to it\n",
                     qPrintable(taken.join(QStringLiteral(", "))), taken.size() == 1 ? "it" : "them");
    if (!grabs.empty() && !filtering) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        filtering = true;
    }
}

void TVolumeKeys::releaseX11()
{
    xcb_connection_t *c = x11Connection();
    if (c) {
        const xcb_window_t root = rootWindow(c);
        for (const Grab &g : grabs)
            for (uint16_t mods : lockModifiers)
                xcb_ungrab_key(c, g.keycode, root, mods);
        xcb_flush(c);
    }
    grabs.clear();
}

bool TVolumeKeys::registerKde(bool micMute)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kdeService))
        return false;
    QDBusInterface accel(kdeService, QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"), bus);
    for (const KeyInfo &k : keys) {
        if (k.key == VolumeKey::MicMute && !micMute)
            continue;
        const QStringList id = kdeActionId(k.key);
        accel.call(QStringLiteral("doRegister"), id);
        // The key itself as the action's shortcut; flag 0x2 (SetPresent)
        // keeps a shortcut the user chose for it in KDE's settings.
        accel.call(QStringLiteral("setShortcut"), id, QVariant::fromValue(QList<int>{k.qtKey}), 0x2u);
        kdeKeys.push_back(k.key);
    }
    QDBusReply<QDBusObjectPath> path = accel.call(QStringLiteral("getComponent"), kdeComponent);
    if (!path.isValid()) {
        kdeKeys.clear();
        return false;
    }
    bus.connect(kdeService, path.value().path(), QStringLiteral("org.kde.kglobalaccel.Component"),
                QStringLiteral("globalShortcutPressed"), this, SLOT(kdePressed(QString, QString, qlonglong)));
    kde = true;
    return true;
}

void TVolumeKeys::releaseKde()
{
    if (!kde)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusInterface accel(kdeService, QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"), bus);
    for (VolumeKey k : kdeKeys)
        accel.call(QStringLiteral("setInactive"), kdeActionId(k));
    bus.disconnect(kdeService, QString(), QStringLiteral("org.kde.kglobalaccel.Component"),
                   QStringLiteral("globalShortcutPressed"), this, SLOT(kdePressed(QString, QString, qlonglong)));
    kdeKeys.clear();
    kde = false;
}

void TVolumeKeys::kdePressed(const QString &component, const QString &action, qlonglong)
{
    if (component != kdeComponent || !OnKey)
        return;
    for (VolumeKey k : kdeKeys)
        if (action == QLatin1String(volumeKeyName(k)))
            OnKey(k);
}

bool TVolumeKeys::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || grabs.empty())
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
        return false;
    auto *press = static_cast<xcb_key_press_event_t *>(message);
    for (const Grab &g : grabs)
        if (g.keycode == press->detail) {
            if (OnKey)
                OnKey(g.key);
            return true;
        }
    return false;
}

// ------------------------------------------------- what the keys do

void TForm1::volumeKey(VolumeKey key)
{
    switch (key) {
    case VolumeKey::Raise: TrayIconF1Wheel(1); break;
    case VolumeKey::Lower: TrayIconF1Wheel(-1); break;
    case VolumeKey::Mute: TrayIconF1MiddleClick(); break;
    case VolumeKey::MicMute: {
        Trec *rec = recordingMixer();
        Strip &master = rec->strip(1);
        if (session.startingUp || busyState != 0 || !master.mute->isVisibleTo(rec) || !rec->Mixer->Connected())
            return;
        rec->muteMouseDown(1);
        rec->panelMouseUp();
        showVolume(rec, 1);
        break;
    }
    }
}

void TForm1::updateVolumeKeys()
{
    if (session.startingUp)
        return;
    Trec *rec = recordingMixer();
    const bool wanted = rec->volumeKeysItem->isChecked();
    const bool micMute = rec->strip(1).mute->isVisibleTo(rec);
    // Taken up again only when that changes: a grab let go for a moment
    // could go to another program meanwhile.
    if (wanted == volumeKeys->active() && micMute == volumeKeysMic)
        return;
    volumeKeysMic = micMute;
    volumeKeys->setActive(wanted, micMute);
}

void TForm1::showVolume(TMixerWindow *window, int s)
{
    Strip &strip = window->strip(s);
    const QString name = strip.nameLabel->text().trimmed();
    const int value = strip.mainEdit->number();
    const bool muted = strip.mute->Color() != clSilver;
    Trec *rec = recordingMixer();
    if (rec->notifyItem->isChecked()) {
        QDBusInterface notifications(QStringLiteral("org.freedesktop.Notifications"),
                                     QStringLiteral("/org/freedesktop/Notifications"),
                                     QStringLiteral("org.freedesktop.Notifications"));
        if (notifications.isValid()) {
            const QString body =
                muted ? QCoreApplication::translate("Tray", "%1, muted").arg(value) : TOsd::valueText(value);
            QDBusReply<uint32_t> id = notifications.call(
                QStringLiteral("Notify"), QStringLiteral("Sonvane"), lastNotification, QStringLiteral("audio-volume-medium"),
                name, body, QStringList(), QVariantMap{{QStringLiteral("transient"), true}}, 1500);
            if (id.isValid()) {
                lastNotification = id.value();
                return;
            }
        }
    }
    osd->showValue(name, value, muted, rec->BlackPlay1->isChecked(), rec->GreenSilver1->isChecked());
}
