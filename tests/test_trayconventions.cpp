// The playback tray icon as tray mixers have it: the master's value and
// mute state in its picture and tool tip, the wheel and the middle click
// through a StatusNotifierItem host on a private session bus.

#include "helpers.h"
#include "mixer/audiomixer.h"
#include "shell/globals.h"
#include "shell/windows.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/rec.h"
#include "ui/statusnotifier.h"
#include "ui/trayicon.h"
#include "ui/widgets.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace {

const QString Hint = QStringLiteral("Click to show/hide the play mixer, 2x click mute/nomute all.");

class TrayConventions : public WindowsTest
{
protected:
    void startRunning()
    {
        start({layoutCard({})}); // master at 40000: "61"
        Form1->Timer1Timer();    // the start-up is over
        EXPECT_TRUE(QTest::qWaitFor([] { return Form1->isVisible(); }, 30000)); // shown, as there is no tray here
        Form1->hide();
        rec->hide();
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 10; ++i)
            processEvents();
    }
    VirtualControl *masterVolume() { return driver->findControl(0, 0, -1, MIXERCONTROL_CONTROLTYPE_VOLUME); }
    VirtualControl *masterMute() { return driver->findControl(0, 0, -1, MIXERCONTROL_CONTROLTYPE_MUTE); }
    static QString tip() { return Form1->TrayIconF1->toolTip(); }
    static QString picture() { return Form1->TrayIconF1->Picture(); }
};

TEST_F(TrayConventions, PictureAndToolTipFollowTheMasterWhereverItChanges)
{
    startRunning();
    EXPECT_EQ(tip(), Hint + "\nMaster: 61");
    EXPECT_EQ(picture(), "soundyesi");

    // Muted by another program: the next read shows it.
    driver->changeValues(0, *masterMute(), {1});
    settle();
    EXPECT_EQ(picture(), "soundnoi");
    EXPECT_EQ(tip(), Hint + "\nMaster: 61, muted");

    // Unmuted and turned down from the window.
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    settle();
    Strip &master = Form1->strip(1);
    const QPoint mute = master.mute->mapTo(Form1, QPoint(5, 5));
    QTest::mousePress(Form1->windowHandle(), Qt::LeftButton, {}, mute);
    QTest::mouseRelease(Form1->windowHandle(), Qt::LeftButton, {}, mute);
    settle();
    EXPECT_EQ(masterMute()->values, (std::vector<int32_t>{0}));
    EXPECT_EQ(picture(), "soundyesno") << "sounding, window shown";
    QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, master.mainEdit->mapTo(Form1, QPoint(5, 5)));
    QTest::keyClick(Form1->windowHandle(), Qt::Key_PageDown);
    settle();
    EXPECT_EQ(tip(), Hint + "\nMaster: 51");

    // Muted from the window, then the card's volume changes.
    QTest::mousePress(Form1->windowHandle(), Qt::LeftButton, {}, mute);
    QTest::mouseRelease(Form1->windowHandle(), Qt::LeftButton, {}, mute);
    settle();
    EXPECT_EQ(picture(), "soundnoi");
    driver->changeValues(0, *masterVolume(), {6550, 6550});
    settle();
    EXPECT_EQ(tip(), Hint + "\nMaster: 10, muted");
}

// A StatusNotifierWatcher and host, as a desktop panel runs one.
class TestWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
public:
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList registeredItems() const { return items; }
    QStringList items;
public slots:
    void RegisterStatusNotifierItem(const QString &service) { items << service; }
    void RegisterStatusNotifierHost(const QString &) {}
};

class StatusNotifierHost : public TrayConventions
{
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        ASSERT_TRUE(bus.waitForStarted());
        ASSERT_TRUE(bus.waitForReadyRead(10000));
        address = QString::fromLatin1(bus.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
        savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLatin1());
        host = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("test-host")));
        ASSERT_TRUE(host->isConnected());
        ASSERT_TRUE(host->registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
        ASSERT_TRUE(host->registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                         QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
    }
    void TearDown() override
    {
        TrayConventions::TearDown();
        host.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("test-host"));
        if (savedAddress.isNull())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", savedAddress);
        if (bus.state() != QProcess::NotRunning) {
            bus.kill();
            bus.waitForFinished();
        }
    }
    // With a host there from the start the icons are items, and the mixers
    // wait for the user.
    void startWithHost()
    {
        start({layoutCard({})});
        Form1->Timer1Timer();
        settle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !playbackItem().isEmpty(); }, 30000)) << "registered";
    }
    // The playback icon's item, as the host finds it among the registered.
    QString playbackItem()
    {
        for (const QString &service : watcher.items)
            if (itemProperty("Id", service).toString() == QLatin1String("sonvane"))
                return service;
        return {};
    }
    // Calls the playback item as the panel does on a wheel turn or click.
    void callItem(const QString &method, const QVariantList &args)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(playbackItem(), QStringLiteral("/StatusNotifierItem"),
                                                        QStringLiteral("org.kde.StatusNotifierItem"), method);
        m.setArguments(args);
        QDBusPendingCall call = host->asyncCall(m);
        ASSERT_TRUE(QTest::qWaitFor([&] { return call.isFinished(); }, 30000)) << method.toStdString();
        ASSERT_FALSE(call.isError()) << call.error().message().toStdString();
        settle();
    }
    QVariant itemProperty(const QString &name, QString service = {})
    {
        if (service.isEmpty())
            service = playbackItem();
        QDBusMessage m = QDBusMessage::createMethodCall(service, QStringLiteral("/StatusNotifierItem"),
                                                        QStringLiteral("org.freedesktop.DBus.Properties"),
                                                        QStringLiteral("Get"));
        m << QStringLiteral("org.kde.StatusNotifierItem") << name;
        QDBusPendingCall call = host->asyncCall(m);
        if (!QTest::qWaitFor([&] { return call.isFinished(); }, 30000) || call.isError())
            return {};
        return qvariant_cast<QDBusVariant>(call.reply().arguments().value(0)).variant();
    }

    QProcess bus;
    QString address;
    QByteArray savedAddress;
    std::unique_ptr<QDBusConnection> host;
    TestWatcher watcher;
};

TEST_F(StatusNotifierHost, TheWheelAndTheMiddleClickReachTheMaster)
{
    startWithHost();
    EXPECT_TRUE(playbackItem().startsWith("org.kde.StatusNotifierItem-"));
    EXPECT_TRUE(Form1->TrayIconF1->isVisible());
    EXPECT_FALSE(Form1->isVisible()) << "a tray is there: the mixers wait for the user";
    EXPECT_EQ(itemProperty("Status").toString(), "Active");
    EXPECT_EQ(itemProperty("Id").toString(), "sonvane");
    registerSniTypes();
    const auto pixmaps = qdbus_cast<SniPixmaps>(itemProperty("IconPixmap"));
    ASSERT_FALSE(pixmaps.isEmpty());
    EXPECT_EQ(pixmaps.constFirst().bytes.size(), pixmaps.constFirst().width * pixmaps.constFirst().height * 4);

    // Two notches up, one down, parts of a notch adding up.
    callItem("Scroll", {240, QStringLiteral("vertical")});
    EXPECT_EQ(Form1->strip(1).mainEdit->text(), "63");
    EXPECT_EQ(masterVolume()->values, (std::vector<int32_t>{41265, 41265}));
    callItem("Scroll", {-60, QStringLiteral("Vertical")});
    EXPECT_EQ(masterVolume()->values, (std::vector<int32_t>{41265, 41265})) << "half a notch";
    callItem("Scroll", {-60, QStringLiteral("Vertical")});
    EXPECT_EQ(masterVolume()->values, (std::vector<int32_t>{40610, 40610}));
    callItem("Scroll", {120, QStringLiteral("horizontal")});
    EXPECT_EQ(masterVolume()->values, (std::vector<int32_t>{40610, 40610})) << "sideways does nothing";
    EXPECT_EQ(busyState, 0);
    const auto tooltip = qdbus_cast<SniToolTip>(itemProperty("ToolTip"));
    EXPECT_EQ(tooltip.text, Hint + "\nMaster: 62");

    // The middle click mutes and unmutes as the double click does.
    callItem("SecondaryActivate", {0, 0});
    EXPECT_EQ(masterMute()->values, (std::vector<int32_t>{1}));
    EXPECT_EQ(Form1->TrayIconF1->Picture(), "soundnoi");
    EXPECT_EQ(qdbus_cast<SniToolTip>(itemProperty("ToolTip")).text, Hint + "\nMaster: 62, muted");
    callItem("SecondaryActivate", {0, 0});
    EXPECT_EQ(masterMute()->values, (std::vector<int32_t>{0}));

    // A click shows the playback mixer.
    callItem("Activate", {0, 0});
    EXPECT_TRUE(QTest::qWaitFor([] { return Form1->isVisible(); }, 30000));
}

// A panel that comes after Sonvane, and goes away again: the icons become
// its items, and the mixers stop carrying the menu; once it is gone the
// mixers show again.
TEST_F(StatusNotifierHost, AHostThatComesLateGetsTheIconsAndOneThatGoesGivesBackTheMixers)
{
    host->unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    startRunning();
    EXPECT_FALSE(session.trayPresent);
    ASSERT_TRUE(host->registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.trayPresent && watcher.items.size() == 4; }, 30000))
        << watcher.items.size();
    for (TTrayIcon *icon : {Form1->TrayIconF2, Form1->TrayIconF1, rec->TrayIconF1, Form2->TrayIconF1})
        EXPECT_TRUE(icon->statusNotifier() && icon->statusNotifier()->isRegistered()) << icon->objectName().toStdString();
    EXPECT_FALSE(playbackItem().isEmpty());

    // A right click on a mixer is the mixer's again: the menu is the tray's.
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    QTest::mouseClick(Form1->windowHandle(), Qt::RightButton, {}, QPoint(100, 6));
    settle();
    EXPECT_FALSE(rec->PopupMenu->isVisible());
    Form1->hide();

    // Gone: after a moment (a restarting panel is back sooner) the mixers
    // show by themselves.
    ASSERT_TRUE(host->unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher")));
    EXPECT_TRUE(QTest::qWaitFor([] { return !session.trayPresent && Form1->isVisible() && rec->isVisible(); }, 30000));
}

TEST_F(StatusNotifierHost, NoWatcherMeansQtsOwnIcon)
{
    host->unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    startRunning();
    Form1->TrayIconF1->show();
    EXPECT_EQ(Form1->TrayIconF1->statusNotifier(), nullptr);
    settle();
    EXPECT_TRUE(watcher.items.isEmpty());
}

} // namespace

#include "test_trayconventions.moc"
