// Opening files that Sonvane reads whole (card files, the configuration)
// without ever blocking: only regular files are opened.
#pragma once

#include <QFile>
#include <QString>

enum class OpenResult {
    Opened,  // the file is open for reading
    Missing, // there is no such file (error says so)
    Refused, // it cannot be read, or is no regular file (error says why)
};

// Opens `path` for reading when it is a regular file, following symbolic
// links.  A named pipe, a device, a socket or a folder is refused at once
// (reading one would wait for a writer or never end); `error` then tells
// what it is.
OpenResult openRegularFile(QFile &file, const QString &path, QString &error);

// What a file system object is, for messages: "a named pipe", "a device",
// "a folder", "a socket" or "a special file"; empty for a regular file or
// one that does not exist.
QString specialFileKind(const QString &path);
