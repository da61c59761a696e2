// A StatusNotifierItem on the session bus: the tray icon of desktops whose
// notification area speaks D-Bus (KDE Plasma, GNOME's AppIndicator
// extension, many panels).  Qt's own item ignores the wheel; this one
// reports it, along with clicks, middle clicks and the context menu.
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QIcon>
#include <QObject>
#include <QPoint>

#include <functional>

// One picture of an icon: width, height and ARGB32 bytes in network order.
struct SniPixmap
{
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
using SniPixmaps = QList<SniPixmap>;

// The tool tip: icon name, pictures, title and text.
struct SniToolTip
{
    QString iconName;
    SniPixmaps pixmaps;
    QString title;
    QString text;
};

Q_DECLARE_METATYPE(SniPixmap)
Q_DECLARE_METATYPE(SniToolTip)

QDBusArgument &operator<<(QDBusArgument &arg, const SniPixmap &p);
const QDBusArgument &operator>>(const QDBusArgument &arg, SniPixmap &p);
QDBusArgument &operator<<(QDBusArgument &arg, const SniToolTip &t);
const QDBusArgument &operator>>(const QDBusArgument &arg, SniToolTip &t);

// Registers the D-Bus types above; call before marshalling them.
void registerSniTypes();

// The session bus as the environment names it now (tests start their own).
QDBusConnection sessionBusFor(const QString &connectionName);

class TStatusNotifierItem : public QObject
{
    Q_OBJECT
public:
    explicit TStatusNotifierItem(QObject *parent = nullptr);
    ~TStatusNotifierItem() override;

    // Registers the item on its own connection and with the watcher; false
    // when the bus or the watcher is not there.
    bool registerItem();
    bool isRegistered() const { return registered; }
    QString serviceName() const { return service; }

    void setIcon(const QIcon &icon);
    void setToolTip(const QString &text);
    void setActive(bool active);

    QString title;
    QString id;
    QIcon icon;
    QString toolTip;
    bool active = false;

    std::function<void(QPoint)> OnActivate;
    std::function<void(QPoint)> OnSecondaryActivate;
    std::function<void(QPoint)> OnContextMenu;
    std::function<void(int delta, Qt::Orientation)> OnScroll;

    SniPixmaps pixmaps() const;

signals:
    void NewIcon();
    void NewToolTip();
    void NewStatus(const QString &status);

private:
    QString service;
    bool registered = false;
};

// The org.kde.StatusNotifierItem interface of an item.
class TStatusNotifierAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ Category)
    Q_PROPERTY(QString Id READ Id)
    Q_PROPERTY(QString Title READ Title)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(int WindowId READ WindowId)
    Q_PROPERTY(QString IconName READ IconName)
    Q_PROPERTY(SniPixmaps IconPixmap READ IconPixmap)
    Q_PROPERTY(QString OverlayIconName READ OverlayIconName)
    Q_PROPERTY(SniPixmaps OverlayIconPixmap READ OverlayIconPixmap)
    Q_PROPERTY(QString AttentionIconName READ AttentionIconName)
    Q_PROPERTY(SniPixmaps AttentionIconPixmap READ AttentionIconPixmap)
    Q_PROPERTY(QString AttentionMovieName READ AttentionMovieName)
    Q_PROPERTY(SniToolTip ToolTip READ ToolTip)
    Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ Menu)
public:
    explicit TStatusNotifierAdaptor(TStatusNotifierItem *item);

    QString Category() const { return QStringLiteral("Hardware"); }
    QString Id() const { return item->id; }
    QString Title() const { return item->title; }
    QString Status() const { return item->active ? QStringLiteral("Active") : QStringLiteral("Passive"); }
    int WindowId() const { return 0; }
    QString IconName() const { return {}; }
    SniPixmaps IconPixmap() const { return item->pixmaps(); }
    QString OverlayIconName() const { return {}; }
    SniPixmaps OverlayIconPixmap() const { return {}; }
    QString AttentionIconName() const { return {}; }
    SniPixmaps AttentionIconPixmap() const { return {}; }
    QString AttentionMovieName() const { return {}; }
    SniToolTip ToolTip() const;
    bool ItemIsMenu() const { return false; }
    // No exported menu: hosts ask for the item's own menu with ContextMenu.
    QDBusObjectPath Menu() const { return QDBusObjectPath(QStringLiteral("/NO_DBUSMENU")); }

public slots:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString &orientation);

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString &status);

private:
    TStatusNotifierItem *item;
};
