// A stand-in for KDE's global shortcut service on a private session bus:
// it takes registrations, prints each call on standard output, and presses
// a shortcut when asked through its component's invokeShortcut, as KDE's
// own does.
//   fake_kglobalaccel   (with DBUS_SESSION_BUS_ADDRESS set)

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <cstdio>

namespace {

// Answers shortcut calls over D-Bus and reports them as lines, flushed at once so a reader on a
// pipe need not wait. A client asks the object at /kglobalaccel for a component, gets a path, and
// calls invokeShortcut there, which prints and signals the press. Registrations are printed, not
// stored.
void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

} // namespace

class Component : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kglobalaccel.Component")

public:
    Component(const QString &name, QObject *parent) : QObject(parent), name(name) {}

public slots:
    Q_SCRIPTABLE void invokeShortcut(const QString &action)
    {
        say(QStringLiteral("pressed %1").arg(action));
        // Exported as a scriptable member, so the signal goes out on the bus from this component's
        // path.
        emit globalShortcutPressed(name, action, QDateTime::currentMSecsSinceEpoch());
    }

signals:
    Q_SCRIPTABLE void globalShortcutPressed(const QString &component, const QString &action, qlonglong timestamp);

private:
    QString name;
};

class GlobalAccel : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.KGlobalAccel")

public slots:
    Q_SCRIPTABLE void doRegister(const QStringList &id) { say(QStringLiteral("register %1").arg(id.join(u'/'))); }
    Q_SCRIPTABLE QList<int> setShortcut(const QStringList &id, const QList<int> &keys, uint flags)
    {
        // value() yields an empty string or 0 past a list's end: {"app", "mute"} with no keys and
        // flags 2 prints "shortcut mute 0 2".
        say(QStringLiteral("shortcut %1 %2 %3").arg(id.value(1)).arg(keys.value(0)).arg(flags));
        return keys;
    }
    Q_SCRIPTABLE void setInactive(const QStringList &id) { say(QStringLiteral("inactive %1").arg(id.value(1))); }
    Q_SCRIPTABLE QDBusObjectPath getComponent(const QString &name)
    {
        const QString path = QStringLiteral("/component/") + name;
        // One path holds one object, so a repeated name gets the same path and no new Component.
        // The parent deletes them.
        if (!components.contains(name)) {
            components << name;
            QDBusConnection::sessionBus().registerObject(path, new Component(name, this),
                                                         QDBusConnection::ExportScriptableContents);
        }
        return QDBusObjectPath(path);
    }

private:
    QStringList components;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    GlobalAccel accel;
    // The object is in place before the name is claimed, so a client waiting for the name finds
    // it.
    if (!bus.registerObject(QStringLiteral("/kglobalaccel"), &accel, QDBusConnection::ExportScriptableContents)
        || !bus.registerService(QStringLiteral("org.kde.kglobalaccel"))) {
        std::fprintf(stderr, "fake_kglobalaccel: no session bus to serve on\n");
        return 1;
    }
    say(QStringLiteral("ready"));
    return app.exec();
}

#include "kglobalaccel.moc"
