// The program as a command: options, card files and the single instance.

#include "helpers.h"
#include "ui/desktop.h"
#include "shell/entry.h"
#include "shell/globals.h"
#include "shell/windows.h"
#include "shell/listdevices.h"
#include "shell/report.h"
#include "ui/widgets.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <tuple>
#include <vector>

namespace {

// What one run of the program left behind. The status is its exit code, or -1 when it did not
// finish.
struct ProcessResult
{
    int status;
    QString out, err;
};

ProcessResult runSonvane(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SONVANE_BINARY), args);
    if (!p.waitForFinished(30000)) {
        // Ended and waited for, so that no process is left running when p is destroyed. The caller
        // sees -1, which matches none of the expected exit codes.
        p.kill();
        p.waitForFinished();
        return {-1, {}, QStringLiteral("timed out")};
    }
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString card(const char *name)
{
    return sourceDir() + QStringLiteral("/cards/") + QLatin1String(name);
}

TEST(CommandLine, ListDevicesPrintsEveryExampleCardsTree)
{
    const QStringList files = QDir(sourceDir() + QStringLiteral("/cards")).entryList({QStringLiteral("*.json")});
    // Card files are found by listing the directory, so a new example card is tested without a
    // change here.
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const ProcessResult r = runSonvane({QStringLiteral("--virtual-cards"), card(qPrintable(file)), QStringLiteral("--list-devices")});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("Device 0: \""))) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QStringLiteral("Destination 0:")));
    }
    // This also covers the "=" form of the option and a list of two files. Devices are numbered in
    // the order of the list, so the codec is device 1.
    const ProcessResult two = runSonvane({QStringLiteral("--virtual-cards=%1,%2").arg(card("usb-headset.json"), card("classic-codec.json")),
                                QStringLiteral("--list-devices")});
    EXPECT_EQ(two.status, 0);
    EXPECT_TRUE(two.out.contains(QStringLiteral("Device 1: \"Classic AC97 Codec\"")));
    // A MUX prints one value per item, and a single 1 marks the selected one: here the first of
    // six.
    EXPECT_TRUE(two.out.contains(QStringLiteral(
        "Control 0: MUX (0x70010001) \"Recording Source\" flags uniform,multiple, items 6, values 1,0,0,0,0,0")))
        << two.out.toStdString();
}

TEST(CommandLine, BadInputExitsWithStatusTwoAndOneMessage)
{
    QTemporaryDir dir;
    QFile broken(dir.filePath(QStringLiteral("broken.json")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{\"name\": \"Half");
    broken.close();
    struct Case
    {
        QStringList args;
        QString message;
    };
    const Case cases[] = {
        {{QStringLiteral("--virtual-cards"), broken.fileName(), QStringLiteral("--list-devices")},
         QStringLiteral("sonvane: %1: not valid JSON at line 1").arg(broken.fileName())},
        {{QStringLiteral("--virtual-cards"), dir.filePath(QStringLiteral("none.json"))},
         QStringLiteral("cannot read the card file")},
        {{QStringLiteral("--virtual-cards")}, QStringLiteral("--virtual-cards needs a list of card files")},
        {{QStringLiteral("--loud")}, QStringLiteral("sonvane: unknown option \"--loud\"")},
    };
    // Both the status and the error text are checked. The message is looked for anywhere in the
    // text, which is why some cases leave out the "sonvane: " prefix, while the count of line ends
    // makes sure nothing else was printed.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProcessResult r = runSonvane(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << "one line";
    }
}

TEST(CommandLine, ReportPrintsTheStateOfBothMixers)
{
    const ProcessResult r = runSonvane({QStringLiteral("--virtual-cards"), card("classic-codec.json"), QStringLiteral("--report")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    // Stops the test here if the output is not JSON. An unparsed document yields an empty object,
    // and the checks below would then fail one by one without saying why.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.left(200).toStdString();
    const QJsonObject state = report[QStringLiteral("state")].toObject();
    EXPECT_EQ(state[QStringLiteral("playDest")].toInt(), 0);
    EXPECT_EQ(state[QStringLiteral("recDest")].toInt(), 1);
    EXPECT_TRUE(state[QStringLiteral("hasBass")].toBool());
    EXPECT_EQ(state[QStringLiteral("muxIndex")].toInt(), 0);
    EXPECT_EQ(state[QStringLiteral("busyState")].toInt(), 0);
    const QJsonObject play = report[QStringLiteral("playback")].toObject();
    // 799 pixels: 11 slots of 71 and 18 more.
    EXPECT_EQ(play[QStringLiteral("width")].toInt(), 11 * 71 + 18) << "the tone panel and ten strips";
    EXPECT_EQ(play[QStringLiteral("title")].toString(), "Master Volume Classic AC97 Codec");
    // The array starts at 0 while strips are counted from 1, so index 5 is the sixth strip.
    const QJsonObject strip6 = play[QStringLiteral("strips")].toArray().at(5).toObject();
    EXPECT_EQ(strip6[QStringLiteral("name")].toString(), "Microphone");
    const QJsonObject extra = strip6[QStringLiteral("widgets")].toObject()[QStringLiteral("extra1")].toObject();
    EXPECT_EQ(extra[QStringLiteral("name")].toString(), "co16");
    EXPECT_EQ(extra[QStringLiteral("caption")].toString(), "mic");
    EXPECT_TRUE(extra[QStringLiteral("visible")].toBool());
    const QJsonObject recording = report[QStringLiteral("recording")].toObject();
    EXPECT_EQ(recording[QStringLiteral("title")].toString(), "Recording Control Classic AC97 Codec");
    const QJsonObject recStrip2 = recording[QStringLiteral("strips")].toArray().at(1).toObject();
    // In the recording window the mute button of a source picks what is recorded, so its caption
    // differs from the playback one.
    EXPECT_EQ(recStrip2[QStringLiteral("widgets")].toObject()[QStringLiteral("mute")].toObject()[QStringLiteral("caption")].toString(),
              "select");
    EXPECT_EQ(report[QStringLiteral("cards")].toArray().at(0).toObject()[QStringLiteral("caption")].toString(),
              "Classic AC97 Codec");

    // The system's own devices, whatever this machine has (none is a state,
    // not an error).
    const ProcessResult system = runSonvane({QStringLiteral("--report")});
    EXPECT_EQ(system.status, 0) << system.err.toStdString();
    // The contents depend on the machine, so this checks no more than that the output is a JSON
    // object.
    EXPECT_TRUE(QJsonDocument::fromJson(system.out.toUtf8()).isObject());
}

// The playback window grows a slot of 71 px for each strip past the twelve
// it always has, up to the width of its screen (1280 here).
TEST(CommandLine, ThePlaybackWindowWidensAStripAtATimeUpToTheScreen)
{
    QTemporaryDir dir;
    const QString screens = dir.filePath(QStringLiteral("screens.json"));
    QFile config(screens);
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // Qt's offscreen platform takes its screens from this file, which fixes the width whatever
    // display the test machine has.
    config.write(R"({"screens":[{"name":"wide","x":0,"y":0,"width":1280,"height":800}]})");
    config.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set in the environment of the child process alone; the test's own platform stays as it is.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens);

    struct Case
    {
        int sources;
        int width;
        int shown; // strips in view
    };
    // A window has a slot for each visible strip and one more. With 10 sources and the master that
    // is 12 slots. 941 is 13 * 71 + 18, and 17 slots take 1225. An 18th would need 1296, more than
    // 1280, so 16 sources leave one strip out of view.
    const Case cases[] = {
        {10, 12 * 71 + 18, 11}, {11, 941, 12}, {12, 941 + 71, 13}, {13, 941 + 2 * 71, 14},
        {15, 941 + 4 * 71, 16}, {16, 941 + 4 * 71, 16}, // 17 slots are all that fit
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sources);
        CardLayout layout;
        layout.playSources = c.sources;
        QFile cardFile(dir.filePath(QStringLiteral("card%1.json").arg(c.sources)));
        ASSERT_TRUE(cardFile.open(QIODevice::WriteOnly));
        cardFile.write(QByteArray::fromStdString(layoutCard(layout)));
        cardFile.close();
        const ProcessResult r = runSonvane({QStringLiteral("--virtual-cards"), cardFile.fileName(), QStringLiteral("--report")}, env);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QJsonObject play = QJsonDocument::fromJson(r.out.toUtf8()).object()[QStringLiteral("playback")].toObject();
        EXPECT_EQ(play[QStringLiteral("width")].toInt(), c.width);
        const QJsonArray strips = play[QStringLiteral("strips")].toArray();
        // The report lists hidden strips too: one for the master and one per source, but at least
        // twelve. With 16 sources it lists 17, of which 16 are visible.
        EXPECT_EQ(strips.size(), std::max(12, c.sources + 1));
        int shown = 0;
        for (const QJsonValue &s : strips)
            shown += s[QStringLiteral("visible")].toBool() ? 1 : 0;
        EXPECT_EQ(shown, c.shown);
    }
}

// Every value of every control of every device, read through the driver
// (meters, which move by themselves, left out).
std::vector<int32_t> everyValue(MixerDriver &driver)
{
    // The values are laid out in a fixed order, by device, line and control, so two results can be
    // compared with a plain ==.
    std::vector<int32_t> all;
    for (uint32_t device = 0; device < driver.getNumDevs(); ++device) {
        HMIXER handle = 0;
        MIXERCAPS caps;
        if (driver.open(&handle, device, nullptr) != MMSYSERR_NOERROR
            || driver.getDevCaps(device, &caps) != MMSYSERR_NOERROR)
            continue;
        // The lines are gathered first, each destination followed by its sources, and their
        // controls are read in a second pass.
        std::vector<MIXERLINE> lines;
        for (uint32_t d = 0; d < caps.cDestinations; ++d) {
            MIXERLINE dest;
            // The index goes in before the call and says which destination is meant. The answer
            // then holds the number of sources for the loop below.
            dest.dwDestination = d;
            driver.getLineInfo(handle, &dest, MIXER_GETLINEINFOF_DESTINATION);
            lines.push_back(dest);
            for (uint32_t s = 0; s < dest.cConnections; ++s) {
                MIXERLINE source;
                source.dwDestination = d;
                source.dwSource = s;
                driver.getLineInfo(handle, &source, MIXER_GETLINEINFOF_SOURCE);
                lines.push_back(source);
            }
        }
        for (const MIXERLINE &line : lines) {
            // Room for as many controls as the line reports, because the request for all of them
            // fills the caller's array.
            std::vector<MIXERCONTROL> controls(line.cControls);
            MIXERLINECONTROLS request;
            request.dwLineID = line.dwLineID;
            request.cControls = line.cControls;
            request.pamxctrl = controls.data();
            driver.getLineControls(handle, &request, MIXER_GETLINECONTROLSF_ALL);
            for (const MIXERCONTROL &c : controls) {
                // The class is part of the type's bits, so masking it out catches every kind of
                // meter. A meter could change between two readings and make the lists differ for
                // no reason.
                if ((c.dwControlType & MIXERCONTROL_CT_CLASS_MASK) == MIXERCONTROL_CT_CLASS_METER)
                    continue;
                MIXERCONTROLDETAILS details;
                details.dwControlID = c.dwControlID;
                // A uniform control is asked for a single channel, since one value stands for all
                // of them; the others are asked for every channel of the line. Items are counted
                // only for a control flagged as multiple, and are 0 otherwise.
                details.cChannels = (c.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM) ? 1 : line.cChannels;
                details.cMultipleItems = (c.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE) ? c.cMultipleItems : 0;
                // The buffer's size is worked out from the channels and items, so both must be set
                // before this line.
                std::vector<int32_t> values(detailEntries(details));
                details.paDetails = values.data();
                // EXPECT and not ASSERT, because a fatal check returns from the function without a
                // value and this one has to return its list.
                EXPECT_EQ(driver.getControlDetails(handle, &details, MIXER_GETCONTROLDETAILSF_VALUE), MMSYSERR_NOERROR);
                all.insert(all.end(), values.begin(), values.end());
            }
        }
        driver.close(handle);
    }
    return all;
}

TEST(CommandLine, ReportAndDeviceListLeaveTheCardAsItWas)
{
    // Values that a write of what the windows show would move: 33333 shows
    // 50 (32750), 64845 shows 99 (65535); the switches are on.
    const std::string uneven = R"({"name":"Uneven","destinations":[
      {"name":"Speakers","type":"speakers","controls":[{"type":"volume","name":"v","values":[33333,64845]},
         {"type":"mute","name":"m","uniform":true,"values":0},{"type":"loudness","name":"Loud","uniform":true,"values":1}],
       "sources":[{"name":"Mic","channels":1,"controls":[{"type":"volume","name":"v","values":[1]},
                  {"type":"onoff","name":"Boost","values":1}]}]},
      {"name":"Recording","type":"wavein","controls":[
         {"type":"mux","name":"Select","uniform":true,"items":2,"values":[0,1]},
         {"type":"volume","name":"Rec","values":[65535,64900]}],
       "sources":[{"name":"Mic","channels":1,"controls":[{"type":"volume","name":"v","values":[33333]}]},
                  {"name":"Line","controls":[{"type":"volume","name":"v","values":[12345,54321]}]}]}]})";
    std::vector<std::string> cards{uneven};
    // The example cards follow the uneven one, so the same checks also run on ordinary values.
    for (const QString &file : QDir(sourceDir() + "/cards").entryList({"*.json"})) {
        QFile f(sourceDir() + "/cards/" + file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        cards.push_back(f.readAll().toStdString());
    }
    for (const std::string &json : cards) {
        // The card is installed in the test's own process, and the report and the list are called
        // as functions. That way the driver can be read before and after.
        VirtualMixerDriver *driver = installCards({json});
        SCOPED_TRACE(driver->card(0).caps.szPname);
        const std::vector<int32_t> before = everyValue(*driver);
        // Clears what the previous card left in the session, so that the report starts afresh.
        session.reset();
        const QJsonObject report = runReport();
        EXPECT_EQ(everyValue(*driver), before) << "--report";
        listDevices();
        EXPECT_EQ(everyValue(*driver), before) << "--list-devices";
        // A read-only state that outlived the report would silently affect whatever writes next.
        EXPECT_FALSE(MixerDriver::readOnly()) << "writes go through again afterwards";

        if (json == uneven) {
            // It shows what the windows show.
            const QJsonObject master = report["playback"]["strips"][0]["widgets"].toObject();
            // The text is a percentage in steps of 655: 33333 / 655 is 50.9, shown as 50, and
            // 64845 / 655 is exactly 99. Writing 50 back would store 32750.
            EXPECT_EQ(master["mainEdit"]["text"].toString(), "50");
            EXPECT_EQ(master["rightEdit"]["text"].toString(), "99");
            // Lime marks a switch that is on: Loud on the master here, and Boost on the microphone
            // below.
            EXPECT_EQ(master["extra1"]["color"].toInt(), clLime);
            const QJsonObject mic = report["playback"]["strips"][1]["widgets"].toObject();
            EXPECT_EQ(mic["extra1"]["color"].toInt(), clLime);
            // The report has both views: the window's text says 50, while the card section keeps
            // the exact 33333.
            EXPECT_EQ(report["playback"]["strips"][0]["card"]["left"].toInt(), 33333) << "the card as it was";
        }
        MixerDriver::install(nullptr);
    }
}

TEST(CommandLine, OptionsAreParsed)
{
    // One command line and what should come of it. When error is set, the other expectations are
    // not looked at.
    struct Case
    {
        QStringList args;
        QStringList cards;
        QStringList show;
        bool list, report;
        QString error;
    };
    // Both spellings of an option are accepted, and repeating --virtual-cards adds to the list. A
    // lone comma holds no file name, so it gets the same message as a missing list.
    const Case cases[] = {
        {{}, {}, {}, false, false, {}},
        {{"--virtual-cards", "a.json,b.json", "--list-devices"}, {"a.json", "b.json"}, {}, true, false, {}},
        {{"--virtual-cards=a.json", "--virtual-cards", "c.json"}, {"a.json", "c.json"}, {}, false, false, {}},
        {{"--show", "play,vu", "--report"}, {}, {"play", "vu"}, false, true, {}},
        {{"--show=rec"}, {}, {"rec"}, false, false, {}},
        {{"--show", "tray"}, {}, {}, false, false, "--show takes play, rec and vu, not \"tray\""},
        {{"--show"}, {}, {}, false, false, "--show needs a list of windows: play, rec, vu"},
        {{"--virtual-cards", ","}, {}, {}, false, false, "--virtual-cards needs a list of card files"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // The program's name goes first, as in a real argument list, so the options start at index
        // 1.
        const CommandLine parsed = parseCommandLine(QStringList{"sonvane"} + c.args);
        EXPECT_EQ(parsed.error, c.error);
        if (!c.error.isEmpty())
            continue;
        EXPECT_EQ(parsed.virtualCards, c.cards);
        EXPECT_EQ(parsed.show, c.show);
        EXPECT_EQ(parsed.listDevices, c.list);
        EXPECT_EQ(parsed.report, c.report);
    }
}

TEST(CommandLine, HelpAndVersion)
{
    const ProcessResult help = runSonvane({QStringLiteral("--help")});
    // Help and version leave with 0 and print on standard output, unlike the error messages, which
    // go to standard error with status 2.
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--virtual-cards")));
    const ProcessResult version = runSonvane({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("Sonvane ")));
}

TEST(CommandLine, ASecondStartSaysSonvaneIsLoadedAndLeavesTheFirstRunning)
{
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A runtime directory of its own keeps this test apart from a Sonvane already running on the
    // machine. The three kinds of start below share env, so they find one another.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // No display is needed, and no window or message box appears on the tester's screen.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QStringList args{QStringLiteral("--virtual-cards"), card("classic-codec.json")};

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(SONVANE_BINARY), args);
    ASSERT_TRUE(first.waitForStarted());
    // The first one holds the lock once it answers for its report: it takes
    // the lock before it makes its windows.
    for (int i = 0; i < 600 && runSonvane({QStringLiteral("--report-running")}, env).status != 0; ++i)
        QThread::msleep(50);

    // The second start shows its message box; it also says so on standard
    // error, which is what the test reads before closing it.
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(SONVANE_BINARY), args);
    QString err;
    // Up to 300 waits of 100 ms, about half a minute. The text is collected across the rounds
    // because it may arrive in pieces.
    for (int i = 0; i < 300 && !err.contains(QLatin1String("already loaded")); ++i) {
        second.waitForReadyRead(100);
        err += QString::fromUtf8(second.readAllStandardError());
    }
    EXPECT_TRUE(err.contains(QStringLiteral("sonvane: Sonvane is already loaded..."))) << err.toStdString();
    // The message box waits for someone to close it, so the second process is ended from here.
    second.kill();
    second.waitForFinished();

    // Checked before the test ends the first process itself.
    EXPECT_EQ(first.state(), QProcess::Running) << "the first one is untouched";
    first.kill();
    first.waitForFinished();
}

} // namespace

namespace {

// Sets the variables for as long as it lives (an empty value unsets one).
class Environment
{
public:
    // Each old value is saved before the new one is set. A name should be listed once: a second
    // entry would save the value just set, and the destructor would leave that one behind.
    Environment(std::initializer_list<std::pair<const char *, const char *>> values)
    {
        for (const auto &[name, value] : values) {
            // Whether the variable was set is kept apart from its value, because qgetenv() gives
            // the same empty result for an unset variable and an empty one. The name is stored as
            // a bare pointer, so it must outlive the object, as a string literal does.
            saved.emplace_back(name, qEnvironmentVariableIsSet(name), qgetenv(name));
            if (*value)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
    }
    // Runs when the object goes out of scope, so each round of a loop starts from the variables as
    // they were.
    ~Environment()
    {
        for (const auto &[name, was, value] : saved)
            was ? qputenv(name, value) : qunsetenv(name);
    }

private:
    std::vector<std::tuple<const char *, bool, QByteArray>> saved;
};

} // namespace

// On a Wayland session the mixers go through Xwayland, where a window may
// place itself; the user's own choice of platform stays.
TEST(DisplayPlatform, AWaylandSessionGoesThroughXwayland)
{
    // The three inputs, with "" for a variable that is not set, then the platform expected
    // afterwards and whether a warning is due.
    struct Case
    {
        const char *platform, *wayland, *display;
        const char *chosen; // QT_QPA_PLATFORM afterwards
        bool warned;
    };
    // Qt tries the platforms of a list such as "xcb;wayland" in turn, so native Wayland remains
    // the fallback if xcb cannot start. The variable is filled in when it was empty and both
    // displays are there; in the other cases it keeps its value.
    const Case cases[] = {
        {"", "wayland-0", ":0", "xcb;wayland", false},
        {"wayland", "wayland-0", ":0", "wayland", false},   // the user's choice
        {"offscreen", "wayland-0", ":0", "offscreen", false},
        {"", "wayland-0", "", "", true},                    // no Xwayland: native, and said
        {"", "", ":0", "", false},                          // X11
    };
    for (const Case &c : cases) {
        Environment env{{"QT_QPA_PLATFORM", c.platform}, {"WAYLAND_DISPLAY", c.wayland}, {"DISPLAY", c.display}};
        // The function sets QT_QPA_PLATFORM itself and returns the warning, which is empty when
        // there is nothing to tell. The variable is put back at the end of the round.
        const QString said = chooseDisplayPlatform();
        EXPECT_EQ(qgetenv("QT_QPA_PLATFORM").toStdString(), c.chosen) << c.platform << "|" << c.wayland << "|" << c.display;
        EXPECT_EQ(!said.isEmpty(), c.warned) << said.toStdString();
        if (c.warned)
            EXPECT_TRUE(said.contains("magnet")) << "it says what will not work";
    }
}

TEST(DisplayPlatform, DockingIsOffWhereTheCompositorPlacesEveryWindow)
{
    struct Case
    {
        const char *wayland, *desktop, *sway;
        bool places;
    };
    // Either sign of sway is enough, the desktop's name or its socket, and weston is known by
    // name. Without WAYLAND_DISPLAY the name alone does not count, as the last case shows.
    const Case cases[] = {
        {"wayland-0", "sway", "", true},
        {"wayland-0", "", "/run/user/0/sway-ipc.sock", true},
        {"wayland-0", "weston", "", true},
        {"wayland-0", "GNOME", "", false},
        {"wayland-0", "KDE", "", false},
        {"", "sway", "", false}, // not a Wayland session
    };
    for (const Case &c : cases) {
        // All three variables are set or unset in each round, so the session the tests run in
        // cannot sway the answer.
        Environment env{{"WAYLAND_DISPLAY", c.wayland}, {"XDG_CURRENT_DESKTOP", c.desktop}, {"SWAYSOCK", c.sway}};
        EXPECT_EQ(compositorPlacesWindows(), c.places) << c.wayland << "|" << c.desktop << "|" << c.sway;
    }
}
