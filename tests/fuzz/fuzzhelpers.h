// What the fuzz targets share: a Qt application made once, a private
// configuration folder, and answered message boxes.
#pragma once

#include "mixer/drivers/virtualdriver.h"
#include "ui/messages.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace fuzz {

// Creates the application (off screen, with widgets when `widgets`) and
// points the configuration at a fresh folder of its own.
inline void startApplication(int *argc, char ***argv, bool widgets)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // In memory where there is such a folder: every save syncs the file.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    QByteArray config = base.toLocal8Bit() + "/sonvane-fuzz-XXXXXX";
    if (!mkdtemp(config.data()))
        std::abort();
    qputenv("XDG_CONFIG_HOME", config);
    if (widgets)
        new QApplication(*argc, *argv);
    else
        new QCoreApplication(*argc, *argv);
    setMessageHook([](const QString &, TMsgDlgType, TMsgDlgButtons) { return int(mrOk); });
}

inline std::optional<VirtualCard> card(const uint8_t *data, size_t size)
{
    try {
        return parseVirtualCard(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)),
                                QStringLiteral("fuzz.json"));
    } catch (const CardFileError &) {
        return std::nullopt;
    }
}

// Drops the notices the run posted, so that they do not pile up.
inline void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::removePostedEvents(nullptr);
}

} // namespace fuzz
