/*
 * Shows messages in two ways and holds the request to end the program. MessageDlg blocks until it
 * has an answer, while ShowNotice returns at once and keeps its box in a map keyed by the text. A
 * notice can also reach the desktop's notification server, whose number arrives later and is
 * stored in the same map entry. OK and withdrawNotice both remove that entry, and a late reply
 * that finds none closes its own notification. An installed hook takes the place of the boxes in
 * both ways.
 */
#include "ui/messages.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>
#include <map>

namespace {
MessageHook &hook()
{
    // Built at the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static MessageHook h;
    return h;
}
bool terminating = false;

// A notice on screen: its box, and its desktop notification once the
// server has given it a number (0 until then, or without a server).
struct Notice
{
    // Turns null by itself when the box is deleted, so withdrawNotice can test it.
    QPointer<QMessageBox> box;
    uint32_t notification = 0;
};
std::map<QString, Notice> &notices()
{
    static std::map<QString, Notice> n;
    return n;
}

// The service name serves as the interface name too in the calls below.
const QString NotificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString NotificationsPath = QStringLiteral("/org/freedesktop/Notifications");

void closeNotification(uint32_t id)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(NotificationsService, NotificationsPath, NotificationsService,
                                       QStringLiteral("CloseNotification"));
    call << id;
    // Nothing waits for the reply or looks at it.
    QDBusConnection::sessionBus().asyncCall(call);
}

// Asked without waiting: a bus or a server that does not answer delays
// nothing, and the reply finds the notice gone if it went meanwhile.
void notify(const QString &text, TMsgDlgType type)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const char *icon = type == TMsgDlgType::mtWarning ? "dialog-warning"
                       : type == TMsgDlgType::mtError ? "dialog-error"
                                                      : "dialog-information";
    QDBusMessage call =
        QDBusMessage::createMethodCall(NotificationsService, NotificationsPath, NotificationsService,
                                       QStringLiteral("Notify"));
    // The casts fix the D-Bus types, which must match the method's signature. The 0 replaces no
    // earlier notification, and -1 leaves the display time to the server.
    call << QApplication::applicationDisplayName() << uint32_t(0) << QString::fromLatin1(icon)
         << QApplication::applicationDisplayName() << text << QStringList()
         << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("sonvane")}} << int32_t(-1);
    // With no answer within 5000 ms the reply is an error and the notice keeps number 0. The
    // watcher has no parent, so its handler must delete it.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [text](QDBusPendingCallWatcher *w) {
        const QDBusPendingReply<uint32_t> reply = *w;
        w->deleteLater();
        if (!reply.isValid())
            return;
        // Looked up again by text, because the entry may have gone while the call was under way.
        // If the server answers 7 after the notice was withdrawn, 7 is closed at once.
        auto it = notices().find(text);
        if (it == notices().end())
            closeNotification(reply.value());
        else
            it->second.notification = reply.value();
    });
}
} // namespace

void setMessageHook(MessageHook h)
{
    hook() = std::move(h);
}

int MessageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    std::fprintf(stderr, "sonvane: %s\n", qPrintable(text));
    std::fflush(stderr);
    // The hook's answer is returned as it is, before any box is made. An empty hook brings the
    // boxes back.
    if (hook())
        return hook()(text, type, buttons);
    QMessageBox box;
    box.setObjectName(QStringLiteral("message"));
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(text);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    switch (type) {
    case TMsgDlgType::mtWarning: box.setIcon(QMessageBox::Warning); break;
    case TMsgDlgType::mtInformation: box.setIcon(QMessageBox::Information); break;
    case TMsgDlgType::mtConfirmation: box.setIcon(QMessageBox::Question); break;
    case TMsgDlgType::mtError: box.setIcon(QMessageBox::Critical); break;
    }
    if (buttons == TMsgDlgButtons::mbYesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Whatever is not Yes counts as No, closing the box included.
        return box.exec() == QMessageBox::Yes ? mrYes : mrNo;
    }
    if (buttons == TMsgDlgButtons::mbYesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Yes: return mrYes;
        case QMessageBox::No: return mrNo;
        default: return mrCancel;
        }
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return mrOk;
}

void ShowNotice(const QString &text, TMsgDlgType type)
{
    // A text already on screen is dropped before the log line, so a repeated notice does not fill
    // the log. Under a hook nothing enters the map, and each call reaches it.
    if (notices().count(text))
        return;
    std::fprintf(stderr, "sonvane: %s\n", qPrintable(text));
    std::fflush(stderr);
    if (hook()) {
        hook()(text, type, TMsgDlgButtons::mbOK);
        return;
    }
    // On the heap, since the box outlives this call; WA_DeleteOnClose frees it, and its
    // destruction clears the map entry below.
    auto *box = new QMessageBox;
    box->setObjectName(QStringLiteral("message"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setWindowTitle(QApplication::applicationDisplayName());
    box->setText(text);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->setIcon(type == TMsgDlgType::mtWarning ? QMessageBox::Warning
                 : type == TMsgDlgType::mtError ? QMessageBox::Critical
                                                : QMessageBox::Information);
    box->setStandardButtons(QMessageBox::Ok);
    notices()[text].box = box;
    // OK ends the notice wherever it shows.
    QObject::connect(box, &QObject::destroyed, [text] {
        // withdrawNotice may have removed the entry already; then there is nothing left to close.
        // A number still 0 means no reply has come, and the reply's handler will close the
        // notification.
        auto it = notices().find(text);
        if (it == notices().end())
            return;
        if (it->second.notification)
            closeNotification(it->second.notification);
        notices().erase(it);
    });
    box->show();
    notify(text, type);
}

void withdrawNotice(const QString &text)
{
    auto it = notices().find(text);
    if (it == notices().end())
        return;
    // Copied because erase invalidates the iterator. The entry goes before the box is closed, so
    // the destroyed handler finds nothing and does not close the notification a second time.
    const Notice notice = it->second;
    notices().erase(it);
    if (notice.notification)
        closeNotification(notice.notification);
    if (notice.box)
        notice.box->close();
}

void Terminate()
{
    // quit has no effect before the event loop runs, so the flag keeps the request for start-up
    // code to read through terminateRequested.
    terminating = true;
    QCoreApplication::quit();
}

bool terminateRequested()
{
    return terminating;
}

void resetTerminate()
{
    // Clears only the flag; a quit already under way is not called back.
    terminating = false;
}

QString shownMessage()
{
    // Finds the boxes of both MessageDlg and ShowNotice, as both carry this object name. With
    // several on screen the first in Qt's list is taken.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("message") && w->isVisible())
            if (auto *box = qobject_cast<QMessageBox *>(w))
                return box->text();
    return {};
}
