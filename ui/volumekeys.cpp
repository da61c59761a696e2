/*
 * Claims the volume keys from the desktop and carries out what they ask. TVolumeKeys turns the
 * settings into a list of wanted keys and offers it to KDE's shortcut service first; where that
 * does not take it, the keys are grabbed on the X root window and refused ones are tried again by
 * a timer. Presses from either way leave through the one OnKey callback. The TForm1 half turns a
 * key into a volume step, a mute or a change of default device, then shows the result as a desktop
 * notification or, failing that, on the OSD.
 */
#include "ui/volumekeys.h"

#include "mixer/audiomixer.h"
#include "binding/session.h"
#include "strips/volumescale.h"
#include "ui/form1.h"
#include "ui/osd.h"
#include "ui/panel.h"
#include "ui/rec.h"
#include "ui/widgets.h"
#include "mixer/busy.h"

#include <QAction>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QGuiApplication>
#include <QStringList>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// xcb hands out replies and errors from malloc, so a unique_ptr holding one must end it with free,
// not delete.
struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};

struct KeyInfo
{
    VolumeKey key;
    const char *name;
    // 0 for an action without a key of its own: setActive skips the row and binds the action only
    // through the configured shortcut.
    uint32_t keysym;
    int qtKey; // what KDE's shortcuts call it
};

// The names are also the action names given to KDE, and kdePressed matches presses against them,
// so both sides must read them from here.
constexpr KeyInfo keys[] = {
    {VolumeKey::Raise, "XF86AudioRaiseVolume", 0x1008FF13, Qt::Key_VolumeUp},
    {VolumeKey::Lower, "XF86AudioLowerVolume", 0x1008FF11, Qt::Key_VolumeDown},
    {VolumeKey::Mute, "XF86AudioMute", 0x1008FF12, Qt::Key_VolumeMute},
    {VolumeKey::MicMute, "XF86AudioMicMute", 0x1008FFB2, Qt::Key_MicMute},
    {VolumeKey::NextOutput, "NextOutput", 0, 0},
    {VolumeKey::NextInput, "NextInput", 0, 0},
};

// Every VolumeKey needs a row in the table: the search result is dereferenced without a check for
// the end.
const KeyInfo &info(VolumeKey key)
{
    return *std::find_if(std::begin(keys), std::end(keys), [key](const KeyInfo &k) { return k.key == key; });
}

// Null when Qt does not run on X11 (natively on Wayland, say) or no application object exists; the
// callers then leave grabbing out.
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
    // Both ends count: keycodes 8 to 255 make 248, which still fits the request's 8-bit count.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, FreeDeleter> map(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, static_cast<xcb_keycode_t>(first), static_cast<uint8_t>(count)), nullptr));
    if (!map || map->keysyms_per_keycode == 0)
        return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(map.get());
    // The table is flat, with keysyms_per_keycode entries for each keycode in turn. With first 8
    // and 7 entries a key, index 800 belongs to keycode 8 + 800 / 7 = 122. Where several keycodes
    // type the keysym, the lowest wins.
    for (int i = 0; i < length; ++i)
        if (syms[i] == keysym)
            return static_cast<uint8_t>(first + i / map->keysyms_per_keycode);
    return 0;
}

// The modifiers a key is grabbed with beyond its own: none, and the locks
// that change no meaning of these keys.
constexpr uint16_t lockModifiers[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// The modifiers that make another key of a press.
constexpr uint16_t meaningModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

// How often a key another program holds is asked for again.
constexpr int RetryInterval = 3000;

// KDE's global shortcuts: one component, one action per key.
const QString kdeService = QStringLiteral("org.kde.kglobalaccel");
const QString kdeComponent = QStringLiteral("sonvane");

// KDE's order: component, action, then the two names shown to the user. Registering, setting and
// releasing must all use the same id to reach the same action.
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

// Reads a name such as "Super+F2" into the X form (Mod4 and keysym 0xFFBF) and the Qt form (META
// with Key_F2) together, since KDE takes one and the grabs the other. Spelling and case must match
// exactly; an unknown part makes the whole name give an empty ShortcutKey.
ShortcutKey shortcutNamed(const QString &name)
{
    const QStringList parts = name.split(QLatin1Char('+'));
    ShortcutKey k;
    // Every part but the last must be a modifier; a name of one part has none and goes straight to
    // the key.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QString &m = parts.at(i);
        uint16_t mask = 0;
        int qt = 0;
        if (m == QLatin1String("Super")) {
            mask = XCB_MOD_MASK_4;
            qt = Qt::META;
        } else if (m == QLatin1String("Ctrl")) {
            mask = XCB_MOD_MASK_CONTROL;
            qt = Qt::CTRL;
        } else if (m == QLatin1String("Alt")) {
            mask = XCB_MOD_MASK_1;
            qt = Qt::ALT;
        } else if (m == QLatin1String("Shift")) {
            mask = XCB_MOD_MASK_SHIFT;
            qt = Qt::SHIFT;
        } else {
            return {};
        }
        // A modifier named twice makes the name invalid.
        if (k.mods & mask)
            return {};
        k.mods |= mask;
        k.qtKey |= qt;
    }
    const QString last = parts.last();
    bool number = false;
    // A lone "F" has no number after it and so falls through to the letters. The comparison with
    // the number written back refuses forms such as "F05", which toInt alone would read as 5.
    const int f = last.startsWith(QLatin1Char('F')) ? last.mid(1).toInt(&number) : 0;
    if (number && f >= 1 && f <= 24 && last.mid(1) == QString::number(f)) {
        k.keysym = 0xFFBE + static_cast<uint32_t>(f - 1); // XK_F1 ...
        k.qtKey |= Qt::Key_F1 + (f - 1);
    } else if (last.size() == 1 && ((last[0] >= QLatin1Char('A') && last[0] <= QLatin1Char('Z'))
                                    || (last[0] >= QLatin1Char('0') && last[0] <= QLatin1Char('9')))) {
        // X names a letter key by its lower-case character and Qt by its upper-case one: "A" gives
        // keysym 0x61 but Qt key 0x41.
        k.keysym = last[0].toLower().unicode(); // XK_a ..., XK_0 ...
        k.qtKey |= last[0].unicode();           // Qt::Key_A ..., Qt::Key_0 ...
    } else {
        return {};
    }
    return k;
}

TVolumeKeys::TVolumeKeys(QObject *parent) : QObject(parent)
{
    retryTimer = new QTimer(this);
    retryTimer->setInterval(RetryInterval);
    connect(retryTimer, &QTimer::timeout, this, &TVolumeKeys::retry);
}

TVolumeKeys::~TVolumeKeys()
{
    // Gives the grabs or the KDE actions back while the object is still whole.
    setActive(false, false);
    if (filtering)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Starts over at each call: whatever was held is released before the new list is built, so there
// is a short gap in which the keys belong to nobody.
void TVolumeKeys::setActive(bool want, bool micMute, const ShortcutKey &outputKey)
{
    if (on) {
        releaseX11();
        releaseKde();
    }
    on = want;
    wanted.clear();
    if (!on)
        return;
    for (const KeyInfo &k : keys)
        if (k.keysym != 0 && (k.key != VolumeKey::MicMute || micMute))
            wanted.push_back({k.key, k.keysym, 0, k.qtKey, QLatin1String(k.name)});
    if (outputKey.valid()) {
        wanted.push_back({VolumeKey::NextOutput, outputKey.keysym, outputKey.mods, outputKey.qtKey,
                          QStringLiteral("the next output's shortcut")});
        // The next input takes the same key with Shift added: Super+F2 for outputs gives
        // Super+Shift+F2 for inputs. A shortcut that already has Shift leaves no such variant, and
        // then the inputs get no key.
        if (!(outputKey.mods & XCB_MOD_MASK_SHIFT))
            wanted.push_back({VolumeKey::NextInput, outputKey.keysym,
                              static_cast<uint16_t>(outputKey.mods | XCB_MOD_MASK_SHIFT),
                              outputKey.qtKey | static_cast<int>(Qt::SHIFT), QStringLiteral("the next input's shortcut")});
    }
    // Only one of the two ways is in use at a time; with both, a press could be answered twice.
    if (registerKde())
        return;
    missing = wanted;
    grabX11();
}

void TVolumeKeys::retry()
{
    if (on && !kde && !missing.empty())
        grabX11();
}

// Covers both ways of holding a key, in the order of the table.
QStringList TVolumeKeys::held() const
{
    QStringList names;
    for (const KeyInfo &k : keys) {
        const bool grabbed = std::any_of(grabs.begin(), grabs.end(), [&](const Grab &g) { return g.key == k.key; });
        if (grabbed || std::find(kdeKeys.begin(), kdeKeys.end(), k.key) != kdeKeys.end())
            names << QLatin1String(k.name);
    }
    return names;
}

// Works through `missing`: a key that is granted moves to `grabs`, a refused one stays for the
// next retry. Both setActive and the timer come here, so keys already granted are not asked for
// again.
void TVolumeKeys::grabX11()
{
    xcb_connection_t *c = x11Connection();
    if (!c) {
        // With nothing left missing, retry has no work to do.
        missing.clear();
        return;
    }
    const xcb_window_t root = rootWindow(c);
    QStringList taken;
    std::vector<Wanted> stillMissing;
    for (const Wanted &k : missing) {
        // A key this keyboard does not have is dropped from `missing` rather than retried; the
        // next setActive looks for it again.
        const uint8_t code = keycodeOf(c, k.keysym);
        if (code == 0)
            continue;
        // Every grab of the key is checked: one refused means another
        // program has it, and then the key is left to that program whole.
        std::vector<xcb_void_cookie_t> cookies;
        // X matches the modifiers of a grab exactly, so without the variants a key would go
        // unanswered while Caps Lock or Num Lock is on. All four requests go out before the first
        // is checked, as a check waits for the server.
        for (uint16_t locks : lockModifiers)
            cookies.push_back(xcb_grab_key_checked(c, 1, root, k.mods | locks, code, XCB_GRAB_MODE_ASYNC,
                                                   XCB_GRAB_MODE_ASYNC));
        bool refused = false;
        // Goes on after a refusal, so that the error of each request is collected and freed.
        for (xcb_void_cookie_t cookie : cookies)
            if (std::unique_ptr<xcb_generic_error_t, FreeDeleter> error(xcb_request_check(c, cookie)); error)
                refused = true;
        if (refused) {
            // Some of the four may have been granted. Ungrabbing affects only this client's grabs,
            // so the other program keeps its own.
            for (uint16_t locks : lockModifiers)
                xcb_ungrab_key(c, code, root, k.mods | locks);
            stillMissing.push_back(k);
            // Each key is reported once, or the retry would repeat the message every three
            // seconds.
            if (std::find(toldTaken.begin(), toldTaken.end(), k.key) == toldTaken.end()) {
                toldTaken.push_back(k.key);
                taken << k.shown;
            }
            continue;
        }
        grabs.push_back({k.key, code, k.mods});
    }
    missing = std::move(stillMissing);
    xcb_flush(c);
    if (!taken.isEmpty())
        std::fprintf(stderr, "sonvane: another program answers %s; Sonvane leaves %s to it\n",
                     qPrintable(taken.join(QStringLiteral(", "))), taken.size() == 1 ? "it" : "them");
    // Installed once and kept until the destructor; while no key is grabbed the filter lets
    // everything pass.
    if (!grabs.empty() && !filtering) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        filtering = true;
    }
    // Asked for again a while later: a program that quits leaves no word.
    if (missing.empty())
        retryTimer->stop();
    else if (!retryTimer->isActive())
        retryTimer->start();
}

void TVolumeKeys::releaseX11()
{
    xcb_connection_t *c = x11Connection();
    if (c) {
        const xcb_window_t root = rootWindow(c);
        for (const Grab &g : grabs)
            for (uint16_t locks : lockModifiers)
                xcb_ungrab_key(c, g.keycode, root, g.mods | locks);
        xcb_flush(c);
    }
    grabs.clear();
    missing.clear();
    retryTimer->stop();
}

// True only once KDE has named the component's object, which is where the presses are signalled.
// On false nothing counts as held and setActive goes on to the X grabs. The calls block until the
// service answers.
bool TVolumeKeys::registerKde()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kdeService))
        return false;
    QDBusInterface accel(kdeService, QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"), bus);
    for (const Wanted &k : wanted) {
        const QStringList id = kdeActionId(k.key);
        accel.call(QStringLiteral("doRegister"), id);
        // The key itself as the action's shortcut; flag 0x2 (SetPresent)
        // keeps a shortcut the user chose for it in KDE's settings.
        accel.call(QStringLiteral("setShortcut"), id, QVariant::fromValue(QList<int>{k.qtKey}), 0x2u);
        kdeKeys.push_back(k.key);
    }
    // Asked after the registrations, because the component exists in the service only once an
    // action was registered for it.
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
    // Set inactive rather than unregistered, so that a shortcut the user chose in KDE's settings
    // is still there next time.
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
    // The top bit of response_type only marks an event sent by another client, so it is masked off
    // before the comparison.
    auto *event = static_cast<xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
        return false;
    auto *press = static_cast<xcb_key_press_event_t *>(message);
    // Locks are left out of the comparison, the other modifiers must match exactly. Super with Num
    // Lock on is state 0x50; masked with 0x4D it leaves 0x40, the Mod4 of the grab.
    for (const Grab &g : grabs)
        if (g.keycode == press->detail && (press->state & meaningModifiers) == g.mods) {
            if (OnKey)
                OnKey(g.key);
            // Stops Qt from handling the press as well.
            return true;
        }
    return false;
}

// ------------------------------------------------- what the keys do

namespace {

// Says `title` and `body` as a desktop notification that replaces the last
// one; false where no notification server answers.
bool notify(uint32_t &last, const QString &icon, const QString &title, const QString &body)
{
    // `last` goes out as the id to replace and comes back as the id the server gave, so a row of
    // key presses updates one bubble instead of stacking several.
    QDBusInterface notifications(QStringLiteral("org.freedesktop.Notifications"),
                                 QStringLiteral("/org/freedesktop/Notifications"),
                                 QStringLiteral("org.freedesktop.Notifications"));
    if (!notifications.isValid())
        return false;
    QDBusReply<uint32_t> id = notifications.call(QStringLiteral("Notify"), QStringLiteral("Sonvane"), last, icon, title,
                                                 body, QStringList(),
                                                 QVariantMap{{QStringLiteral("transient"), true}}, 1500);
    if (!id.isValid())
        return false;
    last = id.value();
    return true;
}

} // namespace

void TForm1::volumeKey(VolumeKey key)
{
    switch (key) {
    case VolumeKey::Raise: keyStep(1); break;
    case VolumeKey::Lower: keyStep(-1); break;
    case VolumeKey::Mute: TrayIconF1MiddleClick(); break;
    case VolumeKey::MicMute: {
        Trec *rec = recordingMixer();
        Strip &master = rec->strip(1);
        // Without a visible mute button or a connection there is nothing to toggle, and nothing is
        // shown either.
        if (session.startingUp || busyState != 0 || !master.mute->isVisibleTo(rec) || !rec->Mixer->Connected())
            return;
        // Press and release go together, as a click of the mouse would send them.
        rec->muteMouseDown(1);
        rec->panelMouseUp();
        showVolume(rec, 1);
        break;
    }
    case VolumeKey::NextOutput: nextEndpoint(true); break;
    case VolumeKey::NextInput: nextEndpoint(false); break;
    }
}

void TForm1::keyStep(int direction)
{
    if (session.startingUp || !strip(1).inUse() || busyState == 2 || !Mixer->Connected())
        return;
    // In percent of the whole, as desktops step: the top of the scale, 99,
    // is 100 %, so that 5 down from it is 95.  Past it (where the master
    // goes above 100 %) the value is the percent itself, up to the top.
    TMaskEdit *edit = strip(1).mainEdit;
    // At 97 with a step of 5 and a top of 99, 102 is clamped to 100 and stored as 99; with a top
    // of 150, 98 goes to 103. The lower bound of 100 on the limit is what lets a scale ending at
    // 99 reach its full value.
    const int now = edit->number();
    const int percent = std::clamp((now == 99 ? 100 : now) + direction * recordingMixer()->volumeKeyStep, 0,
                                   std::max(edit->top(), 100));
    const int target = percent == 100 ? 99 : percent;
    // At either end of the scale nothing is set, but the value is still shown, so the press gets
    // an answer.
    if (target != now) {
        Busy busy;
        edit->setNumber(target);
    }
    showVolume(this, 1);
}

// Steps through the endpoints in the mixer's order and wraps at the end. With A, B, C and A as
// default, two quick presses choose B and then C, even if the server still reports A at the
// second.
void TForm1::nextEndpoint(bool output)
{
    if (session.startingUp || !Mixer->Connected())
        return;
    const std::vector<SoundEndpoint> endpoints = Mixer->Endpoints(output);
    if (endpoints.empty())
        return;
    const auto at = [&](const QString &id) {
        return std::find_if(endpoints.begin(), endpoints.end(), [&](const SoundEndpoint &e) { return e.id == id; });
    };
    auto current = std::find_if(endpoints.begin(), endpoints.end(), [](const SoundEndpoint &e) { return e.isDefault; });
    // The server tells of its new default a moment later: a quick second
    // press goes on from the one the first chose.
    ChosenEndpoint &last = chosenEndpoint[output ? 0 : 1];
    // The remembered choice counts for two seconds and only while it is still listed, as a device
    // may have gone in between.
    if (last.when.isValid() && last.when.elapsed() < 2000 && at(last.id) != endpoints.end())
        current = at(last.id);
    // Without any default the first endpoint is taken; a single endpoint is simply chosen again.
    const auto next = current == endpoints.end() || std::next(current) == endpoints.end() ? endpoints.begin()
                                                                                          : std::next(current);
    Mixer->SetDefaultEndpoint(output, next->id);
    last.id = next->id;
    last.when.start();

    Trec *rec = recordingMixer();
    const QString title = output ? QCoreApplication::translate("OSD", "Output")
                                 : QCoreApplication::translate("OSD", "Input");
    // The OSD is used when notifications are switched off or no server took this one.
    if (rec->notifyItem->isChecked()
        && notify(lastNotification, output ? QStringLiteral("audio-speakers") : QStringLiteral("audio-input-microphone"),
                  title, next->caption))
        return;
    osd->showDevice(next->caption, title, !output, rec->BlackPlay1->isChecked(), rec->GreenSilver1->isChecked());
}

void TForm1::updateVolumeKeys()
{
    // A call during startup has no effect, so another is needed once startup is over.
    if (session.startingUp)
        return;
    Trec *rec = recordingMixer();
    const bool wanted = rec->volumeKeysItem->isChecked();
    const bool micMute = rec->strip(1).mute->isVisibleTo(rec);
    const ShortcutKey outputKey = shortcutNamed(rec->outputKey);
    // Taken up again only when that changes: a grab let go for a moment
    // could go to another program meanwhile.
    if (wanted == volumeKeys->active() && micMute == volumeKeysMic && outputKey == volumeKeysOutput)
        return;
    volumeKeysMic = micMute;
    volumeKeysOutput = outputKey;
    volumeKeys->setActive(wanted, micMute, outputKey);
}

// Reads name, value and mute state back from the strip's controls, so it must be called after the
// change, not before. Muted is told by the button's colour: anything but clSilver.
void TForm1::showVolume(TMixerWindow *window, int s)
{
    Strip &strip = window->strip(s);
    const QString name = strip.nameLabel->text().trimmed();
    const int value = strip.mainEdit->number();
    const bool muted = strip.mute->Color() != clSilver;
    Trec *rec = recordingMixer();
    if (rec->notifyItem->isChecked()) {
        const QString body =
            muted ? QCoreApplication::translate("Tray", "%1, muted").arg(value) : TOsd::valueText(value);
        const QString icon = window->playback ? QStringLiteral("audio-volume-medium")
                                              : QStringLiteral("audio-input-microphone");
        // Shares its notification id with nextEndpoint, so a volume message and a device message
        // replace each other.
        if (notify(lastNotification, icon, name, body))
            return;
    }
    osd->showValue(name, value, muted, !window->playback, rec->BlackPlay1->isChecked(), rec->GreenSilver1->isChecked());
}
