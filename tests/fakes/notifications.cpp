// A stand-in for a desktop's notification server on a private session bus:
// it numbers each notification and prints every call on standard output.
//   fake_notifications   (with DBUS_SESSION_BUS_ADDRESS set)

#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

// Serves notification calls from the session bus, printing a line for a notification shown or
// closed. Nothing is kept but the last number given out, so ids are neither looked up nor checked.
class Notifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public slots:
    Q_SCRIPTABLE uint Notify(const QString &, uint replaces, const QString &, const QString &, const QString &body,
                             const QStringList &, const QVariantMap &, int)
    {
        // A nonzero `replaces` is handed back as it came and leaves the counter alone. Calls with
        // 0, 0, 1, 0 return 1, 2, 1, 3.
        const uint id = replaces ? replaces : ++last;
        say(QStringLiteral("notify %1 %2").arg(id).arg(body));
        return id;
    }
    Q_SCRIPTABLE void CloseNotification(uint id) { say(QStringLiteral("close %1").arg(id)); }
    // Clients that ask first learn of plain body text alone, with no actions or markup.
    Q_SCRIPTABLE QStringList GetCapabilities() { return {QStringLiteral("body")}; }

private:
    static void say(const QString &line)
    {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    }
    uint last = 0;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Notifications notifications;
    // The name comes last, and is not claimed if the object fails to register.
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                            QDBusConnection::ExportScriptableContents)
        || !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "fake_notifications: cannot take the service\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "notifications.moc"
