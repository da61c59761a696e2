#include "ui/traywatch.h"

#include "ui/statusnotifier.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <qpa/qplatformnativeinterface.h>

namespace {
const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
}

TTrayWatch::TTrayWatch(QObject *parent) : QObject(parent)
{
    // Qt's X11 connection follows the tray selection's owner (a MANAGER
    // message when a tray takes it, the tray window's end when it goes) and
    // tells its native interface; only the xcb platform has the signal.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        if (QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface()) {
            connect(native, SIGNAL(systemTrayWindowChanged(QScreen *)), this, SLOT(xembedChanged()));
            // The watch starts with the first look.
            QSystemTrayIcon::isSystemTrayAvailable();
        }

    static int count = 0;
    busName = QStringLiteral("sonvane-tray-watch-%1").arg(++count);
    QDBusConnection bus = sessionBusFor(busName);
    if (bus.isConnected()) {
        sniHost = bus.interface()->isServiceRegistered(WatcherService);
        sniWatcher = new QDBusServiceWatcher(WatcherService, bus,
                                             QDBusServiceWatcher::WatchForRegistration
                                                 | QDBusServiceWatcher::WatchForUnregistration,
                                             this);
        connect(sniWatcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
            sniHost = true;
            emit changed();
        });
        connect(sniWatcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
            sniHost = false;
            emit changed();
        });
    }
}

TTrayWatch::~TTrayWatch()
{
    delete sniWatcher;
    QDBusConnection::disconnectFromBus(busName);
}

bool TTrayWatch::available() const
{
    return sniHost || QSystemTrayIcon::isSystemTrayAvailable();
}

void TTrayWatch::xembedChanged()
{
    emit changed();
}
