#include "shell/config.h"

#include "mixer/drivers/regularfile.h"
#include "shell/globals.h"
#include "shell/windows.h"
#include "ui/messages.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/rec.h"
#include "ui/volumekeys.h"
#include "ui/widgets.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

QByteArray configHeader;

QString configPath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Sonvane by Tarkel Brindlework/Sonvane.ini");
}

bool parsePosition(const QByteArray &line, int &value)
{
    int i = 0;
    while (i < line.size() && line.at(i) == ' ')
        ++i;
    const QByteArray digits = line.mid(i);
    if (digits.isEmpty())
        return false;
    bool anyDigit = false;
    for (int k = 0; k < digits.size(); ++k) {
        const char c = digits.at(k);
        anyDigit = anyDigit || (c >= '0' && c <= '9');
        if (!((c >= '0' && c <= '9') || (k == 0 && (c == '-' || c == '+'))))
            return false;
    }
    if (!anyDigit)
        return false;
    // Far beyond any screen: kept within the limit, so that no sum of
    // positions and sizes can overflow.
    bool ok = false;
    const qlonglong v = digits.toLongLong(&ok);
    if (!ok)
        value = digits.startsWith('-') ? -PositionLimit : PositionLimit;
    else
        value = static_cast<int>(std::clamp<qlonglong>(v, -PositionLimit, PositionLimit));
    return true;
}

namespace {

// The check boxes in the order of line 2.
std::vector<TCheckBox *> lineTwoBoxes()
{
    std::vector<TCheckBox *> boxes{Form4->tuch};
    for (int n = 1; n <= 11; ++n)
        boxes.push_back(Form4->box(n));
    boxes.push_back(Form4->box(22));
    for (int n = 12; n <= 21; ++n)
        boxes.push_back(Form4->box(n));
    return boxes;
}

// "0" is off; any other character, or none, is on.
bool flag(const QByteArray &line, int position)
{
    return position >= line.size() || line.at(position) != '0';
}

// Line 2 holds the 23 flags of the design's boxes.  The boxes of the strips
// a window grows follow them: a blank, the flags of playback strips 13, 14,
// ..., a blank, the flags of recording strips 11, 12, ...  A reader of the 23
// alone reads the line as it reads one without them.
constexpr int DesignFlags = 23;

// The flags of the extra boxes, from what was saved and what shows: a box
// that exists gives its check mark, one that does not (yet) keeps the saved
// flag.
QByteArray extraFlags(const std::vector<TCheckBox *> &boxes, const QByteArray &saved)
{
    QByteArray out = saved;
    out.resize(std::max<qsizetype>(saved.size(), static_cast<qsizetype>(boxes.size())), '1');
    for (std::size_t i = 0; i < boxes.size(); ++i)
        out[static_cast<qsizetype>(i)] = boxes[i]->isChecked() ? '1' : '0';
    return out;
}

} // namespace

namespace {

constexpr qint64 MaxConfigBytes = 64 * 1024;
constexpr int MaxLineLength = 1024;
// Seven lines, and an eighth for the options that came later: a file
// without it reads with their defaults, and a reader of seven lines reads
// the seven as before.
constexpr int ConfigLines = 8;

// Bytes that no text line of ours holds: a file with them is not ours.
bool isBinary(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F;
}

// What is wrong with the shape of the file's text, or nothing.
QString shapeFault(const QByteArray &data, const QList<QByteArray> &lines)
{
    for (qsizetype i = 0; i < data.size(); ++i)
        if (isBinary(data.at(i)))
            return QCoreApplication::translate("Messages", "it holds binary data (byte %1 at offset %2)")
                .arg(static_cast<unsigned char>(data.at(i))).arg(i);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (lines.at(n).size() > MaxLineLength)
            return QCoreApplication::translate("Messages", "line %1 is longer than %2 characters")
                .arg(n + 1)
                .arg(MaxLineLength);
        if (n >= ConfigLines && !lines.at(n).isEmpty())
            return QCoreApplication::translate("Messages", "it has more than %1 lines").arg(ConfigLines);
    }
    return {};
}

} // namespace

QString configDamage;

namespace {
// What line 8 holds past what this version reads: flags after its two, and
// fields after the output's key.  Written back as they were.
QByteArray laterFlags;
QByteArray laterFields;
} // namespace

void TForm1::optionsClick()
{
    configDamage.clear();
    laterFlags.clear();
    laterFields.clear();
    const QString path = configPath();
    QFile file;
    QString error;
    const OpenResult opened = openRegularFile(file, path, error);
    if (opened == OpenResult::Missing)
        return;
    if (opened != OpenResult::Opened) {
        ShowNotice(QCoreApplication::translate("Messages", "Cannot read %1: %2").arg(path, error),
                   TMsgDlgType::mtError);
        return;
    }
    // Seven short lines; a file beyond the limit is not read whole.
    const QByteArray data = file.read(MaxConfigBytes + 1);
    if (data.size() > MaxConfigBytes)
        configDamage = QCoreApplication::translate("Messages", "it is larger than %1 bytes").arg(MaxConfigBytes);
    else if (file.error() != QFileDevice::NoError)
        configDamage = QCoreApplication::translate("Messages", "reading stopped: %1").arg(file.errorString());
    QList<QByteArray> lines = data.left(MaxConfigBytes).split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    if (configDamage.isEmpty())
        configDamage = shapeFault(data, lines);
    for (QByteArray &line : lines)
        line.truncate(MaxLineLength);
    const auto line = [&](int n) { return n - 1 < lines.size() ? lines.at(n - 1) : QByteArray(); };

    configHeader = line(1);
    const std::vector<TCheckBox *> boxes = lineTwoBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(flag(line(2), static_cast<int>(i)));
    Form4->savedPlay.clear();
    Form4->savedRec.clear();
    if (line(2).size() > DesignFlags && line(2).at(DesignFlags) == ' ') {
        const QList<QByteArray> extras = line(2).mid(DesignFlags + 1).split(' ');
        Form4->savedPlay = extras.value(0);
        Form4->savedRec = extras.value(1);
    }
    for (auto [extra, saved] : {std::pair{&Form4->extraPlay, &Form4->savedPlay},
                                std::pair{&Form4->extraRec, &Form4->savedRec}})
        for (std::size_t i = 0; i < extra->size(); ++i)
            (*extra)[i]->setChecked(flag(*saved, static_cast<int>(i)));

    const QByteArray options = line(3);
    rec->magnet->setChecked(flag(options, 0));
    if (flag(options, 1))
        rec->GreenSilver1Click();
    else
        rec->Silverborders1Click();
    rec->BlackPlay1->setChecked(flag(options, 2));
    rec->WhitePlay1->setChecked(!flag(options, 2));
    rec->BlackRec1->setChecked(flag(options, 3));
    rec->WhiteRec1->setChecked(!flag(options, 3));

    int value = 0;
    if (parsePosition(line(4), value) && value != 0) {
        centred = false;
        move(value, y());
    }
    if (parsePosition(line(5), value) && value != 0)
        move(x(), value);
    if (parsePosition(line(6).trimmed(), value) && value != 0) {
        rec->centred = false;
        rec->move(value, rec->y());
    }
    if (parsePosition(line(7), value) && value != 0)
        rec->move(rec->x(), value);

    // Line 8: the volume keys (on unless "0"), the volume as a desktop
    // notification (off unless "1"), volumes above 100 % (off unless "1");
    // then, after a blank each, the volume
    // keys' step in percent and the next output's key.  A value that cannot
    // be read gives the default; flags and fields past ours are kept for
    // the next save.
    const QByteArray later = line(8);
    const QList<QByteArray> fields = later.split(' ');
    const QByteArray flags = fields.value(0);
    rec->volumeKeysItem->setChecked(flag(flags, 0));
    rec->notifyItem->setChecked(flags.size() > 1 && flags.at(1) == '1');
    rec->aboveFullItem->setChecked(flags.size() > 2 && flags.at(2) == '1');
    laterFlags = flags.mid(3);
    bool number = false;
    const int step = fields.value(1).toInt(&number);
    rec->setVolumeKeyStep(number && step >= 1 && step <= 100 ? step : Trec::DefaultKeyStep);
    const QString key = QString::fromLatin1(fields.value(2));
    rec->setOutputKey(key == QLatin1String("none") || shortcutNamed(key).valid() ? key : Trec::DefaultOutputKey);
    qsizetype blank = -1;
    for (int n = 0; n < 3; ++n)
        if ((blank = later.indexOf(' ', blank + 1)) < 0)
            break;
    laterFields = blank >= 0 ? later.mid(blank + 1) : QByteArray();

    // What could be read applies; the file itself is kept aside at the next
    // save, so that nothing of it is lost.
    if (!configDamage.isEmpty())
        ShowNotice(QCoreApplication::translate(
                       "Messages", "The configuration file %1 could not be read whole: %2. The settings read from "
                                   "it apply; the next save keeps the file as %3 before it writes a new one.")
                       .arg(path, configDamage, backupPath()),
                   TMsgDlgType::mtWarning);
}

QString backupPath()
{
    return configPath() + QStringLiteral(".bak");
}

namespace {

// Where a save of `path` goes: the path itself, or the end of its chain of
// symbolic links, so that a linked file is replaced where it lives and the
// link stays a link.  Anything there but a regular file is refused.
bool saveTarget(const QString &path, QString &target, QString &error)
{
    QString current = path;
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(current);
        if (info.isSymLink()) {
            current = info.symLinkTarget();
            continue;
        }
        const QString kind = specialFileKind(current);
        if (!kind.isEmpty()) {
            error = QCoreApplication::translate("Messages",
                                                "Cannot save %1: %2 is %3, not a regular file; it is left as it is")
                        .arg(path, current, kind);
            return false;
        }
        target = current;
        return true;
    }
    error = QCoreApplication::translate("Messages", "Cannot save %1: too many symbolic links").arg(path);
    return false;
}

// Copies a regular file in one piece: the copy is whole or not made.
bool copyWhole(const QString &from, const QString &to, QString &error)
{
    QFile source;
    if (openRegularFile(source, from, error) != OpenResult::Opened)
        return false;
    QSaveFile copy(to);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = copy.errorString();
        return false;
    }
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(64 * 1024);
        if (source.error() != QFileDevice::NoError || copy.write(chunk) != chunk.size()) {
            error = source.error() != QFileDevice::NoError ? source.errorString() : copy.errorString();
            copy.cancelWriting();
            return false;
        }
    }
    if (!copy.commit()) {
        error = copy.errorString();
        return false;
    }
    return true;
}

} // namespace

// Writes the file in one piece: a failed write leaves the old file as it was.
bool saveConfiguration(QString &error)
{
    const QString path = configPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        error = QCoreApplication::translate("Messages", "Cannot make the folder %1")
                    .arg(QFileInfo(path).absolutePath());
        return false;
    }
    QString target;
    if (!saveTarget(path, target, error))
        return false;
    if (!configDamage.isEmpty() && QFileInfo::exists(target)) {
        QString why;
        if (!copyWhole(target, backupPath(), why)) {
            error = QCoreApplication::translate("Messages",
                                                "Cannot keep the old configuration as %1: %2; %3 is left as it is")
                        .arg(backupPath(), why, path);
            return false;
        }
    }
    QByteArray out = configHeader + "\r\n";
    for (TCheckBox *box : lineTwoBoxes())
        out += box->isChecked() ? '1' : '0';
    const QByteArray play = extraFlags(Form4->extraPlay, Form4->savedPlay);
    const QByteArray record = extraFlags(Form4->extraRec, Form4->savedRec);
    if (!play.isEmpty() || !record.isEmpty())
        out += ' ' + play + (record.isEmpty() ? QByteArray() : ' ' + record);
    out += "\r\n";
    for (QAction *a : {rec->magnet, rec->GreenSilver1, rec->BlackPlay1, rec->BlackRec1})
        out += a->isChecked() ? '1' : '0';
    out += "\r\n";
    for (int v : {Form1->x(), Form1->y(), rec->x(), rec->y()})
        out += QByteArray::number(v) + "\r\n";
    for (QAction *a : {rec->volumeKeysItem, rec->notifyItem, rec->aboveFullItem})
        out += a->isChecked() ? '1' : '0';
    out += laterFlags + ' ' + QByteArray::number(rec->volumeKeyStep) + ' ' + rec->outputKey.toLatin1();
    if (!laterFields.isEmpty())
        out += ' ' + laterFields;
    out += "\r\n";

    // Unbuffered, so that a short write is seen here and the old file stays.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(out) != out.size()) {
        error = QCoreApplication::translate("Messages", "Cannot save %1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = QCoreApplication::translate("Messages", "Cannot save %1: %2").arg(path, file.errorString());
        return false;
    }
    configDamage.clear();
    return true;
}
