// The playback mixer window.  It also carries the program's routines:
// set-up, refresh, discovery, strip initialisation and the meter set-up.
#pragma once

#include "binding/strip.h"
#include "mixer/drivers/mixerdriver.h"
#include "ui/mixerwindow.h"
#include "ui/volumekeys.h"

#include <QElapsedTimer>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QTimer;
class TAudioMixer;
struct MIXERCONTROL;
class TImage;
class TTrayWatch;
class TLabel;
class TMaskEdit;
class TPanel;
class TRotaryKnob;
class TSpeedButton;
class Trec;
class TForm2;
class TForm4;
class TOsd;
class TTrayIcon;

class TForm1 : public TMixerWindow
{
    Q_OBJECT
public:
    explicit TForm1(Session &session, QWidget *parent = nullptr);


    TAudioMixer *Mixer1 = nullptr; // device 1 (device 0 again with a single device)


    // The tone panel.
    TPanel *chatune = nullptr;
    TPanel *toneName = nullptr; // the tone panel's name panel
    TImage *Image5 = nullptr;
    TLabel *Label6 = nullptr;
    TImage *gsleq = nullptr;
    TImage *dsleq = nullptr;
    TRotaryKnob *RotaryKnob1 = nullptr; // treble
    TRotaryKnob *RotaryKnob2 = nullptr; // bass
    TMaskEdit *MaskEdit3 = nullptr;
    TMaskEdit *MaskEdit4 = nullptr;
    TSpeedButton *treplus = nullptr;
    TSpeedButton *tremoins = nullptr;
    TSpeedButton *basplus = nullptr;
    TSpeedButton *bassmoins = nullptr;
    TPanel *lrrl = nullptr; // channel swap switch

    QStringList ComboBox1; // the card's destination names
    QStringList ComboBox2; // playback line names: destination, then its sources
    QStringList ComboBox3; // recording line names: destination, then its sources

    // The lines that have a peak meter, on every device (the hidden list of
    // the meter set-up).
    struct MeterLine
    {
        QString name;
        int device;
        int destination;
        int connection; // -1: the destination line itself
        int control;
    };
    std::vector<MeterLine> ListView;
    int64_t lastPeakTick = 0;
    double masterFraction = 0;
    QTimer *meterTimer = nullptr; // 10 ms: one polling pass
    // Milliseconds of a monotonic clock; tests drive it.
    std::function<int64_t()> meterClock;
    // The meters are drawn at most every this many milliseconds (0: every
    // pass), with the latest pass's levels.
    int meterFrameInterval = 40;
    int64_t lastMeterFrame = 0;
    QTimer *meterFrameTimer = nullptr; // draws a pass that came within a frame
    // Whether each side of the master strip's pair has had a level: before
    // its first, it shows its caption.
    std::array<bool, 2> masterMetered{false, false};
    // The level each side's meters are to show (the last peak's, up to the
    // scale's last mark) and the one they show.  They rise at once; a fall
    // of more than needleFall steps sweeps down a frame at a time,
    // NeedleFallMs apart, rather than jump, so that a level that drops and
    // climbs again (most music) moves as smoothly down as up.
    std::array<int, 2> needleTarget{0, 0}, needle{0, 0};
    int needleFall = 3;
    static constexpr int NeedleFallMs = 20;
    QTimer *needleFallTimer = nullptr;
    // One polling pass: shows the metered line's levels.
    void PollMeters();
    // Peaks the card handed over as they came: each is counted and shown.
    // A fragment of several peaks shows its first at once and the others
    // in turn, spread over the time to the next fragment, so that a moving
    // level moves as often as the peaks come rather than as often as the
    // fragments do.
    void showPeaks(const std::vector<PeakPair> &peaks);
    // The peaks held back from the last fragment, the next due on
    // queuedPeakTimer, each queuedPeakStep ms after the one before.
    std::vector<PeakPair> queuedPeaks;
    int queuedPeakStep = 40;
    QTimer *queuedPeakTimer = nullptr;
    int64_t lastPeaksArrived = 0;
    // Counts the next held-back peak (and those after it at its level) and
    // draws it; with `draw` false, counts them all undrawn (the next
    // fragment's first peak is drawn over them at once).
    void showQueuedPeak(bool draw = true);
    // The levels of one peak: the over-peak window's level steps and the
    // master strip's pictures, drawn by drawMeters().
    void meterLevels(int32_t left, int32_t right);
    // Whether a window that shows meters is on screen.
    bool metersShown() const;
    bool peaksWatched = false; // the card hands over its peaks
    bool peaksShown = false;   // and was told that they show
    // Draws the levels of the latest pass.
    void drawMeters();
    // Polls every 10 ms while a window shows the meters; with both hidden,
    // only as often as a meter's peak changes (about 25 a second): a meter
    // keeps the highest peak since it was last read, so no over-peak is
    // missed for it.
    void paceMeters();
    // Tells the card which line is metered; polls it only when the card
    // does not say when its peaks arrive, and not at all without meters.
    void watchMeteredLine();

    QTimer *Timer1 = nullptr; // 3000 ms: tray icons on, splash off
    QTimer *Timer2 = nullptr; // 10 ms, one-shot: shows this window

    void FormCreate();

    // Set-up: rebuilds both mixer windows for the card session.cardIndex.
    void Button1Click();
    // Refresh: reads every strip in use of both windows, and the knobs.
    void Button5Click();
    // Reads what shows the control `id`: the strips of both windows whose
    // line holds it (or whose lamp is one of its items) and the knobs.
    void refreshControl(uint32_t id);
    // Controller discovery: finds the destinations and binds strips and knobs.
    void Button4Click();
    // Strip initialisation: names the strips and sets their layouts.
    void Button3Click();
    // Meter set-up: lists the lines that have a peak meter.
    void button2Click();
    // Loads the configuration file.
    void optionsClick();
    // Playback look refresh: strip pictures and window colour.
    void imageplayClick();
    // Recording look refresh.
    void imagerecClick();
    // The two-window tray icon's click action.
    void trayiconf1bClick();

    TTrayIcon *TrayIconF2 = nullptr; // the two-window icon
    void TrayIconF2Click();
    void TrayIconF2DblClick();
    void TrayIconF1Click();    // shows or hides this window
    void TrayIconF1DblClick(); // mutes or unmutes the master strip
    void Panel108Click() override; // "X": hides this window
    // The playback icon's picture: muted, or sounding and shown or hidden.
    QString soundPicture(bool shown) const;
    bool masterMuted() const;
    // The playback icon's wheel steps the master's volume, its middle click
    // mutes and unmutes like the double click.
    void TrayIconF1Wheel(int notches);
    void TrayIconF1MiddleClick();
    // The keyboard's volume keys: a step, mute, or the recording mute.
    void volumeKey(VolumeKey key);
    // Raises (1) or lowers (-1) the master by the step the menu chose, in
    // percent of the whole.
    void keyStep(int direction);
    // Makes the next output (or input) the sound server offers the default,
    // with the applications on it, and shows its name.
    void nextEndpoint(bool output);
    struct ChosenEndpoint
    {
        QString id;
        QElapsedTimer when;
    };
    ChosenEndpoint chosenEndpoint[2]; // the last output and input chosen
    // Takes the volume keys up or lets them go, as the menu option and the
    // card (a recording master mute for the microphone key) say.
    void updateVolumeKeys();
    // Shows a strip's value a moment on the screen, or as a desktop
    // notification where the user prefers it and a notification server
    // answers.
    void showVolume(TMixerWindow *window, int s);
    TVolumeKeys *volumeKeys = nullptr;
    TOsd *osd = nullptr;
    uint32_t lastNotification = 0; // replaced by the next one
    bool volumeKeysMic = false;     // the microphone key is among them
    ShortcutKey volumeKeysOutput;   // the next output's shortcut among them
    // The playback icon shows the master's mute state in its picture and
    // its value and mute state in its tool tip.
    void showMasterState();
    static QString playIconHint(); // the tool tip's fixed text
    void stripUpdated(int s) override;

    // A control changed outside Sonvane (ID 0: any of them).
    void MixerControlChange(TAudioMixer *Sender, uint32_t MixerH, uint32_t ID);
    void Mixer1ControlChange(TAudioMixer *Sender, uint32_t MixerH, uint32_t ID);
    // The card's lines changed (a sound server's streams came or went, or
    // its default device changed): lineChangeTimer gathers the changes of
    // its interval into one linesChanged().
    void MixerLineChange(TAudioMixer *Sender, uint32_t MixerH, uint32_t ID);
    // Both windows are set up again in place, keeping the metered line when
    // it is still there; while busy, it waits for lineChangeTimer again.
    void linesChanged();
    void findMeteredLineAgain(bool playbackMeter, int8_t oldSel, uint32_t oldKey, const QString &oldName);
    QTimer *lineChangeTimer = nullptr; // 200 ms, once
    void ComboBox1Change();

    // The channel swap switch: shows and writes left and right exchanged.
    void lrrlMouseDown();
    // A press on the left frame or a click on the right one hides the left
    // frame.
    void Image2MouseDown();

    // The tone knobs: a knob's change writes its control, an edit's change
    // moves its knob, the step buttons step the edit.
    void knobChange(bool treble);      // RotaryKnob1Change, RotaryKnob2Change
    void toneEditChange(bool treble);  // MaskEdit3Change, MaskEdit4Change
    void stepButton(int code) override;
    void readToneKnobs();
    bool showingKnob = false; // a knob change is writing its edit

    void Timer1Timer();
    void Timer2Timer();

    // The session around Sonvane: a tray, a sound server or a card that
    // comes and goes while it runs.
    TTrayWatch *trayWatch = nullptr;
    QTimer *noTrayTimer = nullptr;  // how long a tray may be away (a panel restarting)
    void showTrayIcons(bool again);
    void trayChanged();
    void trayGone();
    void showMixersWithoutTray();
    // The mixers show because there was no tray, and the user has not
    // touched them since: a tray that comes takes them back.
    bool shownForNoTray = false;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void MixerDevicesChange();
    void showConnection();


protected:
    // However the window goes, the playback icon then shows it hidden; shown
    // or hidden, the meters are polled at the pace the windows need.
    void hideEvent(QHideEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void wireTonePanel();
    const MIXERCONTROL *toneControl(int tag);
};
