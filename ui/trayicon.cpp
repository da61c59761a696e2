#include "ui/trayicon.h"

#include "ui/pictures.h"
#include "ui/statusnotifier.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <QWheelEvent>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformsystemtrayicon.h>
#include <qpa/qplatformtheme.h>

#include <memory>

TTrayIcon::TTrayIcon(QObject *parent, const char *name, const QString &hint, const QString &picture)
    : QSystemTrayIcon(parent)
{
    setObjectName(QLatin1String(name));
    setToolTip(hint);
    setPicture(picture);
    clickTimer = new QTimer(this);
    clickTimer->setSingleShot(true);
    connect(clickTimer, &QTimer::timeout, this, [this] {
        if (OnClick)
            OnClick();
    });
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
        if (reason == Trigger && OnClick) {
            // The first click of a double click shows or hides nothing.
            if (OnDblClick) {
                if (!clickTimer->isActive()) {
                    clickTimer->setInterval(QApplication::doubleClickInterval());
                    clickTimer->start();
                }
            } else {
                OnClick();
            }
        } else if (reason == DoubleClick && OnDblClick) {
            clickTimer->stop();
            OnDblClick();
        } else if (reason == MiddleClick && OnMiddleClick) {
            OnMiddleClick();
        }
    });
}

bool TTrayIcon::clickPending() const
{
    return clickTimer->isActive();
}

void TTrayIcon::setPicture(const QString &name)
{
    if (name == FPicture)
        return;
    FPicture = name;
    QIcon icon;
    for (qreal dpr : {1.0, 2.0})
        icon.addPixmap(Pictures::get(name, dpr));
    setIcon(icon);
    if (sni)
        sni->setIcon(icon);
}

void TTrayIcon::setToolTip(const QString &tip)
{
    QSystemTrayIcon::setToolTip(tip);
    if (sni)
        sni->setToolTip(tip);
}

namespace {

// Whether Qt shows its own icons as StatusNotifierItems.  It decides once,
// when the first icon is made: a watcher that comes later finds Qt's icons
// on XEmbed, where such a host does not look for them.
bool qtShowsItems()
{
    static const bool shows = [] {
        QPlatformTheme *theme = QGuiApplicationPrivate::platformTheme();
        const std::unique_ptr<QPlatformSystemTrayIcon> probe(theme ? theme->createPlatformSystemTrayIcon() : nullptr);
        return probe != nullptr;
    }();
    return shows;
}

} // namespace

void TTrayIcon::setVisible(bool visible)
{
    wanted = visible;
    // The wheel needs an item of our own; so does an icon Qt would dock
    // only in an XEmbed tray.
    if (visible && !sni && (OnWheel || !qtShowsItems())) {
        sni = new TStatusNotifierItem(this);
        // The playback icon is Sonvane's item; the others say whose they are.
        sni->id = OnWheel ? QStringLiteral("sonvane")
                          : QStringLiteral("sonvane-%1-%2").arg(parent()->objectName(), objectName());
        sni->title = QStringLiteral("Sonvane");
        sni->icon = icon();
        sni->toolTip = toolTip();
        sni->OnActivate = [this](QPoint) { emit activated(Trigger); };
        sni->OnSecondaryActivate = [this](QPoint) { emit activated(MiddleClick); };
        sni->OnContextMenu = [this](QPoint at) {
            if (contextMenu())
                contextMenu()->popup(at);
        };
        sni->OnScroll = [this](int delta, Qt::Orientation orientation) {
            if (orientation == Qt::Vertical)
                wheel(delta);
        };
        if (!sni->registerItem()) {
            delete sni;
            sni = nullptr;
        }
    }
    if (sni) {
        sni->setActive(visible);
        // An icon docked in an XEmbed tray before the watcher came leaves it.
        QSystemTrayIcon::setVisible(false);
        return;
    }
    if (visible && OnMiddleClick && !filtering) {
        qApp->installEventFilter(this);
        filtering = true;
    }
    QSystemTrayIcon::setVisible(visible);
}

void TTrayIcon::trayChanged()
{
    if (!wanted)
        return;
    // Qt docks a shown icon in a tray that replaces another, but not always
    // in one that comes where there was none: dock it again.
    if (!sni && QSystemTrayIcon::isSystemTrayAvailable())
        QSystemTrayIcon::setVisible(false);
    setVisible(true);
}

bool TTrayIcon::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick && watched->inherits("QSystemTrayIconSys")) {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::MiddleButton && geometry().contains(m->globalPosition().toPoint())) {
            if (OnMiddleClick)
                OnMiddleClick();
            return true;
        }
    }
    return QSystemTrayIcon::eventFilter(watched, e);
}

bool TTrayIcon::isVisible() const
{
    return sni ? sni->active : QSystemTrayIcon::isVisible();
}

void TTrayIcon::wheel(int angleDelta)
{
    wheelRemainder += angleDelta;
    const int notches = wheelRemainder / 120;
    wheelRemainder %= 120;
    if (notches != 0 && OnWheel)
        OnWheel(notches);
}

bool TTrayIcon::event(QEvent *e)
{
    if (e->type() == QEvent::Wheel) {
        wheel(static_cast<QWheelEvent *>(e)->angleDelta().y());
        e->accept();
        return true;
    }
    return QSystemTrayIcon::event(e);
}
