// The running Sonvane answers the command line on a local socket in the
// user's runtime directory: `sonvane --report-running` prints the report of
// the windows the user is looking at, values on the card included, and
// `sonvane --show play` given to a second start shows and activates that
// window, so that a desktop shortcut can open a mixer.  Only the user can
// reach the socket.
#pragma once

#include <QString>
#include <QStringList>

class QObject;

// The socket's path, next to the single-instance lock.
QString remoteSocketPath();
// Starts answering (the running instance, which holds the lock).
void startRemoteServer(QObject *parent);
// Asks the running instance; prints its report, or a message and returns 1
// when no Sonvane is running.
int printRunningReport();
// Asks the running instance to show and activate `windows` (play, rec,
// vu); false when none answers.
bool askRunningToShow(const QStringList &windows);
