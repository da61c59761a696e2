// The over-peak window: the metered line's levels on two large needle
// meters and two LED columns with a hold LED, the over-peaks flagged,
// counted and listed with date and time.
#pragma once

#include <QDeadlineTimer>
#include <QLocale>

#include "ui/skinwindow.h"

#include <QStringList>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class TImage;
class TLabel;
class TPanel;
class TForm1;
class Trec;

class TForm2 : public TSkinWindow
{
    Q_OBJECT
public:
    explicit TForm2(Session &session, QWidget *parent = nullptr);

    // The mixers it stands beside, set once all windows exist.
    TForm1 *playbackMixer = nullptr;
    Trec *recordingMixer = nullptr;

    enum Channel { Left, Right };

    QLabel *Label14 = nullptr; // line name and clock
    TPanel *display = nullptr; // light yellow display panel
    TImage *vul = nullptr;     // large meters
    TImage *vur = nullptr;
    TImage *peaklr = nullptr; // over-peak indicators
    TImage *peaklr2 = nullptr;
    std::array<TImage *, 10> ledLeft{};  // led1 .. led10, bottom to top
    std::array<TImage *, 10> ledRight{}; // led11, led21 .. led101
    QLabel *Label1 = nullptr;  // "No peak detected..."
    QLabel *Label2 = nullptr;  // "Use the SOLO mode for that chanel"
    QLabel *Label6 = nullptr;  // "LEFT"
    QLabel *Label11 = nullptr; // left level
    QLabel *Label19 = nullptr; // "RIGHT"
    QLabel *Label15 = nullptr; // right level
    TImage *overPeakBar = nullptr;
    QLabel *Label16 = nullptr; // "Over-Peak"
    QLabel *Label17 = nullptr; // count
    QPushButton *Button6 = nullptr;      // "RESET"
    QPushButton *SpeedButton1 = nullptr; // the last event
    QComboBox *ComboBox4 = nullptr;      // the event list

    QTimer *Timer1 = nullptr; // 2000 ms: left indicator off
    QTimer *Timer4 = nullptr; // 2000 ms: right indicator off
    QTimer *Timer2 = nullptr; // 5000 ms: left hold expires
    QTimer *Timer3 = nullptr; // 5000 ms: right hold expires
    // When each channel's hold expires: restarting a timer for every level
    // would wake the event loop twice as often as the levels come.
    std::array<QDeadlineTimer, 2> holdDeadline;
    static constexpr int HoldMs = 5000;
    QTimer *Timer6 = nullptr; // 1000 ms: the clock in the title

    // One level n >= 1 of a channel: hold, LEDs, meter, number, indicator
    // and, in the over-peak range, the count and the event list.  The LEDs,
    // the meter and the number are drawn by the next showLevels().  An
    // over-peak is counted and listed once, as the level enters the range
    // from below: a loud passage held for seconds is one over-peak, not one
    // for every pass that saw it.
    void LevelStep(Channel c, int n);
    // Draws the levels of the latest passes, the needles at the levels
    // given (0 to 10): the polling shows them at most once a frame, so a
    // moving signal does not repaint a hundred times a second.
    void showLevels(const std::array<int, 2> &needles);
    // Before a level is shown: the messages go, and the channels without a
    // level leave the over-peak range (those with one are set by LevelStep).
    void resetMeters(bool left = true, bool right = true);
    // A strip's meter was pressed: the messages come up and the window shows.
    void meterPressed(bool soloHint);

    void Button6Click();      // "RESET"
    void SpeedButton1Click(); // shows the event list
    void ComboBox4DblClick(); // resets and hides the list
    void Panel2Click();       // corner panels: hide
    void TrayIconF1Click();   // shows or hides the window
    void TrayIconF1DblClick();
    // Timer1 / Timer4: a channel's over-peak indicator goes off.
    void indicatorOff(Channel c);
    // Timer2 / Timer3: a channel's hold expires and its LEDs go dark.
    void holdExpired(Channel c);
    // A hold timer's tick: the hold expires unless it was taken up again
    // meanwhile, and then waits out the rest of its 5000 ms.
    void holdTimeout(Channel c);
    void Timer6Timer(); // the clock

    // The date and time texts of the event list and the title.
    static QString eventText(const QString &prefix, int n);
    static QString timeFormatWithoutZone(const QLocale &locale);
    QString clockText() const;

    // The over-peaks counted on each channel (session.overPeakCount is
    // their sum), up to OverPeakLimit in all; past it, the count shows as
    // full and the list keeps its last OverPeakLimit entries.
    std::array<int, 2> channelOverPeaks{0, 0};
    bool overPeaksPastLimit = false;
    static constexpr int OverPeakLimit = 100;
    // The count's text ("100+" once full and past it) and its hint.
    QString countText() const;
    QString countHint() const;

    // Beside the mixers, not over them.
    void placeFirstTime() override;

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void changeEvent(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    struct Shown
    {
        int leds = 0;   // level of the LED column (until the hold expires)
        int number = 0; // level number shown
    };
    Shown shown[2];
    // Whether each channel's last level was in the over-peak range.
    std::array<bool, 2> overRange{false, false};
    // Puts the count and its hint up to date.
    void showCount();
};
