// The set-up and refresh routines, the card's change notices, the card
// switch and the playback window's timers.

#include "mixer/audiomixer.h"
#include "shell/globals.h"
#include "shell/windows.h"
#include "ui/outputs.h"
#include "ui/messages.h"
#include "shell/notices.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/panel.h"
#include "ui/rec.h"
#include "ui/smoothshow.h"
#include "ui/trayicon.h"
#include "ui/traywatch.h"
#include "ui/widgets.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdio>
#include <set>

namespace {

// What the notices that came while busy named: some controls, or any; and
// whether the devices changed.
struct HeldNotices
{
    std::set<uint32_t> controls;
    bool all = false;
    bool devices = false;
    bool queued = false; // a read waits for the event loop

    bool any() const { return all || devices || !controls.empty(); }
    void forget()
    {
        controls.clear();
        all = false;
    }
    void keep(uint32_t id)
    {
        if (id == 0) {
            all = true;
            controls.clear();
        } else if (!all) {
            controls.insert(id);
        }
    }
};
HeldNotices held;

// Busy just ended, in the middle of the handler that held it: the read
// runs once that handler is over, one read for every notice kept.
void busyEnded()
{
    if (!held.any() || held.queued || !Form1)
        return;
    held.queued = true;
    QTimer::singleShot(0, Form1, [] {
        held.queued = false;
        // A new press or routine may have begun since: its end comes back.
        if (busyState != Busy::Idle || !held.any())
            return;
        const HeldNotices now = held;
        held.forget();
        held.devices = false;
        // Set up again and read whole: that covers every control too.
        if (now.devices) {
            Form1->MixerDevicesChange();
            return;
        }
        if (now.all) {
            Form1->MixerControlChange(Form1->Mixer, 0, 0);
            return;
        }
        for (const uint32_t id : now.controls)
            Form1->MixerControlChange(Form1->Mixer, 0, id);
    });
}

} // namespace

void keepDevicesChange()
{
    held.devices = true;
}

void watchHeldNotices()
{
    held = HeldNotices();
    Busy::setIdleHook(busyEnded);
}

void TForm1::Button1Click()
{
    Busy busy;
    keepLineStates();
    rec->keepLineStates();
    for (Strip &s : rec->strips)
        s.nameImage->setPicture(QStringLiteral("fondgris"));

    // Card menu captions: one item per device, up to five.
    const int N = Mixer->DeviceCount();
    if (N >= 1 && N <= 5) {
        for (int i = 0; i < N; ++i) {
            Mixer->setMixerId(i);
            rec->card[static_cast<std::size_t>(i)]->setText(literalCaption(Mixer->ProductName()));
        }
        if (N == 1)
            rec->card[1]->setVisible(false);
        Mixer->setMixerId(session.cardIndex);
    }

    Button4Click();
    // Without a device the mixers are empty ones that say so, already while
    // the message that tells it is open.
    const bool noDevice = N < 1;
    showNoDevice(noDevice);
    rec->showNoDevice(noDevice);
    Button3Click();
    button2Click();

    for (Strip &s : strips)
        s.mute->Tag = 0;
    for (Strip &s : rec->strips)
        s.mute->Tag = 0;
    restoreLineStates();
    rec->restoreLineStates();

    // The recording master's volume widgets follow whether the card has a
    // recording volume.  With one they are shown again (a card without one
    // may have hidden them); the right-channel ones keep the layout strip
    // initialisation gave them.
    {
        Strip &m = rec->strip(1);
        if (!session.hasRecVolume) {
            for (QWidget *w : std::initializer_list<QWidget *>{m.cursorArea, m.plus, m.minus, m.rightPlus,
                                                               m.rightMinus, m.mainEdit, m.rightEdit})
                w->hide();
        } else {
            for (QWidget *w : std::initializer_list<QWidget *>{m.cursorArea, m.plus, m.minus, m.mainEdit})
                w->show();
        }
    }

    for (Strip &s : rec->strips)
        s.nameLabel->setText(s.number - 1 < ComboBox3.size() ? ComboBox3.at(s.number - 1).left(100) : QString());

    QString destName;
    if (session.recDest < Mixer->Destinations().Count())
        destName = lineName(Mixer->Destinations().Get(session.recDest).LineInfo);
    if (!noDevice)
        rec->Label14->setText(destName + QLatin1Char(' ') + Mixer->ProductName());

    // Card menu visibility: item 0 always, items 1..N-1 shown, the rest hidden.
    if (N >= 1 && N <= 5)
        for (int i = 1; i < 5; ++i)
            rec->card[static_cast<std::size_t>(i)]->setVisible(i < N);

    // Timer1 runs once: a message box held open during the first set-up may
    // already have let it run.
    if (!session.timerArmed) {
        if (!Timer1->isActive() && session.startingUp)
            Timer1->start();
        session.timerArmed = true;
    }

    session.meterSel = static_cast<int8_t>(255);
    session.meterDest = session.playDest;
    session.meterName = strip(1).nameLabel->text();
    watchMeteredLine();

    session.knownCardName = Mixer->ProductName();
    showWholeNames(*this);
    refreshOpenMenus(*this);
    updateVolumeKeys();
}

void TForm1::Button5Click()
{
    Busy busy;
    // Everything is read now: no notice that came before needs it again.
    held.forget();
    readToneKnobs();
    for (Strip &s : strips)
        if (s.cha->Tag == 0)
            getc(s.number);
    for (Strip &s : rec->strips)
        if (s.cha->Tag == 0)
            rec->getc(s.number);
    showConnection();
}

void TForm1::refreshControl(uint32_t id)
{
    Busy busy;
    held.controls.erase(id); // read now, whatever notice named it
    for (const int tag : {RotaryKnob1->Tag, RotaryKnob2->Tag})
        if (const MIXERCONTROL *c = toneControl(tag); c && c->dwControlID == id) {
            readToneKnobs();
            break;
        }
    for (TMixerWindow *w : std::initializer_list<TMixerWindow *>{this, rec})
        for (Strip &s : w->strips)
            if (s.cha->Tag == 0 && w->stripShows(s, id))
                w->getc(s.number);
}

void TForm1::MixerControlChange(TAudioMixer *, uint32_t, uint32_t id)
{
    // Nothing is read under a press or a routine; what the notice names is
    // read once it is over.  Our own writes bring no notice: each driver
    // tells them from changes made elsewhere.
    if (busyState != 0) {
        held.keep(id);
        return;
    }
    if (session.knownCardName != Mixer->CurrentProductName()) {
        // The message box runs its own event loop: keep the notices that
        // arrive meanwhile, and until the end, from showing it again.
        busyState = Busy::Routine;
        MessageDlg(QCoreApplication::translate("Messages",
                                               "Your System Sound-Cards has changed outside Sonvane. You have to "
                                               "terminate Sonvane and reload it again..."),
                   TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
        Terminate();
        return;
    }
    // Only what changed is read again.
    if (id != 0)
        refreshControl(id);
    else
        Button5Click();
}

void TForm1::Mixer1ControlChange(TAudioMixer *, uint32_t, uint32_t)
{
    // With a single device Mixer1 watches the same card as Mixer.
    if (Mixer1->DeviceCount() <= 1)
        return;
    if (busyState != 0) {
        held.keep(0);
        return;
    }
    Button5Click();
}

void TForm1::MixerLineChange(TAudioMixer *, uint32_t, uint32_t)
{
    // Lines come and go in bursts (applications starting and stopping
    // sounds): one set-up for all the changes of a short while, rather than
    // one for each.
    if (!lineChangeTimer->isActive())
        lineChangeTimer->start();
}

void TForm1::linesChanged()
{
    // Strips bound by position must not be rebuilt under a drag or a
    // routine: try again once it is over.
    if (busyState != 0) {
        lineChangeTimer->start();
        return;
    }
    // The metered line, to find again in the new tree: the same line (by
    // the identity the card gives it), else one of the same name.
    const bool playbackMeter = session.meterDest == session.playDest;
    const int8_t oldSel = session.meterSel;
    uint32_t oldKey = 0;
    QString oldName;
    const TMixerControls *controls = nullptr;
    if (oldSel >= 0)
        if (const MIXERLINE *l = Mixer->findLine(session.meterDest, oldSel, &controls)) {
            oldKey = l->dwUser;
            oldName = lineName(*l);
        }

    // A set-up and refresh as after a card switch, on the same card, with
    // every window left where it is.
    {
        Busy busy;
        rec->Mixer->setMixerId(session.cardIndex);
        Mixer->setMixerId(session.cardIndex);
        Button1Click();
        findMeteredLineAgain(playbackMeter, oldSel, oldKey, oldName);
    }
    Button5Click();
}

// After a set-up: the metered line where it went, by the identity the card
// gives it or else by its name.
void TForm1::findMeteredLineAgain(bool playbackMeter, int8_t oldSel, uint32_t oldKey, const QString &oldName)
{
    if (!playbackMeter) {
        session.meterDest = session.recDest;
        session.meterName = rec->strip(1).nameLabel->text();
    }
    if (oldSel >= 0 && session.meterDest < Mixer->Destinations().Count()) {
        const TMixerConnections &lines = Mixer->Destinations().Get(session.meterDest).Connections;
        int found = -1;
        for (int c = 0; c < lines.Count() && found < 0; ++c)
            if (oldKey && lines.Get(c).LineInfo.dwUser == oldKey)
                found = c;
        for (int c = 0; c < lines.Count() && found < 0; ++c)
            if (lineName(lines.Get(c).LineInfo) == oldName)
                found = c;
        if (found >= 0 && found < 127) {
            session.meterSel = static_cast<int8_t>(found);
            session.meterName = lineName(lines.Get(found).LineInfo);
        }
    }
    watchMeteredLine();
}

void TForm1::ComboBox1Change()
{
    Mixer->setMixerId(session.cardIndex);
}

void Trec::cardClick(int N)
{
    if (Form1->isVisible())
        Form1->hide();
    if (isVisible())
        hide();
    for (int n = 1; n <= 5; ++n)
        card[static_cast<std::size_t>(n - 1)]->setChecked(n == N);
    // Another card's lines start as they are.
    forgetLineStates();
    Form1->forgetLineStates();
    {
        Busy busy;
        session.cardIndex = static_cast<uint8_t>(N - 1);
        Mixer->setMixerId(session.cardIndex);
        Form1->Mixer->setMixerId(session.cardIndex);
        Form1->Button1Click();
    }
    Form1->Button5Click();
    Form1->trayiconf1bClick();
}

void TForm1::Timer1Timer()
{
    if (!session.startingUp) // it has run already
        return;
    // The icons are shown whether or not a tray is there yet: one that
    // comes later docks them (trayChanged).
    session.trayPresent = trayWatch->available();
    showTrayIcons(false);
    session.startingUp = false;
    Timer1->stop();
    if (Form3)
        Form3->hide();
    const bool play = session.windowsToShow.contains(QLatin1String("play"));
    const bool record = session.windowsToShow.contains(QLatin1String("rec"));
    if (!session.trayPresent) {
        std::fprintf(stderr, "sonvane: this desktop has no system tray; showing both mixers\n");
        showMixersWithoutTray();
    } else {
        if ((play || record) && centred && rec->centred)
            placeMixersDocked();
        if (play && record)
            trayiconf1bClick();
        else if (play)
            show();
        else if (record)
            rec->show();
    }
    if (session.windowsToShow.contains(QLatin1String("vu")))
        Form2->show();
    updateVolumeKeys();
}

void TForm1::Timer2Timer()
{
    Timer2->stop();
    SmoothShow1->run();
    show();
}


