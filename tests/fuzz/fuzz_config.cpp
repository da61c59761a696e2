// A configuration file through the reader, applied to running windows and
// saved.  What is saved must read back to the same file: a save never
// drifts from what it read.

#include "fuzzhelpers.h"
#include "shell/config.h"
#include "shell/entry.h"
#include "shell/globals.h"
#include "shell/windows.h"
#include "ui/form1.h"

#include <QFile>
#include <QFileInfo>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::startApplication(argc, argv, true);
    QDir().mkpath(QFileInfo(configPath()).absolutePath());
    QFile card(QStringLiteral(SONVANE_SOURCE_DIR "/cards/classic-codec.json"));
    if (!card.open(QIODevice::ReadOnly))
        std::abort();
    MixerDriver::install(new VirtualMixerDriver({parseVirtualCard(card.readAll(), card.fileName())}));
    session.reset();
    createWindows();
    return 0;
}

namespace {

void write(const QByteArray &content)
{
    QFile file(configPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        std::abort();
}

QByteArray readBack()
{
    QFile file(configPath());
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

QByteArray readAndSave()
{
    Form1->optionsClick();
    QString error;
    if (!saveConfiguration(error))
        std::abort();
    return readBack();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    write(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    const QByteArray saved = readAndSave();
    if (readAndSave() != saved)
        __builtin_trap();
    fuzz::settle();
    return 0;
}
