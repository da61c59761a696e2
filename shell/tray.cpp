// The tray icons, showing and hiding the windows with their animations,
// docking the mixers, the visible-channels dialog, save and quit.

#include "mixer/audiomixer.h"
#include "shell/globals.h"
#include "shell/messages.h"
#include "shell/volumekeys.h"
#include "strips/volumescale.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/rec.h"
#include "ui/smoothshow.h"
#include "ui/trayicon.h"
#include "ui/widgets.h"
#include "ui/osd.h"

#include <QCoreApplication>
#include <QDBusInterface>
#include <QDBusReply>

#include <QAction>
#include <QSystemTrayIcon>
#include <QTimer>

bool saveConfiguration(QString &error);
void quitWithoutMixers();

namespace {

void showAnimated(TSkinWindow *w)
{
    w->SmoothShow1->arm(true);
    w->SmoothShow1->run();
    w->show();
}

void hideAnimated(TSkinWindow *w)
{
    w->SmoothShow1->arm(false);
    w->hide();
    w->SmoothShow1->run();
}

} // namespace

bool TForm1::masterMuted() const
{
    return strips[0].mute->Color() == clRed;
}

QString TForm1::soundPicture(bool shown) const
{
    if (masterMuted())
        return QStringLiteral("soundnoi");
    return shown ? QStringLiteral("soundyesno") : QStringLiteral("soundyesi");
}

void TForm1::TrayIconF2Click()
{
    if (startingUp)
        return;
    trayiconf1bClick();
}

// Shows or hides both mixers; the playback window's visibility decides.
void TForm1::trayiconf1bClick()
{
    if (isVisible()) {
        TrayIconF2->setPicture(QStringLiteral("recplay"));
        TrayIconF1->setPicture(soundPicture(false));
        rec->TrayIconF1->setPicture(QStringLiteral("reci"));
        SmoothShow1->arm(false);
        rec->SmoothShow1->arm(false);
        hide();
        SmoothShow1->run();
        rec->hide();
        rec->SmoothShow1->run();
    } else {
        rec->TrayIconF1->setPicture(QStringLiteral("recino"));
        TrayIconF2->setPicture(QStringLiteral("recplayno"));
        TrayIconF1->setPicture(soundPicture(true));
        SmoothShow1->arm(true);
        rec->SmoothShow1->arm(true);
        rec->SmoothShow1->run();
        rec->show();
        Timer2->start();
    }
}

void TForm1::TrayIconF2DblClick()
{
    if (startingUp)
        return;
    TrayIconF2->setPicture(QStringLiteral("recplay"));
}

void TForm1::TrayIconF1Click()
{
    if (startingUp)
        return;
    if (isVisible()) {
        TrayIconF1->setPicture(soundPicture(false));
        hideAnimated(this);
    } else {
        TrayIconF1->setPicture(soundPicture(true));
        showAnimated(this);
    }
}

// Mutes or unmutes the whole playback through the master strip.
void TForm1::TrayIconF1DblClick()
{
    // Nothing to mute while the device is not connected.
    if (startingUp || !Mixer->Connected())
        return;
    Busy busy;
    Strip &master = strip(1);
    if (!masterMuted()) {
        master.mute->setColor(clRed);
        master.mute->setBevelInner(TBevel::bvLowered);
        TrayIconF1->setPicture(QStringLiteral("soundnoi"));
        setWindowIcon(TrayIconF1->icon());
    } else {
        TrayIconF1->setPicture(QStringLiteral("soundyesi"));
        setWindowIcon(TrayIconF1->icon());
        master.mute->setColor(clSilver);
        master.mute->setBevelInner(TBevel::bvRaised);
    }
    editc(1);
}

void TForm1::Panel108Click()
{
    TrayIconF1->setPicture(soundPicture(false));
    if (!rec->isVisible())
        TrayIconF2->setPicture(QStringLiteral("recplay"));
    hideAnimated(this);
    quitWithoutMixers();
}

void Trec::Panel108Click()
{
    TrayIconF1->setPicture(QStringLiteral("reci"));
    if (!Form1->isVisible())
        Form1->TrayIconF2->setPicture(QStringLiteral("recplay"));
    hideAnimated(this);
    quitWithoutMixers();
}

// Without a notification area nothing could bring a hidden mixer back: closing
// the last one ends Sonvane as the quit command does.
void quitWithoutMixers()
{
    if (trayPresent || Form1->isVisible() || rec->isVisible())
        return;
    rec->Quit1Click();
}

void Trec::TrayIconF1Click()
{
    if (startingUp)
        return;
    if (isVisible()) {
        TrayIconF1->setPicture(QStringLiteral("reci"));
        hideAnimated(this);
    } else {
        TrayIconF1->setPicture(QStringLiteral("recino"));
        showAnimated(this);
    }
}

void Trec::TrayIconF1DblClick()
{
    if (startingUp)
        return;
    TrayIconF1->setPicture(QStringLiteral("reci"));
}

void TForm2::TrayIconF1Click()
{
    if (startingUp)
        return;
    Form1->button2Click();
    if (isVisible()) {
        TrayIconF1->setPicture(QStringLiteral("vui"));
        hideAnimated(this);
    } else {
        rec->Timer1->stop();
        TrayIconF1->setPicture(QStringLiteral("vuino"));
        showAnimated(this);
        raise();
    }
}

void TForm2::TrayIconF1DblClick()
{
    if (startingUp)
        return;
    TrayIconF1->setPicture(QStringLiteral("vui"));
}

// ------------------------------------------------------------------ docking

void Trec::Timer1Timer()
{
    dock(Form1->isActiveWindow());
}

void Trec::dock(bool playbackActive)
{
    Timer1->stop();
    const int d = (Form1->width() - width()) / 2;
    if (playbackActive)
        moveOnScreen(QPoint(Form1->x() + d, Form1->y() + Form1->height()));
    else
        Form1->moveOnScreen(QPoint(x() - d, y() - Form1->height()));
    Timer1->start();
    Form2->raise();
}

void Trec::startDocking()
{
    if (magnetOn() && isVisible() && Form1->isVisible())
        Timer1->start();
}

bool Trec::magnetOn() const
{
    return magnet->isChecked() && magnet->isEnabled();
}

// ------------------------------------------------------- visible channels

void Trec::chanelClick()
{
    for (TSkinWindow *w : std::initializer_list<TSkinWindow *>{Form1, rec, Form2})
        w->setTopMost(false);
    Timer1->stop();
    showAnimated(Form4);
}

void TForm4::SpeedButton1Click()
{
    {
        Busy busy;
        Form1->Button1Click();
    }
    Form1->Button5Click();
    rec->TrayIconF1->setPicture(QStringLiteral("recino"));
    Form1->TrayIconF2->setPicture(QStringLiteral("recplayno"));
    Form1->TrayIconF1->setPicture(Form1->soundPicture(true));
    Form1->SmoothShow1->arm(true);
    rec->SmoothShow1->arm(true);
    rec->SmoothShow1->run();
    rec->show();
    Form1->Timer2->start();
    hide();
}

void TForm4::Panel2Click()
{
    hide();
}

void TForm4::hideEvent(QHideEvent *e)
{
    TSkinWindow::hideEvent(e);
    SmoothShow1->arm(false);
    SmoothShow1->run();
    for (TSkinWindow *w : std::initializer_list<TSkinWindow *>{rec, Form1, Form2})
        w->setTopMost(true);
    rec->startDocking();
    Form2->raise();
}

// ------------------------------------------------------------ save and quit

void Trec::saveClick()
{
    Form1->setTopMost(false);
    setTopMost(false);
    Timer1->stop();
    QString error;
    if (saveConfiguration(error))
        MessageDlg(QCoreApplication::translate("Tray", "Your new configuration is saved..."),
                   TMsgDlgType::mtInformation, TMsgDlgButtons::mbOK);
    else
        MessageDlg(error, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
    // After a failed save too: the mixers come back on top and docked.
    Form1->setTopMost(true);
    setTopMost(true);
    startDocking();
}

void Trec::Quit1Click()
{
    Timer1->stop();
    std::vector<QWidget *> shown;
    for (QWidget *w : std::initializer_list<QWidget *>{Form1, rec, Form2, Form4})
        if (w->isVisible()) {
            shown.push_back(w);
            w->hide();
        }
    const int answer =
        MessageDlg(QCoreApplication::translate("Tray", "Do you want to save your configuration before exit?"),
                   TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbYesNoCancel);
    if (answer == mrCancel) {
        // Sonvane stays as it was; without a tray, closing the last mixer
        // asked, and both come back as nothing else could bring them.
        for (QWidget *w : shown)
            w->show();
        if (!trayPresent && !Form1->isVisible() && !rec->isVisible())
            Form1->trayiconf1bClick();
        rec->startDocking();
        return;
    }
    if (answer == mrYes) {
        QString error;
        if (!saveConfiguration(error)) {
            // Nothing is lost: Sonvane stays in the tray, or shows its mixers
            // again where there is no tray to bring them back.
            MessageDlg(error, TMsgDlgType::mtError, TMsgDlgButtons::mbOK);
            if (!trayPresent && !Form1->isVisible())
                Form1->trayiconf1bClick();
            return;
        }
    }
    Terminate();
}

// ------------------------------------------------ the playback icon's extras

void TForm1::TrayIconF1Wheel(int notches)
{
    if (startingUp || !strip(1).inUse() || busyState == 2 || !Mixer->Connected())
        return;
    stepNotches(strip(1).mainEdit, notches);
    showVolume(this, 1);
}

void TForm1::TrayIconF1MiddleClick()
{
    TrayIconF1DblClick();
    if (!startingUp && Mixer->Connected())
        showVolume(this, 1);
}

void TForm1::volumeKey(VolumeKey key)
{
    switch (key) {
    case VolumeKey::Raise: TrayIconF1Wheel(1); break;
    case VolumeKey::Lower: TrayIconF1Wheel(-1); break;
    case VolumeKey::Mute: TrayIconF1MiddleClick(); break;
    case VolumeKey::MicMute: {
        Strip &master = rec->strip(1);
        if (startingUp || busyState != 0 || !master.mute->isVisibleTo(rec) || !rec->Mixer->Connected())
            return;
        rec->muteMouseDown(1);
        rec->panelMouseUp();
        showVolume(rec, 1);
        break;
    }
    }
}

void TForm1::updateVolumeKeys()
{
    if (startingUp)
        return;
    const bool wanted = rec->volumeKeysItem->isChecked();
    const bool micMute = rec->strip(1).mute->isVisibleTo(rec);
    // Taken up again only when that changes: a grab let go for a moment
    // could go to another program meanwhile.
    if (wanted == volumeKeys->active() && micMute == volumeKeysMic)
        return;
    volumeKeysMic = micMute;
    volumeKeys->setActive(wanted, micMute);
}

void TForm1::showVolume(TMixerWindow *window, int s)
{
    Strip &strip = window->strip(s);
    const QString name = strip.nameLabel->text().trimmed();
    const int value = VolumeScale::editNumber(strip.mainEdit->text());
    const bool muted = strip.mute->Color() != clSilver;
    if (rec->notifyItem->isChecked()) {
        QDBusInterface notifications(QStringLiteral("org.freedesktop.Notifications"),
                                     QStringLiteral("/org/freedesktop/Notifications"),
                                     QStringLiteral("org.freedesktop.Notifications"));
        if (notifications.isValid()) {
            const QString body =
                muted ? QCoreApplication::translate("Tray", "%1, muted").arg(value) : QString::number(value);
            QDBusReply<uint32_t> id = notifications.call(
                QStringLiteral("Notify"), QStringLiteral("Sonvane"), lastNotification, QStringLiteral("audio-volume-medium"),
                name, body, QStringList(), QVariantMap{{QStringLiteral("transient"), true}}, 1500);
            if (id.isValid()) {
                lastNotification = id.value();
                return;
            }
        }
    }
    osd->showValue(name, value, muted, rec->BlackPlay1->isChecked(), rec->GreenSilver1->isChecked());
}

void TForm1::hideEvent(QHideEvent *e)
{
    TMixerWindow::hideEvent(e);
    showMasterState();
    paceMeters();
}

void TForm1::showEvent(QShowEvent *e)
{
    TMixerWindow::showEvent(e);
    paceMeters();
}

void TForm1::stripUpdated(int s)
{
    if (s == 1)
        showMasterState();
}

QString TForm1::playIconHint()
{
    return QCoreApplication::translate("Tray", "Click to show/hide the play mixer, 2x click mute/nomute all.");
}

void TForm1::showMasterState()
{
    if (!TrayIconF1 || !Timer2)
        return;
    // Shown, or about to be by the show timer.
    TrayIconF1->setPicture(soundPicture(isVisible() || Timer2->isActive()));
    QString tip = playIconHint() + QStringLiteral("\nMaster: ") + strip(1).mainEdit->text();
    if (masterMuted())
        tip += QStringLiteral(", muted");
    if (Mixer->DeviceCount() > 0 && !Mixer->Connected())
        tip += QStringLiteral(", not connected");
    if (tip != TrayIconF1->toolTip())
        TrayIconF1->setToolTip(tip);
}
