// Watches for a notification area for as long as Sonvane runs: the XEmbed
// tray of the X screen (its selection owner) and the StatusNotifierItem
// watcher on the session bus.  At a login the panel often comes after
// Sonvane, and panels restart; both come and go here.
#pragma once

#include <QObject>

class QDBusServiceWatcher;

class TTrayWatch : public QObject
{
    Q_OBJECT
public:
    explicit TTrayWatch(QObject *parent = nullptr);
    ~TTrayWatch() override;

    // Whether a notification area is there now.
    bool available() const;
    // Whether the session bus has a StatusNotifierItem watcher now.
    bool statusNotifierHost() const { return sniHost; }

signals:
    // A tray or a watcher came or went.
    void changed();

private slots:
    void xembedChanged();

private:
    bool sniHost = false;
    QDBusServiceWatcher *sniWatcher = nullptr;
    QString busName;
};
