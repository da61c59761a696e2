// The recording mixer window.  Its popup menu is the tray menu: card
// choice, looks, docking, visible channels, save and quit.
#pragma once

#include "binding/strip.h"
#include "ui/mixerwindow.h"

#include <QRect>

#include <array>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class TAudioMixer;
class TPanel;
class TForm1;
class TForm2;
class TForm4;

class Trec : public TMixerWindow
{
    Q_OBJECT
public:
    explicit Trec(Session &session, QWidget *parent = nullptr);


    QMenu *PopupMenu = nullptr;
    std::array<QAction *, 5> card{}; // card1 ... card5
    QMenu *Option = nullptr;         // "Looks"
    QAction *GreenSilver1 = nullptr; // "Colored borders"
    QAction *Silverborders1 = nullptr;
    QAction *BlackPlay1 = nullptr;
    QAction *BlackRec1 = nullptr;
    QAction *WhitePlay1 = nullptr;
    QAction *WhiteRec1 = nullptr;
    QAction *magnet = nullptr; // "Magnet between the mixers"
    QAction *volumeKeysItem = nullptr; // "Volume keys"
    // How far a volume key moves the master, in percent, and the shortcut
    // to the next output ("Super+F12"; "none" for none), each chosen in a
    // submenu beside "Volume keys".
    QMenu *keyStepMenu = nullptr;
    QMenu *outputKeyMenu = nullptr;
    static constexpr int DefaultKeyStep = 5;
    static const QString DefaultOutputKey;
    int volumeKeyStep = DefaultKeyStep;
    QString outputKey = DefaultOutputKey;
    void setVolumeKeyStep(int percent);
    void setOutputKey(const QString &name);
    QAction *notifyItem = nullptr;     // the volume as a desktop notification
    QAction *aboveFullItem = nullptr;  // "Allow volume above 100 %"
    QAction *chanel = nullptr; // "Visible channels"
    // Without a tray, the ways back to each window (shown only then).
    QAction *showPlay = nullptr;
    QAction *showRec = nullptr;
    QAction *showVu = nullptr;
    QAction *Quit1 = nullptr;
    QAction *save = nullptr;
    QAction *OK = nullptr;
    // The card's outputs and inputs, filled in as the menu opens.
    std::vector<QAction *> endpointItems;

    QTimer *Timer1 = nullptr; // docking, 300 ms

    void FormCreate();
    // card1Click ... card5Click: selects card N (1..5).
    void cardClick(int N);
    void Timer1Timer();
    // Docks one mixer to the other: under the playback window when it is the
    // active one, else the playback window on top of this one (each on
    // another side where the screen has no room).  A mixer that has just
    // become the active one leaves its partner on the side it is docked to
    // until it moves itself.
    void dock(bool playbackActive);
    void startDocking(); // when the magnet is on and both mixers show
    // The magnet is checked and may work: a compositor that places every
    // window itself leaves the item disabled, its check mark kept for the
    // configuration.
    bool magnetOn() const;

    void TrayIconF1Click();
    void TrayIconF1DblClick();
    void Panel108Click() override; // "X": hides this window
    void chanelClick();   // opens the visible-channels dialog
    void saveClick();     // "Save your configuration"
    void Quit1Click();    // "Terminate Sonvane and Quit"

    // Looks.
    void GreenSilver1Click();
    void Silverborders1Click();
    void BlackPlay1Click(); // "Black Play" and "White Play" flip the pair
    void BlackRec1Click();  // "Black Rec" and "White Rec" flip the pair


protected:

private:
    // The mixer the last docking followed, and where it was.
    const QWidget *dockLeader = nullptr;
    QRect dockLeaderAt;
};
