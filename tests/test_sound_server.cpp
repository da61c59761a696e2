// The sound-server driver end to end, against a private PulseAudio daemon
// and against PipeWire's PulseAudio server, each in a private runtime
// directory with two null outputs, two null inputs and streams of its own.

#include "helpers.h"
#include "mixer/audiomixer.h"
#include "mixer/drivers/chaineddriver.h"
#include "mixer/drivers/pulsedriver.h"
#include "shell/entry.h"
#include "shell/globals.h"
#include "shell/windows.h"
#include "shell/listdevices.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/rec.h"
#include "ui/widgets.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <pulse/pulseaudio.h>

#include <csignal>
#include <cmath>
#include <unistd.h>

namespace {

enum class Server { PulseAudio, PipeWire };

class SoundServer : public ::testing::TestWithParam<Server>
{
protected:
    void SetUp() override
    {
        const bool pipewire = GetParam() == Server::PipeWire;
        const QStringList needed = pipewire ? QStringList{"pipewire", "pipewire-pulse", "wireplumber", "dbus-run-session", "pactl", "pacat"}
                                            : QStringList{"pulseaudio", "pactl", "pacat"};
        for (const QString &program : needed)
            if (QStandardPaths::findExecutable(program).isEmpty())
                GTEST_SKIP() << program.toStdString() << " is not installed";
        const QByteArray runtime = dir.path().toLocal8Bit();
        qputenv("XDG_RUNTIME_DIR", runtime);
        qputenv("PULSE_RUNTIME_PATH", runtime + "/pulse");
        qputenv("PULSE_SERVER", "unix:" + runtime + "/pulse/native");
        // The session manager keeps the volumes it saw: in here, not in the
        // user's home, so that no test hears another's.
        qputenv("XDG_STATE_HOME", runtime + "/state");
        qputenv("XDG_CONFIG_HOME", runtime + "/config");
        writeTone();
        ASSERT_TRUE(startServer()) << daemon.readAll().toStdString();
        // Two outputs, two inputs, the first of each the default.
        pactl({"load-module", "module-null-sink", "sink_name=one", "sink_properties=device.description=One"});
        pactl({"load-module", "module-null-sink", "sink_name=two", "sink_properties=device.description=Two"});
        for (const char *name : {"mic", "line"}) {
            const QString description = name[0] == 'm' ? "Mic" : "Line";
            if (pipewire)
                pactl({"load-module", "module-null-sink", QStringLiteral("sink_name=") + name,
                       "media.class=Audio/Source/Virtual", "sink_properties=device.description=" + description});
            else
                pactl({"load-module", "module-null-source", QStringLiteral("source_name=") + name,
                       "description=" + description});
        }
        ASSERT_TRUE(waitFor([this] { return pactl({"set-default-sink", "one"}) == 0 && pactl({"set-default-source", "mic"}) == 0
                                             && query({"get-default-sink"}) == "one" && query({"get-default-source"}) == "mic"; },
                            5000));
    }

    void TearDown() override
    {
        for (QProcess *p : streams) {
            p->kill();
            p->waitForFinished();
            delete p;
        }
        if (Form1)
            destroyWindows();
        MixerDriver::install(nullptr);
        resetTerminate();
        stopServer();
    }

    bool startServer()
    {
        // Its own process group, so that the server and its helpers go
        // together.
        daemon.setChildProcessModifier([] { ::setsid(); });
        daemon.setProcessChannelMode(QProcess::MergedChannels);
        if (GetParam() == Server::PipeWire)
            daemon.start(QStringLiteral("dbus-run-session"),
                         {"--", "sh", "-c",
                          // A killed server leaves its socket behind: the helpers
                          // wait for the new one.
                          "rm -f \"$XDG_RUNTIME_DIR/pipewire-0\"; "
                          "pipewire & while [ ! -S \"$XDG_RUNTIME_DIR/pipewire-0\" ]; do sleep 0.05; done; "
                          "wireplumber & pipewire-pulse & wait"});
        else
            daemon.start(QStringLiteral("pulseaudio"), {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes",
                                                        "--load=module-native-protocol-unix"});
        if (!daemon.waitForStarted())
            return false;
        return waitFor([this] { return pactl({"info"}) == 0; });
    }
    // The server again, with output "One" as its default, for the tests of
    // a server that comes and goes.
    bool startServerWithOutput()
    {
        if (!startServer())
            return false;
        pactl({"load-module", "module-null-sink", "sink_name=one", "sink_properties=device.description=One"});
        return waitFor([this] { return pactl({"set-default-sink", "one"}) == 0 && query({"get-default-sink"}) == "one"; });
    }
    void stopServer()
    {
        if (daemon.state() == QProcess::NotRunning)
            return;
        ::kill(-static_cast<pid_t>(daemon.processId()), SIGKILL);
        daemon.waitForFinished();
    }

    // A -6 dBFS sine, 8 kHz stereo float, long enough for any test.
    void writeTone()
    {
        QFile f(dir.filePath("tone.raw"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        std::vector<float> samples;
        const int rate = 8000;
        for (int k = 0; k < rate * 60; ++k) {
            const float v = static_cast<float>(0.5 * std::sin(2 * M_PI * 440.0 * k / rate));
            samples.push_back(v);
            samples.push_back(v);
        }
        f.write(reinterpret_cast<const char *>(samples.data()), static_cast<qint64>(samples.size() * sizeof(float)));
    }

    // An application playing the tone (or silence) until killed.
    QProcess *play(const QString &application, bool tone = true)
    {
        return playFile(application, tone ? dir.filePath("tone.raw") : QStringLiteral("/dev/zero"));
    }
    // Sound as 8 kHz stereo floats, until the file ends, on the default
    // output or on `output`.
    QProcess *playFile(const QString &application, const QString &file, const QString &output = {})
    {
        auto *p = new QProcess;
        p->setStandardInputFile(file);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{"--playback", "--raw", "--format=float32le", "--channels=2", "--rate=8000",
                         "--client-name=" + application, "--stream-name=" + application + " stream"};
        if (!output.isEmpty())
            args << "--device=" + output;
        p->start(QStringLiteral("pacat"), args);
        streams.push_back(p);
        return p;
    }
    QProcess *record(const QString &application)
    {
        auto *p = new QProcess;
        p->setStandardOutputFile(QProcess::nullDevice());
        p->start(QStringLiteral("parec"), {"--raw", "--client-name=" + application});
        streams.push_back(p);
        return p;
    }
    void stop(QProcess *p)
    {
        p->kill();
        p->waitForFinished();
    }

    static int pactl(const QStringList &args, QString *out = nullptr)
    {
        QProcess p;
        p.start(QStringLiteral("pactl"), args);
        if (!p.waitForFinished(10000))
            return -1;
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput());
        return p.exitCode();
    }
    static QString query(const QStringList &args)
    {
        QString out;
        pactl(args, &out);
        return out.trimmed();
    }
    // Runs the event loop until `done` holds, up to a deadline that only a
    // loaded machine comes near.
    static bool waitFor(const std::function<bool()> &done, int ms = 30000)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return done();
    }
    // The volume line of an application's stream as the server shows it.
    static QString streamVolume(const QString &application)
    {
        for (const QString &block : query({"list", "sink-inputs"}).split("Sink Input #"))
            if (block.contains("application.name = \"" + application + "\""))
                return block.section("Volume:", 1, 1).section('\n', 0, 0);
        return {};
    }
    // The name of the output an application plays on, or of the input it
    // records from.
    static QString outputOf(const QString &application) { return placeOf("sink", application); }
    static QString inputOf(const QString &application) { return placeOf("source", application); }
    static QString placeOf(const QString &kind, const QString &application)
    {
        const QString index = streamField(kind, application, kind == "sink" ? "Sink: " : "Source: ");
        for (const QString &line : query({"list", "short", kind + "s"}).split('\n'))
            if (!index.isEmpty() && line.section('\t', 0, 0) == index)
                return line.section('\t', 1, 1);
        return {};
    }
    // A field of an application's playback ("sink") or recording stream;
    // its index for an empty field.
    static QString streamField(const QString &kind, const QString &application, const QString &field)
    {
        const QString header = kind == "sink" ? "Sink Input #" : "Source Output #";
        for (const QString &block : query({"list", kind == "sink" ? "sink-inputs" : "source-outputs"}).split(header))
            if (block.contains("application.name = \"" + application + "\""))
                return field.isEmpty() ? block.section('\n', 0, 0).trimmed()
                                       : block.section(field, 1, 1).section('\n', 0, 0).trimmed();
        return {};
    }
    // The number of applications the server plays.
    static int playing()
    {
        QString out;
        pactl({"list", "short", "sink-inputs"}, &out);
        return static_cast<int>(out.split('\n', Qt::SkipEmptyParts).size());
    }

    PulseMixerDriver *startSonvane()
    {
        auto *driver = systemMixerDriver();
        MixerDriver::install(driver);
        auto *chained = dynamic_cast<ChainedMixerDriver *>(driver);
        if (!chained)
            return nullptr;
        server = dynamic_cast<PulseMixerDriver *>(chained->part(0));
        session.reset();
        createWindows();
        return server;
    }

    static QStringList names(TMixerWindow *w, int count)
    {
        QStringList out;
        for (int s = 1; s <= count; ++s)
            out << w->strip(s).nameLabel->text();
        return out;
    }
    // A process the server started, by name: it runs in the server's session.
    pid_t serverHelper(const QString &name) const
    {
        const auto session = static_cast<pid_t>(daemon.processId());
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            const pid_t pid = entry.toInt(&number);
            if (!number)
                continue;
            QFile comm(QStringLiteral("/proc/%1/comm").arg(pid)), stat(QStringLiteral("/proc/%1/stat").arg(pid));
            if (!comm.open(QIODevice::ReadOnly) || QString::fromUtf8(comm.readAll()).trimmed() != name
                || !stat.open(QIODevice::ReadOnly))
                continue;
            // After the name in parentheses: state, parent, group, session.
            const QByteArray fields = stat.readAll();
            const QList<QByteArray> rest = fields.mid(fields.lastIndexOf(')') + 2).split(' ');
            if (rest.size() > 3 && rest[3].toInt() == session)
                return pid;
        }
        return 0;
    }
    // The outputs or inputs the driver offers, its default starred.
    static std::string endpointsShown(PulseMixerDriver *driver, bool output)
    {
        QStringList out;
        for (const SoundEndpoint &e : driver->endpoints(0, output))
            out << e.id + '=' + e.caption + (e.isDefault ? "*" : "");
        return out.join(',').toStdString();
    }
    static QStringList playNames() { return names(Form1, usedStrips(Form1)); }
    static std::string text(const QStringList &l) { return l.join(',').toStdString(); }
    static QStringList recNames() { return names(rec, usedStrips(rec)); }
    static int usedStrips(TMixerWindow *w)
    {
        int n = 0;
        while (n < static_cast<int>(w->strips.size()) && w->strip(n + 1).cha->Tag == 0)
            ++n;
        return n;
    }

    QTemporaryDir dir;
    QProcess daemon;
    std::vector<QProcess *> streams;
    PulseMixerDriver *server = nullptr;
    MessageRecorder messages;
};

TEST_P(SoundServer, DeviceZeroIsTheDefaultOutputWithItsApplicationsAndTheInputs)
{
    play("Alpha", false);
    ASSERT_TRUE(waitFor([] { return playing() == 1; }));
    play("Beta", false);
    record("Recorder");
    ASSERT_TRUE(waitFor([] { return playing() == 2; }));
    ASSERT_NE(startSonvane(), nullptr) << "the server answered, so it is device 0";
    EXPECT_TRUE(messages.texts.empty());

    const QString serverName = query({"info"}).section("Server Name: ", 1).section('\n', 0, 0);
    EXPECT_EQ(Form1->Mixer->ProductName(), serverName);
    EXPECT_EQ(text(playNames()), "One,Alpha,Beta");
    EXPECT_EQ(text(recNames()), "Mic,Mic,Line") << "the recording stream is no line";
    EXPECT_EQ(rec->Label14->text(), "Mic " + serverName);

    // The listing shows the same device first.
    const QString listing = listDevices();
    EXPECT_TRUE(listing.contains("Device 0: \"" + serverName + "\"")) << listing.toStdString();
    for (const char *line : {"\"Alpha\" waveout", "\"Beta\" waveout", "\"Line\" microphone", "\"One\" speakers"})
        EXPECT_TRUE(listing.contains(line)) << line;
    EXPECT_FALSE(listing.contains("Recorder"));
    EXPECT_FALSE(listing.contains("Monitor of")) << "monitors are no inputs";
}

TEST_P(SoundServer, WritesReachTheServerAndItsChangesComeBack)
{
    play("Alpha", false);
    ASSERT_TRUE(waitFor([] { return playing() == 1; }));
    ASSERT_NE(startSonvane(), nullptr);
    const QString input = query({"list", "short", "sink-inputs"}).section('\t', 0, 0);

    // Each notice names the control it is about; the server's echo of our
    // own write brings none.
    std::vector<uint32_t> notices;
    const TMixerChange shown = Form1->Mixer->OnControlChange;
    Form1->Mixer->OnControlChange = [&](TAudioMixer *m, uint32_t h, uint32_t id) {
        notices.push_back(id);
        shown(m, h, id);
    };
    const auto controlOf = [](int conn, uint32_t type) {
        const TMixerControls *controls = nullptr;
        Form1->Mixer->findLine(session.playDest, conn, &controls);
        for (int k = 0; controls && k < controls->Count(); ++k)
            if (controls->Get(k).dwControlType == type)
                return controls->Get(k).dwControlID;
        return 0u;
    };

    Form1->strip(2).mainEdit->setText("50");
    EXPECT_TRUE(waitFor([&] { return query({"list", "sink-inputs"}).contains("/  50% /"); }))
        << query({"list", "sink-inputs"}).toStdString();
    ASSERT_EQ(pactl({"set-sink-volume", "one", "20%"}), 0);
    EXPECT_TRUE(waitFor([] { return Form1->strip(1).mainEdit->text() == "20"; }))
        << Form1->strip(1).mainEdit->text().toStdString();
    EXPECT_EQ(notices, std::vector<uint32_t>{controlOf(-1, MIXERCONTROL_CONTROLTYPE_VOLUME)});
    ASSERT_EQ(pactl({"set-sink-mute", "one", "1"}), 0);
    EXPECT_TRUE(waitFor([] { return Form1->strip(1).mute->Color() == clRed; }));
    ASSERT_EQ(pactl({"set-sink-input-volume", input, "30%"}), 0);
    EXPECT_TRUE(waitFor([] { return Form1->strip(2).mainEdit->text() == "30"; }));
    EXPECT_EQ(notices.back(), controlOf(0, MIXERCONTROL_CONTROLTYPE_VOLUME));
    Form1->Mixer->OnControlChange = shown;

    // Above 100 % shows as 99 and survives the refreshes.
    ASSERT_EQ(pactl({"set-sink-volume", "one", "150%"}), 0);
    EXPECT_TRUE(waitFor([] { return Form1->strip(1).mainEdit->text() == "99"; }));
    Form1->Button5Click();
    Form1->Button5Click();
    waitFor([] { return false; }, 300);
    EXPECT_TRUE(query({"get-sink-volume", "one"}).contains("150%")) << query({"get-sink-volume", "one"}).toStdString();
}

// The windows' first refresh writes every strip back as it shows it, the
// main edit first with the right edit's old text: nothing of that may reach
// the server's volumes.
TEST_P(SoundServer, StartingLeavesEveryVolumeAsItWas)
{
    play("Alpha", false);
    ASSERT_TRUE(waitFor([] { return playing() == 1; }));
    const QString input = query({"list", "short", "sink-inputs"}).section('\t', 0, 0);
    ASSERT_EQ(pactl({"set-source-volume", "mic", "100%", "40%"}), 0);
    ASSERT_EQ(pactl({"set-source-volume", "line", "33%", "100%"}), 0);
    ASSERT_EQ(pactl({"set-sink-volume", "one", "150%", "70%"}), 0);
    ASSERT_EQ(pactl({"set-sink-input-volume", input, "61%", "17%"}), 0);
    const auto volumes = [&] {
        return query({"get-source-volume", "mic"}) + query({"get-source-volume", "line"})
            + query({"get-sink-volume", "one"})
            + query({"list", "sink-inputs"}).section("Volume:", 1, 1).section('\n', 0, 0);
    };
    const QString before = volumes();
    ASSERT_NE(startSonvane(), nullptr);
    Form1->Button5Click();
    waitFor([] { return false; }, 500);
    EXPECT_EQ(volumes().toStdString(), before.toStdString());
}

// Sonvane sets a left and a right level; an output with more channels keeps
// the balance of its rear, centre and LFE channels to them.
TEST_P(SoundServer, ASurroundOutputKeepsItsBalance)
{
    ASSERT_EQ(pactl({"load-module", "module-null-sink", "sink_name=surround",
                     "channel_map=front-left,front-right,rear-left,rear-right,front-center,lfe",
                     "sink_properties=device.description=Surround"}),
              0);
    ASSERT_TRUE(waitFor([] { return pactl({"set-default-sink", "surround"}) == 0 && query({"get-default-sink"}) == "surround"; }));
    ASSERT_EQ(pactl({"set-sink-volume", "surround", "80%", "40%", "20%", "40%", "40%", "10%"}), 0);
    const auto percents = [] {
        QStringList out;
        const QString volume = query({"get-sink-volume", "surround"}).section('\n', 0, 0);
        for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral(" (\\d+)%")).globalMatch(volume))
            out << m.captured(1);
        return out.join(' ').toStdString();
    };
    ASSERT_EQ(percents(), "80 40 20 40 40 10");
    ASSERT_NE(startSonvane(), nullptr);
    ASSERT_TRUE(waitFor([] { return Form1->strip(1).nameLabel->text() == "Surround"; }));

    int32_t left = 0, right = 0, mute = 0;
    bool stereo = false, volDisabled = false, muteDisabled = false;
    ASSERT_TRUE(Form1->Mixer->ReadLineVolume(session.playDest, -1, left, right, mute, stereo, volDisabled, muteDisabled));
    // The right side halved: its rear follows; the louder left side, and the
    // centre and LFE with it, stay.
    Form1->Mixer->WriteLineVolume(session.playDest, -1, left, right / 2, 0);
    EXPECT_TRUE(waitFor([&] { return percents() == "80 20 20 20 40 10"; })) << percents();
    // The left side halved: its rear, the centre and the LFE follow.
    Form1->Mixer->WriteLineVolume(session.playDest, -1, left / 2, right / 2, 0);
    EXPECT_TRUE(waitFor([&] { return percents() == "40 20 10 20 20 5"; })) << percents();
}

TEST_P(SoundServer, StreamsAndDefaultDevicesChangeTheLinesInPlace)
{
    QProcess *alpha = play("Alpha", false);
    ASSERT_TRUE(waitFor([] { return playing() == 1; }));
    ASSERT_NE(startSonvane(), nullptr);
    Form1->move(123, 77);
    ASSERT_EQ(text(playNames()), "One,Alpha");

    // The meter follows Beta while lines come and go around it.
    QProcess *beta = play("Beta", false);
    EXPECT_TRUE(waitFor([] { return playNames() == QStringList{"One", "Alpha", "Beta"}; })) << playNames().join(',').toStdString();
    session.meterDest = session.playDest;
    session.meterSel = 1;
    Form1->watchMeteredLine();
    stop(alpha);
    EXPECT_TRUE(waitFor([] { return playNames() == QStringList{"One", "Beta"}; })) << playNames().join(',').toStdString();
    EXPECT_EQ(session.meterSel, 0) << "the metered line is kept";
    EXPECT_EQ(session.meterName, "Beta");
    EXPECT_FALSE(Form1->isVisible()) << "no window is shown";
    EXPECT_EQ(Form1->pos(), QPoint(123, 77)) << "nor moved";

    // The default output moves device 0 to the other sink; the server
    // moves the applications that followed the default along.
    ASSERT_EQ(pactl({"set-default-sink", "two"}), 0);
    EXPECT_TRUE(waitFor([] { return Form1->strip(1).nameLabel->text() == "Two"; }));
    EXPECT_TRUE(waitFor([] { return text(playNames()) == "Two,Beta"; })) << text(playNames());
    EXPECT_TRUE(messages.texts.empty()) << "the card set is unchanged";
    stop(beta);
    EXPECT_TRUE(waitFor([] { return text(playNames()) == "Two"; })) << text(playNames());
    EXPECT_EQ(session.meterSel, -1) << "a line that is gone leaves the master metered";

    // Selecting a recording source makes it the default input.
    ASSERT_EQ(text(recNames()), "Mic,Mic,Line");
    rec->Mixer->WriteLineVolume(session.recDest, 1, -1, -1, 1);
    EXPECT_TRUE(waitFor([] { return query({"get-default-source"}) == "line"; }));
    EXPECT_TRUE(waitFor([] { return rec->strip(1).nameLabel->text() == "Line"; })) << recNames().join(',').toStdString();
}

// A window keeps the line tree it was built with while the user drags a
// slider, and writes by control identifier: an application whose sound ends
// meanwhile must not send the rest of the drag to another application.
TEST_P(SoundServer, AControlKeepsItsIdentifierWhileItsLineLasts)
{
    QProcess *alpha = play("Alpha", false);
    ASSERT_TRUE(waitFor([] { return playing() == 1; }));
    play("Bravo", false);
    ASSERT_TRUE(waitFor([] { return playing() == 2; }));
    play("Charlie", false);
    ASSERT_TRUE(waitFor([] { return playing() == 3; }));
    MixerDriver::install(PulseMixerDriver::connect());
    TAudioMixer mixer;
    int lineChanges = 0;
    mixer.OnLineChange = [&](TAudioMixer *, uint32_t, uint32_t) { ++lineChanges; };
    const auto volumeOf = [&](const QString &application) {
        const TMixerConnections &lines = mixer.Destinations().Get(0).Connections;
        for (int k = 0; k < lines.Count(); ++k)
            if (QString::fromUtf8(lines.Get(k).LineInfo.szName) == application)
                for (int c = 0; c < lines.Get(k).Controls.Count(); ++c)
                    if (lines.Get(k).Controls.Get(c).dwControlType == MIXERCONTROL_CONTROLTYPE_VOLUME)
                        return lines.Get(k).Controls.Get(c).dwControlID;
        return 0u;
    };
    const uint32_t alphaVolume = volumeOf("Alpha"), bravoVolume = volumeOf("Bravo");
    ASSERT_NE(alphaVolume, 0u);
    ASSERT_NE(bravoVolume, 0u);

    stop(alpha);
    ASSERT_TRUE(waitFor([&] { return lineChanges > 0 && playing() == 2; }));
    // Written through the identifiers of the tree as it was.
    const int32_t half = 32768;
    EXPECT_TRUE(mixer.writeControl(bravoVolume, 1, 0, &half, 1));
    EXPECT_TRUE(waitFor([] { return streamVolume("Bravo").contains("/  50% /"); })) << streamVolume("Bravo").toStdString();
    EXPECT_TRUE(streamVolume("Charlie").contains("/ 100% /")) << streamVolume("Charlie").toStdString();
    int32_t value = 0;
    EXPECT_FALSE(mixer.writeControl(alphaVolume, 1, 0, &half, 1)) << "the line is gone";
    EXPECT_FALSE(mixer.readControl(alphaVolume, 1, 0, &value, 1));
}

// The outputs and inputs to choose from, the default among them, and the
// applications sent from one output to another.
TEST_P(SoundServer, OutputsAndInputsAreChosenAndApplicationsMoved)
{
    play("Alpha", false);
    ASSERT_TRUE(waitFor([] { return playing() == 1; }));
    play("Bravo", false);
    record("Recorder");
    ASSERT_TRUE(waitFor([] { return playing() == 2 && outputOf("Bravo") == "one" && inputOf("Recorder") == "mic"; }));
    // Bravo and the recording placed by the user on what then becomes the
    // default: the server would leave them there when the default changes.
    ASSERT_EQ(pactl({"move-sink-input", streamField("sink", "Bravo", ""), "two"}), 0);
    ASSERT_EQ(pactl({"move-source-output", streamField("source", "Recorder", ""), "line"}), 0);
    ASSERT_EQ(pactl({"set-default-sink", "two"}), 0);
    ASSERT_EQ(pactl({"set-default-source", "line"}), 0);
    ASSERT_TRUE(waitFor([] { return outputOf("Alpha") == "two" && outputOf("Bravo") == "two"; }));
    PulseMixerDriver *driver = PulseMixerDriver::connect();
    MixerDriver::install(driver);
    int announced = 0;
    // Counted while this test runs only: the next test's announcements must
    // not reach a counter gone with this one.
    QObject counting;
    QObject::connect(MixerDeviceEvents::instance(), &MixerDeviceEvents::endpointsChanged, &counting,
                     [&] { ++announced; });
    const auto shown = [&](bool output) { return endpointsShown(driver, output); };
    EXPECT_EQ(shown(true), "one=One,two=Two*");
    EXPECT_EQ(shown(false), "mic=Mic,line=Line*") << "monitors are no inputs";

    // An output that comes while Sonvane runs.
    const QString module = query({"load-module", "module-null-sink", "sink_name=three",
                                  "sink_properties=device.description=Three"});
    ASSERT_TRUE(waitFor([&] { return announced > 0 && shown(true) == "one=One,two=Two*,three=Three"; })) << shown(true);

    // Made the default, it takes the applications along.
    announced = 0;
    EXPECT_TRUE(driver->setDefaultEndpoint(0, true, "three"));
    EXPECT_TRUE(waitFor([] { return query({"get-default-sink"}) == "three"; }));
    EXPECT_TRUE(waitFor([] { return outputOf("Alpha") == "three" && outputOf("Bravo") == "three"; }))
        << outputOf("Alpha").toStdString() << ' ' << outputOf("Bravo").toStdString();
    EXPECT_TRUE(waitFor([&] { return announced > 0 && shown(true) == "one=One,two=Two,three=Three*"; })) << shown(true);
    EXPECT_FALSE(driver->setDefaultEndpoint(0, true, "nowhere"));
    EXPECT_FALSE(driver->setDefaultEndpoint(0, true, "three.monitor")) << "a monitor is no output";

    // One application sent back: the other stays, and its line keeps its
    // place and its volume.
    TAudioMixer mixer;
    const auto lines = [&] {
        QStringList out;
        const TMixerConnections &conns = mixer.Destinations().Get(0).Connections;
        for (int k = 0; k < conns.Count(); ++k)
            out << QString::fromUtf8(conns.Get(k).LineInfo.szName);
        return out.join(',').toStdString();
    };
    ASSERT_EQ(lines(), "Alpha,Bravo");
    const MIXERLINE alpha = mixer.Destinations().Get(0).Connections.Get(0).LineInfo;
    EXPECT_TRUE(driver->lineDetails(0, alpha.dwUser).movable);
    EXPECT_TRUE(driver->moveLine(0, alpha.dwUser, "one"));
    EXPECT_TRUE(waitFor([] { return outputOf("Alpha") == "one"; }));
    EXPECT_EQ(outputOf("Bravo"), "three");
    EXPECT_TRUE(waitFor([&] { return driver->lineDetails(0, alpha.dwUser).endpoint == "one"; }));
    mixer.setMixerId(0);
    EXPECT_EQ(lines(), "Alpha,Bravo") << "a stream on another output keeps its line";
    EXPECT_TRUE(mixer.WriteLineVolume(0, 0, 32768, 32768, 0));
    EXPECT_TRUE(waitFor([] { return streamVolume("Alpha").contains("/  50% /"); })) << streamVolume("Alpha").toStdString();
    EXPECT_FALSE(driver->moveLine(0, alpha.dwUser, "nowhere"));
    EXPECT_FALSE(driver->moveLine(0, mixer.Destinations().Get(0).LineInfo.dwUser, "two")) << "an output stays";

    // The input: a recording follows the default.
    EXPECT_TRUE(driver->setDefaultEndpoint(0, false, "mic"));
    EXPECT_TRUE(waitFor([] { return query({"get-default-source"}) == "mic" && inputOf("Recorder") == "mic"; }))
        << inputOf("Recorder").toStdString();

    // The output goes: it is no choice any more.
    announced = 0;
    ASSERT_EQ(pactl({"unload-module", module}), 0);
    EXPECT_TRUE(waitFor([&] { return announced > 0 && QString::fromStdString(shown(true)).remove('*') == "one=One,two=Two"; })) << shown(true);
}

// PipeWire's session manager applies a chosen default when it gets to it,
// and PipeWire 0.3 does not always announce it then: not when another
// program gave up connecting while the session manager was busy.
TEST_P(SoundServer, ADefaultChosenWhileTheSessionManagerIsBusyIsShownOnceItIsTheServers)
{
    if (GetParam() != Server::PipeWire)
        GTEST_SKIP() << "PulseAudio applies a default at once";
    play("Alpha", false);
    ASSERT_TRUE(waitFor([] { return playing() == 1; }));
    PulseMixerDriver *driver = PulseMixerDriver::connect();
    MixerDriver::install(driver);
    ASSERT_EQ(endpointsShown(driver, true), "one=One*,two=Two");
    // The output's meter, as the tray shows it.
    driver->watchPeaks(0, 0, -1, false, [](const std::vector<PeakPair> &) {});
    ASSERT_TRUE(waitFor([&] { return driver->measuring(); }));
    const pid_t manager = serverHelper("wireplumber");
    ASSERT_GT(manager, 0);

    ::kill(manager, SIGSTOP);
    EXPECT_TRUE(driver->setDefaultEndpoint(0, true, "two"));
    // Another program asks the server meanwhile, and gives up before the
    // session manager gets to it.
    QProcess other;
    other.start(QStringLiteral("timeout"), {"2", "pactl", "get-default-sink"});
    EXPECT_TRUE(waitFor([&] { return other.state() == QProcess::NotRunning; }));
    EXPECT_NE(other.exitCode(), 0) << "it did not wait for the session manager";
    ::kill(manager, SIGCONT);

    EXPECT_TRUE(waitFor([] { return query({"get-default-sink"}) == "two"; }));
    EXPECT_TRUE(waitFor([&] { return endpointsShown(driver, true) == "one=One,two=Two*"; }))
        << endpointsShown(driver, true);
}

TEST_P(SoundServer, MetersReadTheSoundItself)
{
    QProcess *alpha = play("Alpha", true);
    ASSERT_TRUE(waitFor([] { return playing() == 1; }));
    ASSERT_NE(startSonvane(), nullptr);
    EXPECT_FALSE(Form1->meterTimer->isActive()) << "peaks are not polled: they arrive";
    // Past the start, whose windows coming up set the meters' watch.
    ASSERT_TRUE(waitFor([] { return !session.startingUp && (session.trayPresent || Form1->isVisible()); }));
    uint32_t line = 0;
    EXPECT_TRUE(waitFor([&] { return server->measuring(&line); }));
    EXPECT_EQ(line >> 28, static_cast<uint32_t>(PulseObject::Sink)) << "the master is metered";

    // A -6 dBFS sine reads about half scale, on the output and on the
    // application's own stream.
    for (int sel : {-1, 0}) {
        SCOPED_TRACE(sel);
        // Taken here, as peaks arrive, rather than by the meters.
        int32_t left = 0, right = 0, arrivals = 0;
        server->watchPeaks(0, session.playDest, sel, true, [&](const std::vector<PeakPair> &peaks) {
            for (const PeakPair &p : peaks)
                if (p.left > 0) {
                    ++arrivals;
                    left = std::max(left, p.left);
                    right = std::max(right, p.right);
                }
        });
        EXPECT_TRUE(waitFor([&] {
            return server->measuring(&line)
                && line >> 28 == static_cast<uint32_t>(sel < 0 ? PulseObject::Sink : PulseObject::Stream);
        }));
        EXPECT_TRUE(waitFor([&] { return arrivals >= 5; })) << arrivals;
        EXPECT_NEAR(left, 16384, 2000);
        EXPECT_NEAR(right, 16384, 2000);
    }
    // Shown, two peaks a fragment: one a fragment had PulseAudio mix its
    // output every 40 ms for the meter alone.  With nobody looking, the
    // server may send the peaks a batch at a time: fewer wake-ups, and
    // still one peak for every short stretch.
    EXPECT_EQ(server->peaksPerFragment(), 2);
    std::size_t peaks = 0;
    server->watchPeaks(0, session.playDest, -1, false, [&](const std::vector<PeakPair> &p) { peaks += p.size(); });
    EXPECT_TRUE(waitFor([&] { return server->peaksPerFragment() >= 10; })) << server->peaksPerFragment();
    EXPECT_TRUE(waitFor([&] { return peaks >= 20; })) << "peaks still come";
    server->watchPeaks(0, session.playDest, -1, true, [&](const std::vector<PeakPair> &) {});
    EXPECT_TRUE(waitFor([&] { return server->peaksPerFragment() == 2; })) << server->peaksPerFragment();

    Form2->show();
    Form1->watchMeteredLine();
    // The meters show it (level 8 is half scale), as the arrivals drive the
    // passes.
    EXPECT_TRUE(waitFor([] { return Form2->Label11->text() == "8" || Form2->Label11->text() == "7"; }))
        << Form2->Label11->text().toStdString();

    // Nothing playing: the meters fall to silence rather than stay where
    // the sound stopped.  The output stays measured, ready for the next
    // sound's start.
    stop(alpha);
    EXPECT_TRUE(waitFor([] { return Form2->vul->Picture() == "big/vuf0" && Form2->vur->Picture() == "big/vuf0"; }))
        << Form2->vul->Picture().toStdString();
    EXPECT_TRUE(server->measuring(&line));
    EXPECT_EQ(line >> 28, static_cast<uint32_t>(PulseObject::Sink));
    EXPECT_FALSE(Form1->meterTimer->isActive());
    // Nothing metered: no stream.
    Form1->Mixer->WatchPeaks(-1, -1, false, {});
    EXPECT_TRUE(waitFor([&] { return !server->measuring(); }));
}

// Ends a recording stream from the server's side, as a server that drops it
// does (pactl here has no command for it).
bool killSourceOutput(uint32_t index)
{
    pa_mainloop *loop = pa_mainloop_new();
    pa_context *context = pa_context_new(pa_mainloop_get_api(loop), "test");
    struct Answer
    {
        bool done = false;
        bool ok = false;
    } answer;
    if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        while (PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) && pa_context_get_state(context) != PA_CONTEXT_READY)
            pa_mainloop_iterate(loop, 1, nullptr);
        if (pa_context_get_state(context) == PA_CONTEXT_READY) {
            pa_operation *o = pa_context_kill_source_output(
                context, index,
                [](pa_context *, int success, void *data) {
                    auto *a = static_cast<Answer *>(data);
                    a->done = true;
                    a->ok = success != 0;
                },
                &answer);
            while (o && !answer.done && PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
                pa_mainloop_iterate(loop, 1, nullptr);
            if (o)
                pa_operation_unref(o);
        }
        pa_context_disconnect(context);
    }
    pa_context_unref(context);
    pa_mainloop_free(loop);
    return answer.ok;
}

// Cuts every link that feeds the peak meter's stream on PipeWire, as a
// server that drops them does: the stream stays ready on the client's
// side and receives nothing.  The number of links cut.
int cutPeakStreamLinks()
{
    QProcess dump;
    dump.start(QStringLiteral("pw-dump"), {});
    if (!dump.waitForFinished(10000))
        return 0;
    const QJsonArray objects = QJsonDocument::fromJson(dump.readAllStandardOutput()).array();
    QList<int> meters;
    for (const QJsonValue &o : objects) {
        const QJsonObject object = o.toObject();
        if (object[QStringLiteral("type")].toString().endsWith(QStringLiteral(":Node"))
            && object[QStringLiteral("info")][QStringLiteral("props")][QStringLiteral("media.name")].toString() == QStringLiteral("Peak meter"))
            meters << object[QStringLiteral("id")].toInt();
    }
    int cut = 0;
    for (const QJsonValue &o : objects) {
        const QJsonObject object = o.toObject();
        if (object[QStringLiteral("type")].toString().endsWith(QStringLiteral(":Link"))
            && meters.contains(object[QStringLiteral("info")][QStringLiteral("input-node-id")].toInt())
            && QProcess::execute(QStringLiteral("pw-cli"), {QStringLiteral("destroy"), QString::number(object[QStringLiteral("id")].toInt())}) == 0)
            ++cut;
    }
    return cut;
}

// The server may end a peak stream on its own (PipeWire did once, with a
// tone playing and the over-peak window up): the meter opens a new one
// rather than stand still until its line is pressed again.  PulseAudio says
// it ended the stream; PipeWire may not: a stream whose links it dropped
// stays "ready" on our side while its line plays and it sends nothing.
TEST_P(SoundServer, APeakStreamTheServerEndsIsOpenedAgain)
{
    QProcess *alpha = play("Alpha", true);
    ASSERT_TRUE(waitFor([] { return playing() == 1; }));
    PulseMixerDriver *driver = PulseMixerDriver::connect();
    MixerDriver::install(driver);
    std::vector<PeakPair> got;
    driver->watchPeaks(0, 0, -1, true, [&](const std::vector<PeakPair> &peaks) {
        got.insert(got.end(), peaks.begin(), peaks.end());
    });
    const auto sounding = [&] { return std::any_of(got.begin(), got.end(), [](const PeakPair &p) { return p.left > 0; }); };
    ASSERT_TRUE(waitFor(sounding));
    // Each recording as its index and, on PipeWire (which hands a freed
    // index to the next stream), its serial.
    const auto peakStreams = [] {
        QString out;
        pactl({"list", "source-outputs"}, &out);
        QStringList ids;
        for (const QString &line : out.split('\n', Qt::SkipEmptyParts)) {
            const QString l = line.trimmed();
            if (l.startsWith("Source Output #"))
                ids << l.mid(15);
            else if (l.startsWith("object.serial = ") && !ids.isEmpty())
                ids.back() += '/' + l.section('"', 1, 1);
        }
        return ids;
    };
    const QStringList before = peakStreams();
    ASSERT_EQ(before.size(), 1) << "the meter's stream alone records";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const QStringList ended = peakStreams();
        ASSERT_EQ(ended.size(), 1);
        if (GetParam() == Server::PipeWire)
            ASSERT_GT(cutPeakStreamLinks(), 0);
        else
            ASSERT_TRUE(killSourceOutput(ended.front().section('/', 0, 0).toUInt()));
        EXPECT_TRUE(waitFor([&] {
            const QStringList now = peakStreams();
            return now.size() == 1 && now.front() != ended.front() && driver->measuring();
        })) << "a new stream records";
        got.clear();
        EXPECT_TRUE(waitFor(sounding)) << "and the meter moves again";
    }
    stop(alpha);
}

// PipeWire stops an output the moment its last sound ends, and its monitor
// says nothing more: meters that come up afterwards must not show the
// last level of a sound that is over.
TEST_P(SoundServer, MetersShownAfterASoundEndedWhileHiddenRest)
{
    QProcess *alpha = play("Alpha", true);
    ASSERT_TRUE(waitFor([] { return playing() == 1; }));
    PulseMixerDriver *driver = PulseMixerDriver::connect();
    MixerDriver::install(driver);
    std::vector<PeakPair> got;
    const auto collect = [&](const std::vector<PeakPair> &peaks) { got.insert(got.end(), peaks.begin(), peaks.end()); };
    driver->watchPeaks(0, 0, -1, false, collect);
    ASSERT_TRUE(waitFor([&] { return std::any_of(got.begin(), got.end(), [](const PeakPair &p) { return p.left > 0; }); }));

    stop(alpha);
    // The driver knows the sound is over once the application's line goes.
    ASSERT_TRUE(waitFor([&] { return playing() == 0 && driver->card(0).destinations.front().sources.empty(); }));
    got.clear();
    driver->watchPeaks(0, 0, -1, true, collect);
    EXPECT_TRUE(waitFor([&] { return !got.empty() && got.back().left == 0 && got.back().right == 0; }))
        << got.size() << " peaks, the last " << (got.empty() ? -1 : got.back().left);
}

// An input that nothing plays into any more goes to sleep on PipeWire,
// and then sends nothing more, not even word that it sleeps: its meter must
// fall to rest rather than keep the last level it heard.  (A shown input's
// meter now keeps it awake there, reading its silence; PulseAudio puts it
// to sleep when asked, and says so.)
TEST_P(SoundServer, TheInputMeterRestsWhenNothingComesIn)
{
    // An input that hears what plays on output Two: the default input.
    ASSERT_EQ(pactl({"load-module", "module-remap-source", "source_name=heard", "master=two.monitor",
                     "source_properties=device.description=Heard"}),
              0);
    ASSERT_TRUE(waitFor([] { return pactl({"set-default-source", "heard"}) == 0 && query({"get-default-source"}) == "heard"; }));
    QProcess *tone = playFile("Alpha", dir.filePath("tone.raw"), "two");
    PulseMixerDriver *driver = PulseMixerDriver::connect();
    MixerDriver::install(driver);
    ASSERT_TRUE(waitFor([&] { return driver->card(0).destinations.size() == 2
                                     && QString::fromUtf8(driver->card(0).destinations[1].line.info.szName) == "Heard"; }));
    std::vector<PeakPair> got;
    const auto collect = [&](const std::vector<PeakPair> &peaks) { got.insert(got.end(), peaks.begin(), peaks.end()); };
    // The recording master, as a press on its meter watches it.
    ASSERT_TRUE(driver->watchPeaks(0, 1, -1, true, collect));
    ASSERT_TRUE(waitFor([&] { return !got.empty() && got.back().left > 8000; }))
        << got.size() << " peaks, the last " << (got.empty() ? -1 : got.back().left);

    stop(tone);
    pactl({"suspend-source", "heard", "1"});
    EXPECT_TRUE(waitFor([&] { return got.back().left == 0 && got.back().right == 0; }))
        << got.size() << " peaks, the last " << got.back().left;
}

// A sound that starts from silence with a loud moment, as a notification
// does: its over-peak counts, though nobody looks and nothing played before.
TEST_P(SoundServer, AnOverPeakSoonAfterASoundStartsCountsWhileHidden)
{
    // Half a second of silence (the server mixes a new stream's first
    // moments before its output's monitor carries them), 50 ms at full
    // scale on the left, and a moment of silence.
    QFile burst(dir.filePath("burst.raw"));
    ASSERT_TRUE(burst.open(QIODevice::WriteOnly));
    std::vector<float> samples(2 * 4000, 0.0f);
    for (int k = 0; k < 400; ++k)
        samples.insert(samples.end(), {static_cast<float>(std::sin(2 * M_PI * 440.0 * k / 8000) > 0 ? 1.0 : -1.0), 0.0f});
    samples.resize(samples.size() + 2 * 1600, 0.0f);
    burst.write(reinterpret_cast<const char *>(samples.data()), static_cast<qint64>(samples.size() * sizeof(float)));
    burst.close();

    ASSERT_NE(startSonvane(), nullptr);
    ASSERT_TRUE(waitFor([] { return !session.startingUp && (session.trayPresent || Form1->isVisible()); }));
    Form1->hide();
    rec->hide();
    ASSERT_TRUE(waitFor([] { return !Form1->metersShown(); }));

    for (int count = 1; count <= 2; ++count) {
        QProcess *p = playFile("Notification", burst.fileName());
        ASSERT_TRUE(waitFor([p] { return p->state() == QProcess::NotRunning; }));
        EXPECT_EQ(p->exitCode(), 0);
        EXPECT_TRUE(waitFor([] { return playing() == 0; }));
    }
    // A server that held the last peaks back while its output slept hands
    // them over with the next sound.
    play("Silence", false);
    EXPECT_TRUE(waitFor([] { return session.overPeakCount == 2; })) << session.overPeakCount;
    EXPECT_EQ(Form2->ComboBox4->count(), 2);
    EXPECT_TRUE(Form2->ComboBox4->itemText(0).startsWith("L ")) << Form2->ComboBox4->itemText(0).toStdString();
}

TEST_P(SoundServer, SonvaneReconnectsWhenTheServerComesBack)
{
    ASSERT_NE(startSonvane(), nullptr);
    server->setRetryInterval(200);
    Form1->strip(1).mainEdit->setText("40");
    EXPECT_TRUE(waitFor([] { return query({"get-sink-volume", "one"}).contains("40%"); }));

    stopServer();
    EXPECT_TRUE(waitFor([this] { return !server->connected(); }));
    // Strips keep their last values (a dying server may still have told of
    // its outputs going); writes do nothing; nothing breaks.
    waitFor([] { return false; }, 200);
    const QString last = Form1->strip(1).mainEdit->text();
    Form1->strip(1).mainEdit->setText(last == "70" ? "60" : "70");
    Form1->Button5Click();
    EXPECT_EQ(Form1->strip(1).mainEdit->text(), last);
    EXPECT_EQ(busyState, 0);

    ASSERT_TRUE(startServerWithOutput());
    pactl({"set-sink-volume", "one", "25%"});
    EXPECT_TRUE(waitFor([this] { return server->connected(); }));
    EXPECT_TRUE(waitFor([] { return Form1->strip(1).mainEdit->text() == "25"; }))
        << Form1->strip(1).mainEdit->text().toStdString();
    EXPECT_TRUE(messages.texts.empty());
}

// At a login the server may start after Sonvane, and it may go away and come
// back while Sonvane runs.
TEST_P(SoundServer, AServerThatComesLateIsTakenUpAndOneThatGoesSaysSo)
{
    stopServer();
    ASSERT_NE(startSonvane(), nullptr);
    server->setRetryInterval(200);
    EXPECT_EQ(Form1->Mixer->DeviceCount(), 0);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "No mixer present in the system !");
    // Choosing "Audio card 1" from the menu says nothing more: once is
    // enough.
    UserInput::choose(rec->PopupMenu, rec->card[0]);
    EXPECT_TRUE(QTest::qWaitFor([] { return rec->isVisible(); }, 30000)) << "the card was chosen";
    EXPECT_EQ(messages.texts.size(), 1u);

    ASSERT_TRUE(startServerWithOutput());
    play("Alpha", false);
    ASSERT_TRUE(waitFor([] { return playing() == 1; }));
    const QString serverName = query({"info"}).section("Server Name: ", 1).section('\n', 0, 0);
    EXPECT_TRUE(waitFor([] { return text(playNames()) == "One,Alpha"; })) << text(playNames());
    // The empty mixers' notice goes; the strips and the tone panel come.
    for (TMixerWindow *w : std::initializer_list<TMixerWindow *>{Form1, rec}) {
        const QLabel *notice = w->findChild<QLabel *>(QStringLiteral("noDevice"));
        ASSERT_NE(notice, nullptr) << "there was no device at the start";
        EXPECT_FALSE(notice->isVisibleTo(w));
    }
    for (QWidget *w : {Form1->chatune, Form1->strip(1).cha, Form1->strip(2).cha})
        EXPECT_TRUE(w->isVisibleTo(Form1)) << w->objectName().toStdString();
    EXPECT_EQ(Form1->Mixer->ProductName(), serverName);
    EXPECT_EQ(shownCaption(rec->card[0]->text()), serverName);
    EXPECT_TRUE(rec->card[0]->isChecked());
    EXPECT_EQ(session.cardIndex, 0);
    EXPECT_TRUE(Form1->showsConnected());
    EXPECT_EQ(messages.texts.size(), 1u);

    // Gone: the strips say so, dimmed, and take no click.
    const QString title = Form1->Label14->text();
    stopServer();
    EXPECT_TRUE(waitFor([] { return !Form1->showsConnected() && !rec->showsConnected(); }));
    EXPECT_EQ(Form1->Label14->text(), title + " (not connected)");
    EXPECT_TRUE(rec->Label14->text().endsWith(" (not connected)"));
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    Strip &master = Form1->strip(1);
    const int color = master.mute->Color();
    QWidget *veil = Form1->findChild<QWidget *>("offline");
    ASSERT_NE(veil, nullptr);
    EXPECT_TRUE(veil->geometry().contains(master.mute->mapTo(Form1, master.mute->rect().center())));
    EXPECT_FALSE(veil->toolTip().isEmpty());
    QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, master.mute->mapTo(Form1, master.mute->rect().center()));
    EXPECT_EQ(master.mute->Color(), color) << "a click on a strip that is not connected changes nothing";
    EXPECT_FALSE(master.cha->isEnabled());

    // Back: as it was.
    ASSERT_TRUE(startServerWithOutput());
    EXPECT_TRUE(waitFor([] { return Form1->showsConnected() && rec->showsConnected(); }));
    EXPECT_EQ(Form1->Label14->text(), title);
    EXPECT_TRUE(master.cha->isEnabled());
    EXPECT_EQ(messages.texts.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Servers, SoundServer, ::testing::Values(Server::PulseAudio, Server::PipeWire),
                         [](const ::testing::TestParamInfo<Server> &info) {
                             return info.param == Server::PulseAudio ? "PulseAudio" : "PipeWire";
                         });

} // namespace
