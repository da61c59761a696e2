// A notification-area icon that shows a picture of the store by name.
#pragma once

#include <QSystemTrayIcon>

#include <functional>

class QTimer;
class TStatusNotifierItem;

class TTrayIcon : public QSystemTrayIcon
{
    Q_OBJECT
public:
    TTrayIcon(QObject *parent, const char *name, const QString &hint, const QString &picture);

    QString Picture() const { return FPicture; }
    void setPicture(const QString &name);

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void()> OnMiddleClick;
    // Whole notches of the wheel over the icon, positive away from the user.
    std::function<void(int notches)> OnWheel;

    // Wheel turns in eighths of a degree (120 a notch); parts of a notch add
    // up until they make one.
    void wheel(int angleDelta);

    // An icon that takes the wheel shows as a StatusNotifierItem of our own
    // where the session bus has a watcher (Qt's item reports no wheel), and
    // as Qt's icon elsewhere (XEmbed trays).  These hide QSystemTrayIcon's
    // own so that every caller goes through the choice.
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    void setVisible(bool visible);
    bool isVisible() const;
    void setToolTip(const QString &tip);
    // A notification area came or went: a shown icon chooses again how to
    // show itself, and docks in the new one.
    void trayChanged();
    TStatusNotifierItem *statusNotifier() const { return sni; }
    // A click waits to see whether a second one makes it a double click.
    bool clickPending() const;

protected:
    // On an XEmbed tray Qt hands the icon window's wheel events to the icon.
    bool event(QEvent *e) override;
    // Qt's XEmbed icon window turns the second of two quick middle clicks
    // into a double click that it drops; this counts it as the click it is.
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // An icon that answers a double click runs its click only once the
    // double-click interval has passed without a second click.
    QTimer *clickTimer = nullptr;
    QString FPicture;
    int wheelRemainder = 0;
    TStatusNotifierItem *sni = nullptr;
    bool filtering = false;
    bool wanted = false; // shown by the program, whether a tray shows it or not
};
