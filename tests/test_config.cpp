// The configuration file: where it lives, reading its lines, saving and
// reading back, damaged and special files, and the window positions it
// keeps.

#include "helpers.h"
#include "mixer/drivers/regularfile.h"
#include "shell/config.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/rec.h"
#include "ui/volumekeys.h"
#include "ui/widgets.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Each test puts chosen bytes at configPath(), builds the windows over example cards, and compares
// check boxes, menu marks, positions and recorded messages with what those bytes should give.
// Tests of saving go the other way: they change the widgets, save, and compare the file byte for
// byte. The file has to be in place before the windows are created, because its values are already
// applied when createWindows() returns. The windows, the session, the messages and configHeader
// are globals, so a test that runs several cases destroys the windows and builds them again for
// each one.
class Configuration : public RunningTest
{
protected:
    void TearDown() override
    {
        // Keeps the next test from reading this one's settings. On a symbolic link this removes
        // the link alone, never its target.
        QFile::remove(configPath());
        RunningTest::TearDown();
    }
    // Replaces the whole file. Empty data still makes the folder and an empty file, which the link
    // and special file tests use before putting something else at the path. A failed ASSERT leaves
    // only this helper; the calling test goes on.
    static void writeConfig(const QByteArray &data)
    {
        QDir().mkpath(QFileInfo(configPath()).absolutePath());
        QFile f(configPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // Runs `action` with the configuration folder impossible to make: a file
    // stands where it should be.
    static void withBlockedFolder(const std::function<void()> &action)
    {
        const QByteArray home = qgetenv("XDG_CONFIG_HOME");
        QFile blocker(QString::fromLocal8Bit(home) + "/blocked");
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // With a plain file as a parent in the path, making the folder below it fails whatever
        // rights the user has. The old value was read before this and is put back after the
        // action, so later saves find the real folder again.
        qputenv("XDG_CONFIG_HOME", home + "/blocked");
        action();
        qputenv("XDG_CONFIG_HOME", home);
        QFile::remove(blocker.fileName());
    }
    // The result of open() is not checked: a missing file reads as an empty array, and the
    // caller's comparison then fails.
    static QByteArray readConfig()
    {
        QFile f(configPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    static QString boxes()
    {
        QString out = Form4->tuch->isChecked() ? "1" : "0";
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 22, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21})
            out += Form4->box(n)->isChecked() ? "1" : "0";
        return out;
    }
    static QString options()
    {
        QString out;
        for (QAction *a : {rec->magnet, rec->GreenSilver1, rec->BlackPlay1, rec->BlackRec1})
            out += a->isChecked() ? "1" : "0";
        return out;
    }
};

// withBlockedFolder relies on this: changing the variable while the program runs moves the path
// that the next save uses.
TEST_F(Configuration, ThePathFollowsXdgConfigHome)
{
    EXPECT_EQ(configPath(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/Sonvane by Tarkel Brindlework/Sonvane.ini");
}

TEST_F(Configuration, FileContentsRead)
{
    struct Case
    {
        const char *what;
        QByteArray file;
        QString boxes;
        QString options;
        bool playCentred, recCentred;
        QPoint play, record; // when not centred
    };
    const QString all(23, QLatin1Char('1'));
    const Case cases[] = {
        {"every line", "Sonvane\r\n1" + QByteArray(22, '0') + "\r\n1111\r\n100\r\n200\r\n300\r\n-12\r\n",
         "1" + QString(22, QLatin1Char('0')), "1111", false, false, {100, 200}, {300, -12}},
        {"short and odd flags", "h\r\n01x\r\n0\r\n", "01" + QString(21, QLatin1Char('1')), "0111", true, true, {}, {}},
        {"options off", "h\r\n" + all.toLatin1() + "\r\n0000\r\n", all, "0000", true, true, {}, {}},
        {"trailing blanks are no number, leading ones are", "h\r\n\r\n\r\n40  \r\n\r\n  40  \r\n77\r\n", all, "1111",
         true, false, {}, {40, 77}},
        {"zero keeps the window centred", "h\r\n\r\n\r\n0\r\n50\r\n", all, "1111", true, true, {}, {}},
        {"unix line ends", "h\n" + QByteArray(23, '0') + "\n1111\n5\n6\n7\n8\n", QString(23, QLatin1Char('0')), "1111",
         false, false, {5, 6}, {7, 8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeConfig(c.file);
        // Each pass needs a fresh driver and session under the new windows, so these steps are
        // taken one by one after the file is written.
        driver = installCards({layoutCard({})});
        session.reset();
        createWindows();
        EXPECT_EQ(boxes(), c.boxes.left(1) + c.boxes.mid(1));
        EXPECT_EQ(options(), c.options);
        // Silverborders1 and WhitePlay1 are the opposites of the second and third flags, so each
        // must be checked exactly when its flag is '0'.
        EXPECT_EQ(rec->Silverborders1->isChecked(), c.options[1] == '0');
        EXPECT_EQ(rec->WhitePlay1->isChecked(), c.options[2] == '0');
        EXPECT_EQ(Form1->Color(), c.options[2] == '0' ? clWhite : clBlack) << "the looks apply in the same discovery";
        EXPECT_EQ(Form1->centred, c.playCentred);
        EXPECT_EQ(rec->centred, c.recCentred);
        if (!c.playCentred)
            EXPECT_EQ(Form1->pos(), c.play);
        if (!c.recCentred)
            EXPECT_EQ(rec->pos(), c.record);
        // Short files, odd flags and either kind of line end are accepted silently; the warnings
        // belong to the damaged files tested further down.
        EXPECT_TRUE(messages.texts.empty());
        destroyWindows();
    }
    // The unchecked boxes hide their strips from the first layout on.
    writeConfig("h\r\n1100" + QByteArray(19, '1') + "\r\n");
    driver = installCards({layoutCard({})});
    session.reset();
    createWindows();
    // In "1100" the first flag is tuch, the next leaves box 1 on, and the two zeros are boxes 2
    // and 3. Tag 1 marks a hidden strip.
    EXPECT_EQ(Form1->strip(2).cha->Tag, 1);
    EXPECT_EQ(Form1->strip(3).cha->Tag, 1);
    EXPECT_EQ(Form1->strip(4).cha->x(), 2 * 71 + 10);
}

TEST_F(Configuration, NoFileMeansDefaults)
{
    QFile::remove(configPath());
    start({layoutCard({})});
    EXPECT_EQ(boxes(), QString(23, QLatin1Char('1')));
    EXPECT_EQ(options(), "1111");
    EXPECT_TRUE(rec->volumeKeysItem->isChecked());
    EXPECT_FALSE(rec->notifyItem->isChecked());
    EXPECT_FALSE(rec->aboveFullItem->isChecked());
    EXPECT_TRUE(Form1->centred);
    EXPECT_EQ(Form1->y(), 218);
    EXPECT_EQ(rec->y(), 308);
    // The horizontal centring is settled at the first showing, so x is compared only after show(),
    // while the two heights above hold before it.
    Form1->show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(Form1->geometry().center().x(), screen.center().x()) << "centred at its first showing";
}

TEST_F(Configuration, SaveAndReadBack)
{
    writeConfig("My header\r\n");
    startRunning();
    Form4->box(13)->setChecked(false);
    Form4->tuch->setChecked(false);
    rec->magnet->setChecked(false);
    UserInput::choose(rec->PopupMenu, rec->Silverborders1);
    // BlackRec1 is checked by default, so choosing it switches it off. Silverborders1 above gets
    // checked and takes the mark from GreenSilver1.
    UserInput::choose(rec->PopupMenu, rec->BlackRec1);
    Form1->move(-12, 40);
    rec->move(0, 500);
    rec->volumeKeysItem->setChecked(false);
    rec->notifyItem->setChecked(true);
    UserInput::choose(rec->PopupMenu, rec->aboveFullItem);
    UserInput::choose(rec->PopupMenu, rec->save);
    EXPECT_EQ(messages.texts, std::vector<QString>{"Your new configuration is saved..."});
    EXPECT_TRUE(Form1->topMost());
    EXPECT_EQ(readConfig(),
              "My header\r\n0111111111111" "1011111111\r\n0010\r\n-12\r\n40\r\n0\r\n500\r\n011 5 Super+F12\r\n");
    // The windows are destroyed and built anew, so the values checked below come from the file and
    // not from widgets that still hold them.
    destroyWindows();

    messages.texts.clear();
    start({layoutCard({})});
    EXPECT_TRUE(messages.texts.empty()) << "eight lines are a whole file";
    EXPECT_EQ(boxes(), "0111111111111" "1011111111");
    EXPECT_EQ(options(), "0010");
    EXPECT_FALSE(rec->volumeKeysItem->isChecked());
    EXPECT_TRUE(rec->notifyItem->isChecked());
    EXPECT_TRUE(rec->aboveFullItem->isChecked());
    EXPECT_EQ(Form1->pos(), QPoint(-12, 40));
    EXPECT_TRUE(rec->centred) << "a window saved at Left 0 comes back centred";
    EXPECT_EQ(configHeader, "My header");
}

// Line 8 holds the volume keys' step and the next output's key after its
// two flags: a file written before they came reads with their defaults, a
// value that cannot be read gives the default, and what a later version
// wrote past them is written back as it was.
TEST_F(Configuration, TheEighthLineKeepsTheVolumeKeysChoices)
{
    struct Case
    {
        const char *what;
        QByteArray line8;
        bool keys, notify, above;
        int step;
        const char *outputKey;
        QByteArray saved;
    };
    // Each field falls back on its own: "11 x Super+F11" takes the default step 5 but keeps its
    // key, while "11 0 Hyper+F12" loses both, since neither a step of 0 nor Hyper is accepted. A
    // missing third flag is written as 0, so "01" is saved as "010". In the last case the flags
    // past the third and the words past the key come back unchanged.
    const Case cases[] = {
        {"seven lines", "", true, false, false, 5, "Super+F12", "100 5 Super+F12"},
        {"two flags, as written before", "01", false, true, false, 5, "Super+F12", "010 5 Super+F12"},
        {"volumes above 100 %", "011", false, true, true, 5, "Super+F12", "011 5 Super+F12"},
        {"every field", "11 10 Super+O", true, true, false, 10, "Super+O", "110 10 Super+O"},
        {"a step the menu lacks, no key", "10 3 none", true, false, false, 3, "none", "100 3 none"},
        {"values that cannot be read", "11 0 Hyper+F12", true, true, false, 5, "Super+F12", "110 5 Super+F12"},
        {"no number", "11 x Super+F11", true, true, false, 5, "Super+F11", "110 5 Super+F11"},
        {"what came later is kept", "11011 2 Ctrl+Alt+F9 7 more", true, true, false, 2, "Ctrl+Alt+F9",
         "11011 2 Ctrl+Alt+F9 7 more"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray file = "h\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
        if (!c.line8.isEmpty())
            file += c.line8 + "\r\n";
        writeConfig(file);
        driver = installCards({layoutCard({})});
        session.reset();
        createWindows();
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_EQ(rec->volumeKeysItem->isChecked(), c.keys);
        EXPECT_EQ(rec->notifyItem->isChecked(), c.notify);
        EXPECT_EQ(rec->aboveFullItem->isChecked(), c.above);
        EXPECT_EQ(rec->volumeKeyStep, c.step);
        EXPECT_EQ(rec->outputKey, QLatin1String(c.outputKey));
        QString error;
        EXPECT_TRUE(saveConfiguration(error)) << error.toStdString();
        // Index 7 is the eighth line, and trimmed() takes off the carriage return that splitting
        // at '\n' leaves. value() gives an empty array if the line is absent, so a short file
        // fails the comparison without a crash.
        EXPECT_EQ(readConfig().split('\n').value(7).trimmed(), c.saved);
        destroyWindows();
    }
}

TEST(ShortcutKeys, NamesReadAsKeysWithTheirModifiers)
{
    struct Case
    {
        const char *name;
        uint32_t keysym;
        uint16_t mods;
        int qtKey;
    };
    // Function keys count up from F1 at 0xFFBE: F12 is 11 further at 0xFFC9, F24 is 23 further at
    // 0xFFD5. Modifier bits add up, so Shift+Super is 0x01 + 0x40 = 0x41. A letter gives its lower
    // case keysym. A number past 24, a leading zero, an unknown or repeated modifier and a missing
    // key all give no key. "none" gives keysym 0 as well, so the keysym alone does not tell a
    // chosen "none" from an unreadable name.
    const Case cases[] = {
        {"Super+F12", 0xFFC9, 0x40, int(Qt::META) | Qt::Key_F12},
        {"Shift+Super+F1", 0xFFBE, 0x41, int(Qt::SHIFT) | int(Qt::META) | Qt::Key_F1},
        {"Ctrl+Alt+O", 'o', 0x0C, int(Qt::CTRL) | int(Qt::ALT) | Qt::Key_O},
        {"F24", 0xFFD5, 0, Qt::Key_F24},
        {"Super+7", '7', 0x40, int(Qt::META) | Qt::Key_7},
        {"none", 0, 0, 0},
        {"Super+F25", 0, 0, 0},
        {"Super+F012", 0, 0, 0},
        {"Hyper+F12", 0, 0, 0},
        {"Super+Super+F12", 0, 0, 0},
        {"Super+", 0, 0, 0},
        {"", 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ShortcutKey k = shortcutNamed(QLatin1String(c.name));
        EXPECT_EQ(k.valid(), c.keysym != 0);
        EXPECT_EQ(k.keysym, c.keysym);
        if (k.valid()) {
            EXPECT_EQ(k.mods, c.mods);
            EXPECT_EQ(k.qtKey, c.qtKey);
        }
    }
}

// The check marks of the strips past the design's follow its 23 flags on
// line 2; a reader of the 23 alone reads the line as before.
TEST_F(Configuration, TheChecksOfGrownStripsFollowTheDesignsFlags)
{
    const std::string large = exampleCard("large-card.json"); // strips 13-15 and 11-13 grown
    const std::string small = layoutCard({});
    const QByteArray all(23, '1');
    const auto lineTwo = [] { return readConfig().split('\n').value(1).trimmed(); };
    QFile::remove(configPath());
    configHeader = "h";
    start({large, small});
    Form4->playBox(14)->setChecked(false);
    Form4->recBox(12)->setChecked(false);
    UserInput::choose(rec->PopupMenu, rec->save);
    // The first list starts at playback strip 13 and the second at recording strip 11, so the
    // middle zeros are playback 14 and recording 12.
    EXPECT_EQ(lineTwo(), all + " 101 101");
    destroyWindows();

    // Read back: the strips unchecked hide; the file is not damaged.
    const std::size_t shown = messages.texts.size();
    start({large, small});
    EXPECT_TRUE(configDamage.isEmpty()) << configDamage.toStdString();
    EXPECT_EQ(messages.texts.size(), shown);
    EXPECT_EQ(boxes(), QString(all));
    EXPECT_FALSE(Form4->playBox(14)->isChecked());
    EXPECT_EQ(Form1->strip(14).cha->Tag, 1);
    EXPECT_EQ(Form1->strip(15).cha->Tag, 0);
    EXPECT_EQ(rec->strip(12).cha->Tag, 1);
    EXPECT_EQ(rec->strip(13).cha->Tag, 0);
    destroyWindows();

    // On a card without those strips the marks are kept and saved again, and
    // the strips take them when they come.
    start({small, large});
    UserInput::choose(rec->PopupMenu, rec->save);
    EXPECT_EQ(lineTwo(), all + " 101 101");
    UserInput::choose(rec->PopupMenu, rec->card[1]);
    EXPECT_FALSE(Form4->playBox(14)->isChecked());
    EXPECT_EQ(Form1->strip(14).cha->Tag, 1);
    EXPECT_TRUE(Form4->playBox(15)->isChecked());
    destroyWindows();

    // Lines of an older writer, and ones that leave a list out.
    struct Case
    {
        QByteArray line;
        std::vector<int> playOff, recOff;
    };
    // The lists are told apart by single blanks. In "  10" the playback list between the two
    // blanks is empty, so "10" belongs to recording and hides strip 12. In " 110 0" playback 15
    // and recording 11 are off. Strips for which a list has no flag stay checked.
    const Case cases[] = {
        {all, {}, {}},
        {all + " 0", {13}, {}},
        {all + "  10", {}, {12}},
        {all + " 110 0", {15}, {11}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        writeConfig("h\r\n" + c.line + "\r\n");
        start({large});
        EXPECT_TRUE(configDamage.isEmpty());
        EXPECT_EQ(boxes(), QString(all));
        for (TMixerWindow *w : std::initializer_list<TMixerWindow *>{Form1, rec}) {
            const std::vector<int> &off = w == Form1 ? c.playOff : c.recOff;
            // Goes through every strip of both windows, so a flag applied to the wrong strip or
            // the wrong window fails as well as one that is lost.
            for (Strip &s : w->strips) {
                const bool hidden = std::find(off.begin(), off.end(), s.number) != off.end();
                EXPECT_EQ(s.cha->Tag, hidden ? 1 : 0) << w->objectName().toStdString() << " " << s.number;
            }
        }
        destroyWindows();
    }
}

TEST_F(Configuration, AnEmptyHeaderIsWrittenBackEmpty)
{
    QFile::remove(configPath());
    // The header is a global that outlives the windows, and there is no file here to set it, so
    // one left by an earlier test would otherwise be saved.
    configHeader.clear();
    startRunning();
    UserInput::choose(rec->PopupMenu, rec->save);
    EXPECT_TRUE(readConfig().startsWith("\r\n11111111111111111111111\r\n1111\r\n"));
}

TEST_F(Configuration, AFailedSaveLosesNothing)
{
    writeConfig("Old\r\n1\r\n1111\r\n10\r\n20\r\n30\r\n40\r\n");
    const QByteArray old = readConfig();
    startRunning();
    Form1->move(123, 45);

    // A file size limit makes every write past a few bytes fail.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tiny = saved;
    // Only the soft limit is lowered; the hard one stays, so the process may raise the limit again
    // afterwards.
    tiny.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &tiny);
    UserInput::choose(rec->PopupMenu, rec->save);
    // The limit holds for every file the process writes, so it is lifted before the checks, where
    // a failed ASSERT would leave the test with it still in force.
    setrlimit(RLIMIT_FSIZE, &saved);

    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.types[0], TMsgDlgType::mtError);
    EXPECT_TRUE(messages.texts[0].startsWith("Cannot save ")) << messages.texts[0].toStdString();
    EXPECT_EQ(readConfig(), old) << "the old file is untouched";
    EXPECT_TRUE(Form1->topMost()) << "the mixers come back on top after the error too";
    EXPECT_TRUE(rec->topMost());

    messages.texts.clear();
    // The second way to fail comes before any writing: the folder cannot be made, and the message
    // has to name that cause.
    withBlockedFolder([] { UserInput::choose(rec->PopupMenu, rec->save); });
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_TRUE(messages.texts[0].startsWith("Cannot make the folder")) << messages.texts[0].toStdString();
}

TEST_F(Configuration, AFileNotReadWholeIsKeptAsBakAtTheNextSave)
{
    // The data starts with a zero byte, so its length is passed explicitly; taken as a C string it
    // would be empty. The - 1 drops the terminator that the compiler adds.
    static const char binary[] = "\x00\xff\x01\r\n\x80\x00\r\n\xfe\r\n\x01\x02";
    struct Case
    {
        const char *what;
        QByteArray file;
        const char *reason;
        const char *options; // what applies all the same
    };
    const Case cases[] = {
        {"binary", QByteArray(binary, sizeof binary - 1), "it holds binary data (byte 0 at offset 0)", "1111"},
        {"a line over the limit", "h\r\n" + QByteArray(2000, '1') + "\r\n0000\r\n",
         "line 2 is longer than 1024 characters", "0000"},
        {"larger than the limit", "h\r\n1\r\n0010\r\n" + QByteArray(70000, '\n'), "it is larger than 65536 bytes",
         "0010"},
        {"more than eight lines", "h\r\n1\r\n0100\r\n1\r\n2\r\n3\r\n4\r\n10\r\nmine\r\n",
         "it has more than 8 lines", "0100"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeConfig(c.file);
        // A backup from the case before would otherwise pass for the one this save has to make.
        QFile::remove(backupPath());
        messages.texts.clear();
        messages.types.clear();
        driver = installCards({layoutCard({})});
        session.reset();
        createWindows();
        EXPECT_EQ(options(), c.options);
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.types[0], TMsgDlgType::mtWarning);
        EXPECT_TRUE(messages.texts[0].contains(c.reason)) << messages.texts[0].toStdString();
        EXPECT_TRUE(messages.texts[0].contains(backupPath())) << messages.texts[0].toStdString();

        UserInput::choose(rec->PopupMenu, rec->save);
        QFile kept(backupPath());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.file) << "the old file is kept whole";
        // The new file holds the options that were applied from the damaged one, on a line of
        // their own.
        EXPECT_TRUE(readConfig().contains("\r\n" + QByteArray(c.options) + "\r\n"));

        // Kept once: the next save only replaces the new file.
        QFile::remove(backupPath());
        UserInput::choose(rec->PopupMenu, rec->save);
        EXPECT_FALSE(QFile::exists(backupPath()));
        destroyWindows();
    }
    QFile::remove(backupPath());
}

TEST_F(Configuration, ALinkedFileIsSavedInPlaceOfItsTarget)
{
    QTemporaryDir dotfiles;
    const QString target = dotfiles.filePath(QStringLiteral("Sonvane.ini"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Linked\r\n");
    file.close();
    // Used here to make the folder. The empty file is removed again because QFile::link does not
    // replace an existing one.
    writeConfig({});
    QFile::remove(configPath());
    ASSERT_TRUE(QFile::link(target, configPath()));

    startRunning();
    EXPECT_EQ(configHeader, "Linked");
    Form1->move(77, 88);
    UserInput::choose(rec->PopupMenu, rec->save);
    EXPECT_EQ(messages.texts, std::vector<QString>{"Your new configuration is saved..."});
    EXPECT_EQ(QFileInfo(configPath()).symLinkTarget(), target) << "the link stays a link";
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Reading the target itself shows that the save went through the link: it has the old header
    // and the new position 77, 88.
    EXPECT_TRUE(file.readAll().startsWith("Linked\r\n11111111111111111111111\r\n1111\r\n77\r\n88\r\n"));
    file.close();

    // A link whose target is gone makes the target.
    QFile::remove(target);
    UserInput::choose(rec->PopupMenu, rec->save);
    EXPECT_TRUE(QFileInfo(target).isFile());
    EXPECT_EQ(QFileInfo(configPath()).symLinkTarget(), target);
}

TEST_F(Configuration, ASpecialFileIsNeitherWaitedForNorReplaced)
{
    struct Case
    {
        const char *what;
        std::function<void()> make;
        const char *kind;
        // Differs from the configuration path only for the link: reading names the link, while
        // saving names the device it leads to.
        QString seenAt; // the path the save names as special
    };
    const QString path = configPath();
    // The lambdas refer to path, which outlives them. An ASSERT inside one leaves only the lambda,
    // so a failed setup shows up in the checks that follow.
    const Case cases[] = {
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); }, "a named pipe", path},
        {"a link to a device", [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), path)); }, "a device",
         QStringLiteral("/dev/null")},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(path)); }, "a folder", path},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeConfig({});
        QFile::remove(path);
        c.make();
        messages.texts.clear();
        messages.types.clear();
        startRunning(); // would wait for ever on the pipe
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.types[0], TMsgDlgType::mtError);
        EXPECT_EQ(messages.texts[0], QStringLiteral("Cannot read %1: it is %2, not a regular file").arg(path, c.kind));

        UserInput::choose(rec->PopupMenu, rec->save);
        // Each case gives exactly two errors, one from reading at the start and one from the
        // refused save.
        ASSERT_EQ(messages.texts.size(), 2u);
        EXPECT_EQ(messages.types[1], TMsgDlgType::mtError);
        EXPECT_EQ(messages.texts[1], QStringLiteral("Cannot save %1: %2 is %3, not a regular file; it is left as it is")
                                         .arg(path, c.seenAt, c.kind));
        EXPECT_EQ(specialFileKind(path), c.kind) << "left alone";
        destroyWindows();
        // QFile::remove cannot delete a folder, so that case needs its own removal. isDir()
        // follows links, hence the second test, which keeps the recursive removal away from a
        // link's target.
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

TEST_F(Configuration, PositionsFarBeyondAnyScreenAreClamped)
{
    // The first two values are the limits of a 32-bit int, and the other two are too long even for
    // 64 bits. Reading must keep the sign of each and stop at PositionLimit, so playback and
    // recording end at the same point.
    writeConfig("h\r\n\r\n\r\n2147483647\r\n-2147483648\r\n99999999999999999999999\r\n-99999999999999999999\r\n");
    start({layoutCard({})});
    EXPECT_EQ(Form1->pos(), QPoint(PositionLimit, -PositionLimit));
    EXPECT_EQ(rec->pos(), QPoint(PositionLimit, -PositionLimit));
    UserInput::choose(rec->PopupMenu, rec->save);
    // The save writes the clamped positions, 1000000 and -1000000, and not the numbers that were
    // in the file.
    EXPECT_TRUE(readConfig().endsWith("1000000\r\n-1000000\r\n1000000\r\n-1000000\r\n100 5 Super+F12\r\n"));
    // Showing and docking do their sums without overflow (the sanitizer
    // build checks them), and the windows come on screen.
    Form1->show();
    rec->show();
    rec->dock(true);
    rec->dock(false);
    processEvents();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(Form1->geometry()));
    EXPECT_TRUE(area.contains(rec->geometry()));
}

TEST_F(Configuration, QuitAsksToSave)
{
    QFile::remove(configPath());
    startRunning();
    messages.answer = mrNo;
    rec->Quit1Click();
    EXPECT_EQ(messages.texts, std::vector<QString>{"Do you want to save your configuration before exit?"});
    EXPECT_EQ(messages.types[0], TMsgDlgType::mtConfirmation);
    EXPECT_FALSE(QFile::exists(configPath()));
    EXPECT_TRUE(terminateRequested());
    // The request stays set until it is reset; without this the check after the second quit would
    // pass on the first one's request.
    resetTerminate();

    messages.answer = mrYes;
    // Shown first, so that the check after the click can tell that quitting hides it.
    Form1->show();
    rec->Quit1Click();
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(QFile::exists(configPath()));
    EXPECT_TRUE(terminateRequested());
    resetTerminate();

    // A save that fails on quit says so and keeps Sonvane in the tray.
    messages.texts.clear();
    messages.types.clear();
    // The answer is still mrYes, so this quit tries to save. The question is the first message and
    // the error the second.
    withBlockedFolder([] { rec->Quit1Click(); });
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.types[1], TMsgDlgType::mtError);
    EXPECT_FALSE(terminateRequested());
}

TEST_F(Configuration, SavedPositionsOffEveryScreenOpenVisibleAndStayInTheFile)
{
    const QByteArray file = "Sonvane\r\n\r\n1111\r\n5000\r\n-3000\r\n-900\r\n99999\r\n";
    writeConfig(file);
    startRunning();
    // The tray click and the timer's handler are called directly, so the test does not wait for
    // the timer to run out.
    Form1->trayiconf1bClick();
    Form1->Timer2Timer();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (QWidget *w : std::initializer_list<QWidget *>{Form1, rec}) {
        SCOPED_TRACE(w->objectName().toStdString());
        ASSERT_TRUE(w->isVisible());
        // The whole window has to lie within the available area, not just a corner. These
        // positions are inside PositionLimit, so it is the opening that moves the windows and not
        // the reading.
        EXPECT_TRUE(area.contains(w->geometry())) << w->x() << "," << w->y();
    }
    EXPECT_EQ(readConfig(), file) << "the file keeps what the user saved until the next save";
}

TEST_F(Configuration, TheFirstOpeningPlacesTheMixersDockedAndTheOverPeakWindowBeside)
{
    start({layoutCard({})}); // no configuration file
    session.startingUp = false;
    // The placement checked below is meant for windows without a saved position, so the test stops
    // here if either has one.
    ASSERT_TRUE(Form1->centred && rec->centred);
    Form1->trayiconf1bClick();
    Form1->Timer2Timer();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(rec->y(), Form1->y() + Form1->height()) << "recording below playback";
    EXPECT_EQ(rec->x(), Form1->x() + (Form1->width() - rec->width()) / 2);
    // One pixel of difference is allowed because centres are whole numbers and an odd width or
    // height has to be rounded.
    EXPECT_LE(std::abs(Form1->geometry().center().x() - area.center().x()), 1);
    // Vertically the two docked windows are centred as one block, so the rectangle around both is
    // measured.
    EXPECT_LE(std::abs(Form1->geometry().united(rec->geometry()).center().y() - area.center().y()), 1);

    Form2->show();
    EXPECT_FALSE(Form2->geometry().intersects(Form1->geometry()));
    EXPECT_FALSE(Form2->geometry().intersects(rec->geometry()));
}

} // namespace
