/*
 * Checks what a path leads to both before and after opening it, so that a QFile is handed only the
 * descriptor of a regular file. openRegularFile asks stat first, then opens the name and asks
 * fstat about the descriptor, and reports trouble through its result and `error`. specialFileKind
 * asks about a path without opening it. Both take their words from kindOf, whose empty answer
 * means a regular file.
 */
#include "mixer/drivers/regularfile.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("Files", "a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("Files", "a device");
    if (S_ISDIR(mode))
        return QCoreApplication::translate("Files", "a folder");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("Files", "a socket");
    return QCoreApplication::translate("Files", "a special file");
}

QString notRegular(const QString &kind)
{
    return QCoreApplication::translate("Files", "it is %1, not a regular file").arg(kind);
}

} // namespace

QString specialFileKind(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return kindOf(st.st_mode);
}

OpenResult openRegularFile(QFile &file, const QString &path, QString &error)
{
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening: opening some devices already does something.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return errno == ENOENT ? OpenResult::Missing : OpenResult::Refused;
    }
    if (!S_ISREG(st.st_mode)) {
        error = notRegular(kindOf(st.st_mode));
        return OpenResult::Refused;
    }
    // Non-blocking, and checked again on the open file, in case the name
    // was given to something else meanwhile.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return errno == ENOENT ? OpenResult::Missing : OpenResult::Refused;
    }
    // fstat looks at the object that was really opened, whatever the name leads to by now.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A regular mode in this branch means that fstat itself failed, so errno has the reason;
        // otherwise the kind found is the reason.
        error = S_ISREG(st.st_mode) ? QString::fromLocal8Bit(std::strerror(errno)) : notRegular(kindOf(st.st_mode));
        ::close(fd);
        return OpenResult::Refused;
    }
    // AutoCloseHandle makes `file` the owner of the descriptor: closing `file` closes it too.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        error = file.errorString();
        ::close(fd);
        return OpenResult::Refused;
    }
    return OpenResult::Opened;
}
