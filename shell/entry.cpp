/*
 * Takes the program from its command line to its exit status. Requests that need no windows (help,
 * version, reports, device list) are answered first and return early; a normal start goes on to
 * translations, the single-instance lock, the windows and the event loop. The order is strict:
 * display platform, then application object, then mixer driver, then windows, and the end undoes
 * the last three in reverse. The windows are globals that share one session object, and each is
 * told of the others as they come into being.
 */
#include "shell/entry.h"

#include "mixer/drivers/chaineddriver.h"
#include "mixer/drivers/virtualdriver.h"
#include "ui/desktop.h"
#include "shell/globals.h"
#include "shell/windows.h"
#include "shell/listdevices.h"
#include "ui/messages.h"
#include "shell/notices.h"
#include "shell/remote.h"
#include "shell/report.h"
#include "shell/singleinstance.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/form4.h"
#include "ui/rec.h"
#include "ui/swayipc.h"
#include "ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QLibraryInfo>
#include <QToolTip>
#include <QTranslator>

#include <cstdio>
#include <memory>

#ifndef SONVANE_VERSION
#define SONVANE_VERSION "0.0.0"
#endif
#ifndef SONVANE_TRANSLATIONS_DIR
#define SONVANE_TRANSLATIONS_DIR "/usr/share/sonvane/translations"
#endif

// In order of preference: beside the program, in the share folder of its install prefix, then the
// folder set at build time. The first two come from the program's own location, so the application
// object must exist before the call.
QStringList translationFolders()
{
    const QString here = QCoreApplication::applicationDirPath();
    return {here + QStringLiteral("/translations"), here + QStringLiteral("/../share/sonvane/translations"),
            QStringLiteral(SONVANE_TRANSLATIONS_DIR)};
}

// Returns how many translators were installed, from 0 to 2: Qt's own texts and the program's. The
// two are independent, so a missing Qt translation does not stop the search for the program's.
int installTranslations(const QLocale &locale, const QStringList &folders)
{
    int installed = 0;
    // The translators live as long as the application: children of it.
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(qt))
        ++installed;
    else
        delete qt;
    for (const QString &folder : folders) {
        // The first folder with a fitting file ends the search, so translations from two folders
        // never mix. cleanPath folds the "..": /usr/bin/../share/sonvane/translations becomes
        // /usr/share/sonvane/translations.
        auto *own = new QTranslator(QCoreApplication::instance());
        if (own->load(locale, QStringLiteral("sonvane"), QStringLiteral("_"), QDir::cleanPath(folder))
            && QCoreApplication::installTranslator(own))
            return installed + 1;
        delete own;
    }
    return installed;
}

// Stops at the first error and returns with `error` set; what was read before it stays in the
// result, so callers must look at `error` first. Argument 0 is the program's name and is skipped.
CommandLine parseCommandLine(const QStringList &arguments)
{
    CommandLine options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            options.help = true;
        } else if (arg == QLatin1String("--version")) {
            options.version = true;
        } else if (arg == QLatin1String("--list-devices")) {
            options.listDevices = true;
        } else if (arg == QLatin1String("--report")) {
            options.report = true;
        } else if (arg == QLatin1String("--report-running")) {
            options.reportRunning = true;
        } else if (arg == QLatin1String("--show") || arg.startsWith(QLatin1String("--show="))) {
            // Both "--show play,vu" and "--show=play,vu" work; the first form also consumes the
            // next argument. Empty parts drop out, so "play,,vu" gives two names, and a repeated
            // --show adds to the list.
            QString list;
            if (arg.contains(QLatin1Char('=')))
                list = arg.section(QLatin1Char('='), 1);
            else if (i + 1 < arguments.size())
                list = arguments.at(++i);
            for (const QString &w : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                if (w != QLatin1String("play") && w != QLatin1String("rec") && w != QLatin1String("vu")) {
                    options.error = QStringLiteral("--show takes play, rec and vu, not \"%1\"").arg(w);
                    return options;
                }
                options.show << w;
            }
            if (options.show.isEmpty()) {
                options.error = QStringLiteral("--show needs a list of windows: play, rec, vu");
                return options;
            }
        } else if (arg == QLatin1String("--virtual-cards") || arg.startsWith(QLatin1String("--virtual-cards="))) {
            QString files;
            if (arg.contains(QLatin1Char('='))) {
                // Everything after the first "=" is the list, so a file name may hold one itself:
                // "--virtual-cards=a=b" names the file "a=b".
                files = arg.section(QLatin1Char('='), 1);
            } else if (i + 1 < arguments.size()) {
                files = arguments.at(++i);
            } else {
                options.error = QStringLiteral("--virtual-cards needs a list of card files");
                return options;
            }
            const QStringList list = files.split(QLatin1Char(','), Qt::SkipEmptyParts);
            if (list.isEmpty()) {
                options.error = QStringLiteral("--virtual-cards needs a list of card files");
                return options;
            }
            options.virtualCards << list;
        } else {
            options.error = QStringLiteral("unknown option \"%1\" (see --help)").arg(arg);
            return options;
        }
    }
    return options;
}

QString usageText()
{
    return QStringLiteral(
        "Usage: sonvane [options]\n"
        "A skinned mixer for the notification area.\n"
        "\n"
        "  --virtual-cards FILE[,FILE...]  use these virtual sound cards instead of the\n"
        "                                  system's sound cards\n"
        "  --list-devices                  print every mixer device's lines and controls\n"
        "  --report                        start without showing a window, print the state of\n"
        "                                  both mixers as JSON and exit\n"
        "  --report-running                print the report of the Sonvane that is running\n"
        "  --show play,rec,vu              show these windows once started, or in the\n"
        "                                  Sonvane running already\n"
        "  --help                          show this help\n"
        "  --version                       show the version\n");
}

// Returns the message of the first card file that fails, or an empty string when all were read.
// Cards read before a failure stay in `cards`, so the vector is only complete when the result is
// empty.
QString loadCards(const CommandLine &options, std::vector<VirtualCard> &cards)
{
    try {
        for (const QString &file : options.virtualCards)
            cards.push_back(loadVirtualCard(file));
    } catch (const CardFileError &e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

namespace {

// Tells each window the others it works with, as far as they exist yet.
void linkWindows()
{
    // Form1 is used without a check, so it must exist before the first call. The others may still
    // be null, and those nulls are passed on until a later call replaces them.
    Form1->partner = rec;
    if (rec)
        rec->partner = Form1;
    for (TMixerWindow *mixer : std::initializer_list<TMixerWindow *>{Form1, rec})
        if (mixer) {
            mixer->overPeak = Form2;
            mixer->channels = Form4;
        }
    if (Form2) {
        Form2->playbackMixer = Form1;
        Form2->recordingMixer = rec;
    }
    if (Form4) {
        Form4->playbackMixer = Form1;
        Form4->recordingMixer = rec;
        Form4->overPeak = Form2;
    }
}

} // namespace

// Links are renewed after each new window from Form1 on, and before its FormCreate where it has
// one, so that FormCreate finds the windows made so far. Form1's FormCreate therefore still runs
// without a partner.
void createWindows()
{
    watchHeldNotices();
    Form3 = new TForm3(session);
    Form3->FormCreate();
    Form1 = new TForm1(session);
    linkWindows();
    Form1->FormCreate();
    rec = new Trec(session);
    linkWindows();
    rec->FormCreate();
    Form2 = new TForm2(session);
    linkWindows();
    Form4 = new TForm4(session);
    linkWindows();
    Form4->FormCreate();
}

// The reverse of the order of creation. Each global is cleared once its window is gone, so code
// that tests it for null does not meet a deleted window.
void destroyWindows()
{
    delete Form4;
    Form4 = nullptr;
    delete Form2;
    Form2 = nullptr;
    delete rec;
    rec = nullptr;
    delete Form1;
    Form1 = nullptr;
    delete Form3;
    Form3 = nullptr;
}

int sonvaneMain(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine options = parseCommandLine(arguments);
    // An error wins over every other option: "--help --bogus" prints the error and returns 2, not
    // the help.
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "sonvane: %s\n", qPrintable(options.error));
        return 2;
    }
    if (options.help) {
        std::fputs(qPrintable(usageText()), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("Sonvane %s\n", SONVANE_VERSION);
        return 0;
    }
    // Asks the running program, so neither a display nor a mixer driver is set up here; a plain
    // core application is enough.
    if (options.reportRunning) {
        QCoreApplication application(argc, argv);
        return printRunningReport();
    }
    // Card files are checked before anything else starts.
    std::vector<VirtualCard> cards;
    const QString cardError = loadCards(options, cards);
    if (!cardError.isEmpty()) {
        std::fprintf(stderr, "sonvane: %s\n", qPrintable(cardError));
        return 2;
    }
    // A report needs no display; the mixers do.
    if (options.report && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A report has had its platform set just above, so this stops only a start with windows. A
    // QT_QPA_PLATFORM set by the user is taken as it is, without looking for a display.
    if (!options.listDevices && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("sonvane: no display to show the mixers on (DISPLAY is not set)\n", stderr);
        return 2;
    }
    // Must come before the QApplication, which loads its platform plugin as it is constructed; a
    // later choice would have no effect.
    if (!options.listDevices && !options.report) {
        const QString said = chooseDisplayPlatform();
        if (!said.isEmpty())
            std::fputs(qPrintable(said), stderr);
        paintOverTheXSocket();
    }
    // The application comes before the driver: the system driver watches its
    // devices in the event loop.
    std::unique_ptr<QCoreApplication> application;
    if (options.listDevices)
        application = std::make_unique<QCoreApplication>(argc, argv);
    else
        application = std::make_unique<QApplication>(argc, argv);
    // Every return from here on installs a null driver first, while the application object is
    // still alive.
    if (options.virtualCards.isEmpty())
        MixerDriver::install(systemMixerDriver());
    else
        MixerDriver::install(new VirtualMixerDriver(std::move(cards)));

    if (options.listDevices) {
        std::fputs(listDevices().toUtf8().constData(), stdout);
        MixerDriver::install(nullptr);
        return 0;
    }
    // Comes before the single-instance lock, so a report can be made while another Sonvane is
    // running.
    if (options.report) {
        std::fputs(QJsonDocument(runReport()).toJson(QJsonDocument::Indented).constData(), stdout);
        MixerDriver::install(nullptr);
        return 0;
    }

    session.cardIndex = 0;
    busyState = Busy::Routine; // until the first set-up is over
    session.startingUp = true;

    // The cast holds because the device list, the one case with a plain QCoreApplication, has
    // returned by now.
    auto &app = static_cast<QApplication &>(*application);
    QApplication::setApplicationName(QStringLiteral("Sonvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Sonvane"));
    QApplication::setApplicationVersion(QStringLiteral(SONVANE_VERSION));
    // Ties the windows to the menu entry and its icon (Wayland, task lists).
    QGuiApplication::setDesktopFileName(QStringLiteral("sonvane"));
    // The program lives on in the notification area with all its windows closed, so closing the
    // last one must not end the event loop.
    QApplication::setQuitOnLastWindowClosed(false);
    // After the reports, which stay in English for the scripts that read them.
    installTranslations(QLocale::system(), translationFolders());
    // Hints show as balloons: rounded, bordered, in the tool tip colours.
    QApplication::setStyle(new TBalloonHintStyle);
    QFont tipFont = QToolTip::font();
    tipFont.setPixelSize(11);
    QToolTip::setFont(tipFont);

    // A local of this function, so the lock object lasts through the whole event loop and goes
    // before the application does.
    SingleInstanceLock lock;
    if (!lock.acquire()) {
        // Dropped before the message box, which may wait for the user a long time. If the running
        // program cannot be asked to show the windows, the message appears as for a plain start.
        MixerDriver::install(nullptr);
        // Asked for a window: the running Sonvane shows it.  A plain second
        // start says it is running already.
        if (!options.show.isEmpty() && askRunningToShow(options.show))
            return 0;
        MessageDlg(QCoreApplication::translate("Messages", "Sonvane is already loaded..."), TMsgDlgType::mtWarning,
                   TMsgDlgButtons::mbOK);
        return 0;
    }

    // Set before the windows are made, so that anything run by their creation already finds the
    // list.
    session.windowsToShow = options.show;
    createWindows();
    if (compositorPlacesWindows()) {
        // Sway and its kin place the mixers when asked through their IPC
        // socket; without one (or once it fails) the compositor places them
        // alone, and docking would only fight it.
        if (SwayIpc *ipc = SwayIpc::instance()) {
            // Disabling is enough to stop docking, as magnetOn() wants the magnet both checked and
            // enabled. The check mark stays, so the next save still writes the user's choice. With
            // rec as context, the connection ends when that window is deleted.
            QObject::connect(ipc, &SwayIpc::failed, rec, [] { rec->magnet->setEnabled(false); });
        } else {
            rec->magnet->setEnabled(false);
            if (qEnvironmentVariableIsEmpty("SWAYSOCK"))
                std::fputs("sonvane: this compositor places every window itself and offers no IPC socket "
                           "($SWAYSOCK) to place the mixers through: it puts them where it likes, and the magnet "
                           "is off\n",
                           stderr);
        }
    }
    startRemoteServer(&app);
    // The splash shows until the start timer ends the start (a nested event
    // loop in the first set-up could have run it already).
    if (session.startingUp)
        Form3->show();
    // A quit asked for before exec() would be lost, since Qt only ends a loop that is running. A
    // termination requested during the start is therefore checked here and skips the loop with
    // status 0.
    const int status = terminateRequested() ? 0 : app.exec();
    // The windows go while the driver and the application still exist, then the driver.
    destroyWindows();
    MixerDriver::install(nullptr);
    return status;
}
