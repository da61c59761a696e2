// The tray menu's own items: the visible-channels dialog, save and quit.

#include "shell/config.h"
#include "shell/globals.h"
#include "shell/windows.h"
#include "ui/messages.h"
#include "shell/tray.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/rec.h"
#include "ui/widgets.h"

#include <QCoreApplication>
#include <QTimer>

#include <vector>

// ------------------------------------------------------- visible channels

void Trec::chanelClick()
{
    for (TSkinWindow *w : std::initializer_list<TSkinWindow *>{Form1, rec, Form2})
        w->setTopMost(false);
    Timer1->stop();
    showAnimated(Form4);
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
        if (!session.trayPresent && !Form1->isVisible() && !rec->isVisible())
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
            if (!session.trayPresent && !Form1->isVisible())
                Form1->trayiconf1bClick();
            return;
        }
    }
    Terminate();
}
