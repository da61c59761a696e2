/*
 * Publishes a tray icon on the session bus and hands the host's clicks and wheel turns back to the
 * program through callbacks. The item holds the state; its adaptor, a child object, answers
 * property reads from that state as it is at the moment of asking. A setter stores the new value
 * and emits a signal, which the adaptor repeats on the bus so that hosts know to read again.
 * Nothing can be seen outside until registerItem succeeds. The item's service name is also the
 * name of its private connection, which is how the destructor finds that connection again.
 */
#include "ui/statusnotifier.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>

namespace {

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString ItemPath = QStringLiteral("/StatusNotifierItem");

} // namespace

// The order written here is the wire layout, (iiay) in D-Bus terms, and the reading operator has
// to follow the same order.
QDBusArgument &operator<<(QDBusArgument &arg, const SniPixmap &p)
{
    arg.beginStructure();
    arg << p.width << p.height << p.bytes;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, SniPixmap &p)
{
    arg.beginStructure();
    arg >> p.width >> p.height >> p.bytes;
    arg.endStructure();
    return arg;
}

// The layout is (sa(iiay)ss); the list in the middle goes through the SniPixmap operators.
QDBusArgument &operator<<(QDBusArgument &arg, const SniToolTip &t)
{
    arg.beginStructure();
    arg << t.iconName << t.pixmaps << t.title << t.text;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, SniToolTip &t)
{
    arg.beginStructure();
    arg >> t.iconName >> t.pixmaps >> t.title >> t.text;
    arg.endStructure();
    return arg;
}

void registerSniTypes()
{
    // A static initialiser runs once, so every later item passes through here at no cost.
    static const bool done = [] {
        qDBusRegisterMetaType<SniPixmap>();
        qDBusRegisterMetaType<SniPixmaps>();
        qDBusRegisterMetaType<SniToolTip>();
        return true;
    }();
    (void)done;
}

QDBusConnection sessionBusFor(const QString &connectionName)
{
    // The address is read each time: the bus library keeps the first one it
    // saw for its own session connection.  Without one, only the usual
    // socket of a desktop session counts: no bus is launched for us.
    QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty()) {
        const QString socket = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
        // An unset directory would leave just "/bus" to look for, so it is tested by itself. The
        // handle returned here opens nothing, and registerItem finds it not connected.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || !QFileInfo(socket).exists())
            return QDBusConnection(connectionName);
        address = QStringLiteral("unix:path=") + socket;
    }
    return QDBusConnection::connectToBus(address, connectionName);
}

// ------------------------------------------------------------------ the item

TStatusNotifierItem::TStatusNotifierItem(QObject *parent) : QObject(parent)
{
    registerSniTypes();
    // Qt's own items take the names ...-<pid>-<n>; ours stay clear of them.
    static int count = 0;
    // With process id 4321 the first item is org.kde.StatusNotifierItem-4321-sonvane1 and the next
    // ends in 2, so two items share neither a bus name nor a connection.
    service = QStringLiteral("org.kde.StatusNotifierItem-%1-sonvane%2")
                  .arg(QCoreApplication::applicationPid())
                  .arg(++count);
    // Has to exist before registerObject, which exports the adaptors it finds on the item; the
    // item owns it as its parent.
    new TStatusNotifierAdaptor(this);
}

TStatusNotifierItem::~TStatusNotifierItem()
{
    if (registered) {
        QDBusConnection bus(service);
        bus.unregisterObject(ItemPath);
        bus.unregisterService(service);
    }
    QDBusConnection::disconnectFromBus(service);
}

bool TStatusNotifierItem::registerItem()
{
    if (registered)
        return true;
    QDBusConnection bus = sessionBusFor(service);
    // The connection is tested first because interface() has nothing to point to without one.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(WatcherService))
        return false;
    // The name and the object come before the call to the watcher, as a host may read the
    // properties as soon as it hears of the item.
    if (!bus.registerService(service) || !bus.registerObject(ItemPath, this, QDBusConnection::ExportAdaptors)) {
        bus.unregisterService(service);
        return false;
    }
    // The watcher's answer is not waited for: it may call back at once.
    QDBusMessage add = QDBusMessage::createMethodCall(WatcherService, WatcherPath, WatcherService,
                                                      QStringLiteral("RegisterStatusNotifierItem"));
    add << service;
    bus.asyncCall(add);
    // A panel that restarts brings a new watcher: tell it again.
    auto *watcher = new QDBusServiceWatcher(WatcherService, bus, QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [bus, add]() mutable { bus.asyncCall(add); });
    registered = true;
    return true;
}

// Unlike the tool tip and the status, an icon is not compared with the old one: each call is
// announced.
void TStatusNotifierItem::setIcon(const QIcon &newIcon)
{
    icon = newIcon;
    emit NewIcon();
}

void TStatusNotifierItem::setToolTip(const QString &text)
{
    if (text == toolTip)
        return;
    toolTip = text;
    emit NewToolTip();
}

void TStatusNotifierItem::setActive(bool on)
{
    // An item starts passive, so a first call with false announces nothing.
    if (on == active)
        return;
    active = on;
    emit NewStatus(on ? QStringLiteral("Active") : QStringLiteral("Passive"));
}

SniPixmaps TStatusNotifierItem::pixmaps() const
{
    SniPixmaps out;
    for (int side : {16, 22, 24, 32, 48}) {
        // An empty icon yields null images, which are skipped, so the list may be empty. The size
        // is taken from the image, as it can differ from the side asked for.
        const QImage image = icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            continue;
        SniPixmap p;
        p.width = image.width();
        p.height = image.height();
        p.bytes.resize(static_cast<qsizetype>(image.width()) * image.height() * 4);
        auto *dst = reinterpret_cast<quint32 *>(p.bytes.data());
        // Packs the rows without gaps, four bytes a pixel. Opaque red, 0xFFFF0000, goes out as FF
        // FF 00 00 whatever the machine's byte order.
        for (int y = 0; y < image.height(); ++y) {
            const auto *src = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                *dst++ = qToBigEndian(src[x]);
        }
        out << p;
    }
    return out;
}

// --------------------------------------------------------------- the adaptor

TStatusNotifierAdaptor::TStatusNotifierAdaptor(TStatusNotifierItem *owner)
    : QDBusAbstractAdaptor(owner), item(owner)
{
    // The signals are connected by hand below; relaying them automatically as well would send each
    // one twice.
    setAutoRelaySignals(false);
    connect(owner, &TStatusNotifierItem::NewIcon, this, &TStatusNotifierAdaptor::NewIcon);
    connect(owner, &TStatusNotifierItem::NewToolTip, this, &TStatusNotifierAdaptor::NewToolTip);
    connect(owner, &TStatusNotifierItem::NewStatus, this, &TStatusNotifierAdaptor::NewStatus);
}

SniToolTip TStatusNotifierAdaptor::ToolTip() const
{
    SniToolTip tip;
    // Hosts show the title in bold and the text below it.
    tip.title = item->title;
    tip.text = item->toolTip;
    return tip;
}

void TStatusNotifierAdaptor::Activate(int x, int y)
{
    // A callback may be unset, and calling an empty std::function throws.
    if (item->OnActivate)
        item->OnActivate(QPoint(x, y));
}

void TStatusNotifierAdaptor::SecondaryActivate(int x, int y)
{
    if (item->OnSecondaryActivate)
        item->OnSecondaryActivate(QPoint(x, y));
}

void TStatusNotifierAdaptor::ContextMenu(int x, int y)
{
    if (item->OnContextMenu)
        item->OnContextMenu(QPoint(x, y));
}

void TStatusNotifierAdaptor::Scroll(int delta, const QString &orientation)
{
    // Case does not matter, and any word other than "horizontal" counts as vertical.
    if (item->OnScroll)
        item->OnScroll(delta, orientation.compare(QLatin1String("horizontal"), Qt::CaseInsensitive) == 0
                                  ? Qt::Horizontal
                                  : Qt::Vertical);
}
