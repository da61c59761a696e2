// The running Sonvane answers questions from the command line on a local
// socket in the user's runtime directory: `sonvane --report-running` prints
// the report of the windows the user is looking at, values on the card
// included.  Only the user can reach the socket.
#pragma once

#include <QString>

class QObject;

// The socket's path, next to the single-instance lock.
QString remoteSocketPath();
// Starts answering (the running instance, which holds the lock).
void startRemoteServer(QObject *parent);
// Asks the running instance; prints its report, or a message and returns 1
// when no Sonvane is running.
int printRunningReport();
