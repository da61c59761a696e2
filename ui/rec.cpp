/*
 * Builds the recording mixer's window and the popup menu that all skin windows share through
 * trayMenu. The constructor sets up the frame, strips, tray icon, menu and docking timer, then
 * ties each choice to a handler; FormCreate gives the frame its pictures and leaves the window
 * hidden. Many choices act on the playback mixer or the over-peak window, which must therefore
 * exist before the menu first opens. What can change between openings, such as endpoints and
 * window visibility, is read again on aboutToShow. The two set functions keep a stored choice and
 * its check marks in step, whether it comes from a click or from other code.
 */
#include "ui/rec.h"

#include "mixer/audiomixer.h"
#include "binding/session.h"
#include "ui/outputs.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/panel.h"
#include "ui/trayicon.h"
#include "ui/widgets.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QTimer>

namespace {
// Adds one item and sets its check mark before returning it. Callers connect their handlers
// afterwards, so the starting marks set here run none of them.
QAction *item(QMenu *menu, const char *name, const QString &caption, bool checkable = false, bool checked = false)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setCheckable(checkable);
    a->setChecked(checked);
    return a;
}
} // namespace

Trec::Trec(Session &session, QWidget *) : TMixerWindow("rec", session, false, 100)
{
    setWindowTitle(QCoreApplication::translate("RecMixer", "Capvane by Tarkel"));
    resize(373, 175);
    // The size is set first because buildFrame lays out the images from width() and height(): at
    // 373 by 175 the side images are 175 - 19 - 12 = 144 high, and the right one starts at 373 -
    // 10 = 363.
    buildFrame(19, 12, 10);

    growStrips(RecStripCount);

    buildTitleAndClose(QCoreApplication::translate("RecMixer", "Drag the mixer with the borders..."),
                       QCoreApplication::translate("RecMixer", "Click to hide the record mixer."), QStringLiteral("X"));
    move(x(), 308);

    makeAnimation(toQColor(8421631));
    TrayIconF1 = new TTrayIcon(this, "TrayIconF1",
                               QCoreApplication::translate("RecMixer", "Click to show/hide the rec mixer..."),
                               QStringLiteral("reci"));
    TrayIconF1->OnClick = [this] { TrayIconF1Click(); };
    TrayIconF1->OnDblClick = [this] { TrayIconF1DblClick(); };

    PopupMenu = new TBannerMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    // trayMenu is static, so this one menu serves every skin window. It is a QPointer and turns
    // null when the menu is destroyed with this window, which contextMenuEvent checks for.
    trayMenu = PopupMenu;
    for (int n = 1; n <= 5; ++n) {
        // The qPrintable buffer lives only until this statement ends; that is enough, as item()
        // makes its own string from it.
        QAction *a = item(PopupMenu, qPrintable(QStringLiteral("card%1").arg(n)),
                          QCoreApplication::translate("RecMixer", "Audio card %1").arg(n), true, n == 1);
        connect(a, &QAction::triggered, this, [this, n] { cardClick(n); });
        // Cards count from 1 and the array from 0: card5 is card[4].
        card[static_cast<std::size_t>(n - 1)] = a;
    }
    PopupMenu->addSeparator();
    Option = PopupMenu->addMenu(QCoreApplication::translate("RecMixer", "Looks"));
    Option->setObjectName(QStringLiteral("Option"));
    GreenSilver1 = item(Option, "GreenSilver1", QCoreApplication::translate("RecMixer", "Colored borders"), true, true);
    Silverborders1 =
        item(Option, "Silverborders1", QCoreApplication::translate("RecMixer", "Silver borders"), true, false);
    Option->addSeparator()->setObjectName(QStringLiteral("Otheroptions1"));
    BlackPlay1 = item(Option, "BlackPlay1", QCoreApplication::translate("RecMixer", "Black Play"), true, true);
    BlackRec1 = item(Option, "BlackRec1", QCoreApplication::translate("RecMixer", "Black Rec"), true, true);
    WhitePlay1 = item(Option, "WhitePlay1", QCoreApplication::translate("RecMixer", "White Play"), true, false);
    WhiteRec1 = item(Option, "WhiteRec1", QCoreApplication::translate("RecMixer", "White Rec"), true, false);
    // The menu toggles check marks itself; the handlers set them as the looks
    // require, so a click is undone first.
    const auto handler = [this](QAction *a, void (Trec::*click)()) {
        // For example, a click on a checked "Black Play" unchecks it; this checks it again, so the
        // handler sees the marks as they were before the click.
        connect(a, &QAction::triggered, this, [this, a, click] {
            a->setChecked(!a->isChecked());
            (this->*click)();
        });
    };
    handler(GreenSilver1, &Trec::GreenSilver1Click);
    handler(Silverborders1, &Trec::Silverborders1Click);
    handler(BlackPlay1, &Trec::BlackPlay1Click);
    // Both items of a pair share one handler, so clicking either of them flips the pair.
    handler(WhitePlay1, &Trec::BlackPlay1Click);
    handler(BlackRec1, &Trec::BlackRec1Click);
    handler(WhiteRec1, &Trec::BlackRec1Click);
    magnet =
        item(PopupMenu, "magnet", QCoreApplication::translate("RecMixer", "Magnet between the mixers"), true, true);
    // The menu opens over an active mixer without taking its activation:
    // the magnet takes effect at once rather than at the next activation.
    connect(magnet, &QAction::toggled, this, [this](bool on) {
        // Switching on while neither mixer is active leaves the timer as it is. Timer1 is made
        // further down, which is early enough because nothing toggles the item before then.
        const QWidget *active = QApplication::activeWindow();
        if (!on || !magnetOn())
            Timer1->stop();
        else if (active == this || active == partner)
            Timer1->start();
    });
    volumeKeysItem = item(PopupMenu, "volumeKeys", QCoreApplication::translate("RecMixer", "Volume keys"), true, true);
    // toggled also fires when code changes the check mark, so the keys follow a setChecked() as
    // well as a click; triggered would miss the former.
    connect(volumeKeysItem, &QAction::toggled, this, [this] { playbackMixer()->updateVolumeKeys(); });
    keyStepMenu = PopupMenu->addMenu(QCoreApplication::translate("RecMixer", "Volume keys step"));
    keyStepMenu->setObjectName(QStringLiteral("keyStep"));
    keyStepMenu->menuAction()->setObjectName(QStringLiteral("keyStep"));
    // An action group is exclusive by default: picking 10 % unchecks 5 %.
    auto *steps = new QActionGroup(keyStepMenu);
    for (int percent : {1, 2, 5, 10}) {
        QAction *a = item(keyStepMenu, qPrintable(QStringLiteral("keyStep%1").arg(percent)),
                          QCoreApplication::translate("RecMixer", "%1 %").arg(percent), true,
                          percent == DefaultKeyStep);
        // setVolumeKeyStep finds the item by this number, not by its translated caption.
        a->setData(percent);
        a->setActionGroup(steps);
        connect(a, &QAction::triggered, this, [this, percent] { setVolumeKeyStep(percent); });
    }
    outputKeyMenu = PopupMenu->addMenu(QCoreApplication::translate("RecMixer", "Next output key (with Shift: input)"));
    outputKeyMenu->setObjectName(QStringLiteral("outputKey"));
    outputKeyMenu->menuAction()->setObjectName(QStringLiteral("outputKey"));
    auto *outputKeys = new QActionGroup(outputKeyMenu);
    for (const char *name : {"Super+F12", "Super+F11", "Super+F10", "Super+O", "none"}) {
        const QString key = QLatin1String(name);
        QAction *a = item(outputKeyMenu, qPrintable(QStringLiteral("outputKey:") + key),
                          key == QLatin1String("none") ? QCoreApplication::translate("RecMixer", "None") : key, true,
                          key == DefaultOutputKey);
        // The data keeps the untranslated name. The caption of "none" is translated, so comparing
        // captions would fail in another language.
        a->setData(key);
        a->setActionGroup(outputKeys);
        connect(a, &QAction::triggered, this, [this, key] { setOutputKey(key); });
    }
    notifyItem = item(PopupMenu, "notifyVolume",
                      QCoreApplication::translate("RecMixer", "Volume as a desktop notification"), true, false);
    aboveFullItem = item(PopupMenu, "aboveFull",
                         QCoreApplication::translate("RecMixer", "Allow volume above 100 %"), true, false);
    // The strips take their new top from their lines' values at once.
    connect(aboveFullItem, &QAction::toggled, this, [this](bool on) {
        // The flag is stored before the playback mixer is called, so that the call finds the new
        // value. During start-up only the flag changes. The name needs this-> because plain
        // session would mean the constructor's parameter, which is not captured.
        this->session.aboveFull = on;
        if (!this->session.startingUp)
            playbackMixer()->Button5Click();
    });
    chanel = item(PopupMenu, "chanel", QCoreApplication::translate("RecMixer", "Visible channels"));
    connect(chanel, &QAction::triggered, this, &Trec::chanelClick);
    // Where there is no tray, a window closed with its X comes back from
    // here; each item shows or hides its window as its tray icon would.
    showPlay = item(PopupMenu, "showPlay", QCoreApplication::translate("RecMixer", "Play mixer"), true, false);
    showRec = item(PopupMenu, "showRec", QCoreApplication::translate("RecMixer", "Rec mixer"), true, false);
    showVu = item(PopupMenu, "showVu", QCoreApplication::translate("RecMixer", "VU"), true, false);
    connect(showPlay, &QAction::triggered, this, [this] { playbackMixer()->TrayIconF1Click(); });
    connect(showRec, &QAction::triggered, this, [this] { TrayIconF1Click(); });
    connect(showVu, &QAction::triggered, this, [this] { overPeak->TrayIconF1Click(); });
    connect(PopupMenu, &QMenu::aboutToShow, this, [this] {
        // A volume key another program held may be free by now.
        playbackMixer()->volumeKeys->retry();
        const std::pair<QAction *, QWidget *> ways[] = {
            {showPlay, playbackMixer()}, {showRec, this}, {showVu, overPeak}};
        // setChecked() does not emit triggered, so correcting the marks here shows or hides no
        // window.
        for (auto [way, window] : ways) {
            way->setVisible(!this->session.trayPresent);
            way->setChecked(window->isVisible());
        }
    });
    PopupMenu->addSeparator();
    Quit1 = item(PopupMenu, "Quit1", QCoreApplication::translate("RecMixer", "Terminate Sonvane and Quit"));
    connect(Quit1, &QAction::triggered, this, &Trec::Quit1Click);
    PopupMenu->addSeparator();
    save = item(PopupMenu, "save", QCoreApplication::translate("RecMixer", "Save your configuration"));
    connect(save, &QAction::triggered, this, &Trec::saveClick);
    OK = item(PopupMenu, "OK", QCoreApplication::translate("RecMixer", "OK, close the menu..."));

    // The outputs and inputs as the device has them when the menu opens,
    // and anew while it is open when one comes or goes.
    connect(PopupMenu, &QMenu::aboutToShow, this,
            [this] { fillEndpointItems(playbackMixer()->Mixer, PopupMenu, Option->menuAction(), endpointItems); });
    // With this window as the context object, Qt drops the connection when the window is
    // destroyed.
    connect(MixerDeviceEvents::instance(), &MixerDeviceEvents::endpointsChanged, this, [this] {
        refreshOpenMenus(*this);
        showWholeNames(*this);
    });

    // The timer repeats but is not started here; the magnet's handler is one place that starts and
    // stops it.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(300);
    connect(Timer1, &QTimer::timeout, this, &Trec::Timer1Timer);
}

// This must be one of the names offered in the constructor, or no key item starts checked.
const QString Trec::DefaultOutputKey = QStringLiteral("Super+F12");

// A step of 3, for example, is kept in volumeKeyStep although all four items end up unchecked. The
// setChecked() calls emit no triggered, so they do not lead back here.
void Trec::setVolumeKeyStep(int percent)
{
    volumeKeyStep = percent;
    // A step the menu does not offer (from the configuration) checks none.
    for (QAction *a : keyStepMenu->actions())
        a->setChecked(a->data().toInt() == percent);
}

// A name the menu does not offer is stored too and leaves every item unchecked.
void Trec::setOutputKey(const QString &name)
{
    outputKey = name;
    for (QAction *a : outputKeyMenu->actions())
        a->setChecked(a->data().toString() == name);
    // Comes after the assignment so that the update finds the new name in outputKey.
    playbackMixer()->updateVolumeKeys();
}

void Trec::FormCreate()
{
    for (Strip &s : strips)
        s.cha->Tag = 1;
    hide();
    // setFrame uses the four frame images directly, so buildFrame must have run; the constructor
    // sees to that.
    setFrame(QStringLiteral("bordrh"), QStringLiteral("bordrv"));
    // The session is held by reference, so this resets the setting for everything that shares it.
    session.reverseLR = false;
}
