// The desktop session around Sonvane.  At a login Sonvane starts beside the
// panel and the sound server, and either may come seconds later; panels and
// servers also restart while it runs.  A tray is taken up whenever it comes,
// and the no-tray ways come back while there is none; a device that comes
// late is taken up as if chosen from the card menu; a device that loses its
// connection shows it.

#include "mixer/audiomixer.h"
#include "shell/globals.h"
#include "shell/notices.h"
#include "shell/windows.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/rec.h"
#include "ui/trayicon.h"
#include "ui/traywatch.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>

void TForm1::showTrayIcons(bool again)
{
    for (TTrayIcon *icon : {TrayIconF2, TrayIconF1, rec->TrayIconF1, Form2->TrayIconF1}) {
        icon->setContextMenu(rec->PopupMenu);
        if (again)
            icon->trayChanged();
        else
            icon->show();
    }
}

// Without a notification area nothing could open the mixers: show them.
void TForm1::showMixersWithoutTray()
{
    if (isVisible() && rec->isVisible())
        return;
    if (centred && rec->centred)
        placeMixersDocked();
    // The one already shown stays as it is; only the other comes.
    if (!isVisible() && !rec->isVisible())
        trayiconf1bClick();
    else if (!isVisible())
        TrayIconF1Click();
    else
        rec->TrayIconF1Click();
    shownForNoTray = true;
    qApp->installEventFilter(this);
}

// Whether the user touches a mixer shown for want of a tray: it is then
// theirs, and stays when a tray comes.
bool TForm1::eventFilter(QObject *watched, QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        if (auto *w = qobject_cast<QWidget *>(watched); w && (w->window() == this || w->window() == rec)) {
            shownForNoTray = false;
            qApp->removeEventFilter(this);
        }
        break;
    default:
        break;
    }
    return TMixerWindow::eventFilter(watched, e);
}

void TForm1::trayChanged()
{
    // Until the start timer has run it looks for itself.
    if (session.startingUp)
        return;
    if (trayWatch->available()) {
        noTrayTimer->stop();
        showTrayIcons(true);
        if (!session.trayPresent)
            std::fputs("sonvane: a system tray is there now; the mixers are in it\n", stderr);
        session.trayPresent = true;
        // As at a login whose panel comes late: the mixers shown meanwhile
        // go to the tray, unless the user took them up.
        if (shownForNoTray) {
            shownForNoTray = false;
            qApp->removeEventFilter(this);
            if (isVisible())
                trayiconf1bClick();
            else if (rec->isVisible())
                rec->TrayIconF1Click();
        }
    } else if (session.trayPresent && !noTrayTimer->isActive()) {
        // A panel that restarts is back in a moment: the mixers stay as
        // they are meanwhile.
        noTrayTimer->start();
    }
}

void TForm1::trayGone()
{
    if (trayWatch->available() || !session.trayPresent)
        return;
    session.trayPresent = false;
    std::fputs("sonvane: the system tray went away; showing both mixers\n", stderr);
    showMixersWithoutTray();
}

void TForm1::MixerDevicesChange()
{
    // Strips bound by position are not rebuilt under a drag or a routine:
    // that waits for its end.
    if (busyState != 0) {
        keepDevicesChange();
        return;
    }
    for (TAudioMixer *m : {Mixer, Mixer1, rec->Mixer})
        m->RecountDevices();
    // The card shown so far stays chosen wherever it is now; a first device
    // becomes card 1.
    const int n = Mixer->DeviceCount();
    int index = 0;
    bool same = false;
    for (int i = 0; i < n && !session.knownCardName.isEmpty(); ++i) {
        Mixer->setMixerId(i);
        if (Mixer->ProductName() == session.knownCardName) {
            index = i;
            same = true;
            break;
        }
    }
    // What the user set on the lines stays with the card that is still
    // there; another card's lines start as they are.
    if (!same) {
        forgetLineStates();
        rec->forgetLineStates();
    }
    index = std::min(index, 4);
    for (int k = 0; k < 5; ++k)
        rec->card[static_cast<std::size_t>(k)]->setChecked(k == index);
    Mixer1->setMixerId(1);
    // A set-up and refresh as after a card switch, with every window left
    // where it is.
    {
        Busy busy;
        session.cardIndex = static_cast<uint8_t>(index);
        rec->Mixer->setMixerId(session.cardIndex);
        Mixer->setMixerId(session.cardIndex);
        Button1Click();
    }
    Button5Click();
}

void TForm1::showConnection()
{
    // Without any device there is nothing to be connected to.
    const bool connected = Mixer->DeviceCount() == 0 || Mixer->Connected();
    showConnected(connected);
    rec->showConnected(connected);
    showMasterState();
}
