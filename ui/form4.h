// The visible-channels dialog: a check box per strip of both windows and one
// for the tone panel.  Its creation starts the program: the first set-up
// and refresh run from there.
#pragma once

#include "ui/skinwindow.h"

#include <QByteArray>

#include <array>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class TCheckBox;
class TForm1;
class TForm2;
class Trec;

class TForm4 : public TSkinWindow
{
    Q_OBJECT
public:
    explicit TForm4(Session &session, QWidget *parent = nullptr);

    // The windows whose strips it lists, set once all windows exist.
    TForm1 *playbackMixer = nullptr;
    Trec *recordingMixer = nullptr;
    TForm2 *overPeak = nullptr;

    TCheckBox *tuch = nullptr;                 // the tone panel
    std::array<TCheckBox *, 22> BWCCCheckBox{}; // BWCCCheckBox1 ... 22 at [0] ... [21]
    TCheckBox *box(int n) { return BWCCCheckBox[static_cast<std::size_t>(n - 1)]; }
    // The check boxes of playback strip s and recording strip s: the design's
    // for playback strips 1-12 and recording strips 1-10, then playBox13,
    // ... and recBox11, ... for the strips the windows grow.
    TCheckBox *playBox(int s);
    TCheckBox *recBox(int s);
    std::vector<TCheckBox *> extraPlay; // playback strip 13 at [0]
    std::vector<TCheckBox *> extraRec;  // recording strip 11 at [0]
    // Check marks of extra strips as the configuration file gives them
    // ('0' off, anything else or nothing on), kept for the boxes to come and
    // for the strips of another card.
    QByteArray savedPlay, savedRec;
    // Gives the dialog a box for each of `play` playback and `rec`
    // recording strips; a new box takes its saved check mark.
    void growBoxes(int play, int rec);
    // Sizes the dialog for the boxes that show: the design's size without
    // extra ones, else taller to fit them, up to the screen's height, past
    // which the lists scroll.
    void layOut();

    QLabel *Label2 = nullptr;  // playback destination name
    QLabel *Label3 = nullptr;  // recording destination name
    QLabel *Label14 = nullptr; // the card's product name
    QPushButton *SpeedButton1 = nullptr; // "O.K."

    void FormCreate();
    void SpeedButton1Click(); // "O.K.": rebuilds both mixers with the choices
    void Panel2Click();       // "X": closes without applying

private:
    TPanel *playGroup = nullptr;
    TPanel *recGroup = nullptr;
    QScrollArea *playList = nullptr; // the strips' boxes of each group
    QScrollArea *recList = nullptr;

protected:
    void hideEvent(QHideEvent *e) override;
};
