#include "shell/remote.h"

#include "shell/report.h"
#include "shell/singleinstance.h"

#include "shell/globals.h"
#include "shell/windows.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/rec.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>

#include <QTimer>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

// A request is one short line; anything longer is not ours.
constexpr qint64 MaxRequest = 256;

// Shows a window as its tray icon does, then brings it to the front with
// the keyboard, once the window system has it.
void showAndActivate(TSkinWindow *w, const std::function<void()> &trayClick)
{
    if (!w->isVisible())
        trayClick();
    QTimer::singleShot(0, w, [w] {
        w->raise();
        w->activateWindow();
    });
}

// Runs a request: "report", or "show" and a list of windows.
QByteArray answer(const QByteArray &request)
{
    const QList<QByteArray> words = request.trimmed().split(' ');
    if (words.value(0) == "report")
        return QJsonDocument(makeReport()).toJson(QJsonDocument::Indented);
    if (words.value(0) != "show" || words.size() < 2)
        return "unknown request\n";
    const QStringList windows = QString::fromLatin1(words.mid(1).join(' ')).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &w : windows)
        if (w != QLatin1String("play") && w != QLatin1String("rec") && w != QLatin1String("vu"))
            return "unknown window\n";
    if (session.startingUp) {
        // The start shows them once it is over.
        for (const QString &w : windows)
            if (!session.windowsToShow.contains(w))
                session.windowsToShow << w;
        return "ok\n";
    }
    if (windows.contains(QLatin1String("vu")))
        showAndActivate(Form2, [] { Form2->TrayIconF1Click(); });
    if (windows.contains(QLatin1String("rec")))
        showAndActivate(rec, [] { rec->TrayIconF1Click(); });
    if (windows.contains(QLatin1String("play")))
        showAndActivate(Form1, [] { Form1->TrayIconF1Click(); });
    return "ok\n";
}

} // namespace

QString remoteSocketPath()
{
    return QFileInfo(SingleInstanceLock::defaultPath()).absolutePath() + QStringLiteral("/Sonvane.socket");
}

void startRemoteServer(QObject *parent)
{
    auto *server = new QLocalServer(parent);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // The instance holds the lock, so a socket left there is a dead one's.
    QLocalServer::removeServer(remoteSocketPath());
    if (!server->listen(remoteSocketPath())) {
        std::fprintf(stderr, "sonvane: cannot answer --report-running at %s: %s\n",
                     qPrintable(remoteSocketPath()), qPrintable(server->errorString()));
        return;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket *client = server->nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            // The request comes as one line; a client that says nothing
            // useful is let go.
            QObject::connect(client, &QLocalSocket::readyRead, client, [client] {
                if (!client->canReadLine() && client->bytesAvailable() < MaxRequest)
                    return;
                const QByteArray request = client->readLine(MaxRequest);
                client->write(request.endsWith('\n') ? answer(request) : QByteArray("request too long\n"));
                client->disconnectFromServer();
            });
            QTimer::singleShot(5000, client, [client] { client->abort(); });
        }
    });
}

namespace {

// Sends one request to the running instance and gathers its answer; none
// when no instance answers.
std::optional<QByteArray> ask(const QByteArray &request, bool quiet = false)
{
    QLocalSocket socket;
    socket.connectToServer(remoteSocketPath());
    if (!socket.waitForConnected(3000)) {
        if (!quiet)
            std::fprintf(stderr, "sonvane: no running Sonvane answers at %s\n", qPrintable(remoteSocketPath()));
        return std::nullopt;
    }
    socket.write(request + '\n');
    socket.waitForBytesWritten(3000);
    QByteArray reply;
    while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(5000))
        reply += socket.readAll();
    return reply + socket.readAll();
}

} // namespace

bool askRunningToShow(const QStringList &windows)
{
    return ask("show " + windows.join(QLatin1Char(',')).toLatin1(), true) == "ok\n";
}

int printRunningReport()
{
    const std::optional<QByteArray> reply = ask("report");
    if (!reply)
        return 1;
    const QByteArray &report = *reply;
    if (report.isEmpty()) {
        std::fprintf(stderr, "sonvane: the running Sonvane gave no report\n");
        return 1;
    }
    std::fwrite(report.constData(), 1, static_cast<std::size_t>(report.size()), stdout);
    return 0;
}
