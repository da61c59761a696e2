#include "shell/remote.h"

#include "shell/report.h"
#include "shell/singleinstance.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>

#include <cstdio>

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
            client->write(QJsonDocument(makeReport()).toJson(QJsonDocument::Indented));
            client->disconnectFromServer();
        }
    });
}

int printRunningReport()
{
    QLocalSocket socket;
    socket.connectToServer(remoteSocketPath(), QIODevice::ReadOnly);
    if (!socket.waitForConnected(3000)) {
        std::fprintf(stderr, "sonvane: no running Sonvane answers at %s\n", qPrintable(remoteSocketPath()));
        return 1;
    }
    QByteArray report;
    while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(5000))
        report += socket.readAll();
    report += socket.readAll();
    if (report.isEmpty()) {
        std::fprintf(stderr, "sonvane: the running Sonvane gave no report\n");
        return 1;
    }
    std::fwrite(report.constData(), 1, static_cast<std::size_t>(report.size()), stdout);
    return 0;
}
