/*
 * Builds the playback mixer window and puts it into its start-up state. The constructor makes the
 * mixers, tone panel, tray icons and timers and ties their callbacks to the window's methods, so
 * that clicks, device notices and timer ticks arrive there. FormCreate() then resets the shared
 * session, chooses the device and sets the first pictures; it needs the widgets and strips to be
 * there already. Later the show and hide events adjust the meter polling, and an update of strip 1
 * or a hide refreshes what the tray shows.
 */
#include "ui/form1.h"

#include "mixer/audiomixer.h"
#include "mixer/drivers/mixerdriver.h"
#include "ui/panel.h"
#include "binding/session.h"
#include "ui/outputs.h"
#include "ui/volumekeys.h"
#include "ui/osd.h"
#include "ui/trayicon.h"
#include "ui/traywatch.h"
#include "ui/widgets.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>

// The callbacks set here capture `this` and read the member pointers when they run, not when they
// are set. A handler may therefore be installed before a widget it uses exists, as long as no
// event reaches it until the constructor is done.
TForm1::TForm1(Session &session, QWidget *) : TMixerWindow("Form1", session, true, 75)
{
    setWindowTitle(QCoreApplication::translate("PlayMixer", "Sonvane by Tarkel"));
    resize(373, 173);
    buildFrame(19, 12, 10);

    // The window's mixers open their devices as the window is made.
    Mixer->OnControlChange = [this](TAudioMixer *s, uint32_t h, uint32_t id) { MixerControlChange(s, h, id); };
    // Here only Mixer is given a line-change handler; Mixer1 below reports control changes alone.
    Mixer->OnLineChange = [this](TAudioMixer *s, uint32_t h, uint32_t id) { MixerLineChange(s, h, id); };
    Mixer1 = new TAudioMixer(this);
    Mixer1->setObjectName(QStringLiteral("Mixer1"));
    Mixer1->setMixerId(1);
    Mixer1->OnControlChange = [this](TAudioMixer *s, uint32_t h, uint32_t id) { Mixer1ControlChange(s, h, id); };

    // The tone panel: treble and bass knobs, their edits and step buttons.
    chatune = new TPanel(this, "chatune");
    chatune->setGeometry(10, 16, 70, 146);
    chatune->setColor(clSilver);
    gsleq = new TImage(chatune, "gsleq", QRect(0, 16, 18, 130));
    gsleq->Stretch = true;
    dsleq = new TImage(chatune, "dsleq", QRect(52, 16, 18, 130));
    dsleq->Stretch = true;
    toneName = new TPanel(chatune, "toneName");
    toneName->setGeometry(0, 0, 70, 16);
    Image5 = new TImage(toneName, "Image5", QRect(0, 0, 70, 16));
    Image5->Stretch = true;
    Label6 = makeLabel(toneName, "Label6", QCoreApplication::translate("PlayMixer", "All tune"), QRect(0, 0, 70, 16),
                       11, Qt::AlignCenter);
    // Pressing the tone panel's name shows it whole, as a strip's name does.
    Label6->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // The new width is 7 pixels a character plus 15, but never less than the present one: "All
    // tune" has 8 characters, so 7 * 8 + 15 = 71 against 70. The height doubles to 32, and the
    // 16-pixel label moves down 8 to stay in the middle. raise() is needed because the widgets
    // below the name were made later and would otherwise stack above the enlarged panel.
    Label6->OnMouseDown = [this](QMouseEvent *) {
        const int w = 7 * static_cast<int>(Label6->text().trimmed().size()) + 15;
        toneName->resize(std::max(w, toneName->width()), 32);
        Image5->resize(toneName->size());
        Label6->setGeometry(0, 8, toneName->width(), Label6->height());
        toneName->raise();
    };
    Label6->OnMouseUp = [this](QMouseEvent *) {
        toneName->resize(68, 16);
        Image5->setGeometry(0, 0, 68, 16);
        Label6->setGeometry(0, 0, 68, 16);
    };
    makeLabel(chatune, "LabelTreble", QCoreApplication::translate("PlayMixer", "Treble"), QRect(23, 16, 30, 10), 8,
              Qt::AlignLeft, QStringLiteral("Serif"));
    makeLabel(chatune, "LabelBass", QCoreApplication::translate("PlayMixer", "Bass"), QRect(26, 70, 30, 10), 8,
              Qt::AlignLeft, QStringLiteral("Serif"));
    RotaryKnob1 = new TRotaryKnob(chatune, "RotaryKnob1", QRect(20, 25, 30, 30), 0, 65535);
    RotaryKnob1->setToolTip(QCoreApplication::translate("PlayMixer", "Turn the knob to ajust the treble..."));
    RotaryKnob2 = new TRotaryKnob(chatune, "RotaryKnob2", QRect(18, 79, 31, 30), 1, 65535);
    RotaryKnob2->setToolTip(QCoreApplication::translate("PlayMixer", "Turn the knob to ajust the bass..."));
    RotaryKnob1->setAccessibleName(QCoreApplication::translate("PlayMixer", "Treble"));
    RotaryKnob2->setAccessibleName(QCoreApplication::translate("PlayMixer", "Bass"));
    treplus = new TSpeedButton(chatune, "treplus", QRect(20, 53, 10, 8), TSpeedButton::Arrow::Up);
    treplus->setToolTip(QCoreApplication::translate("PlayMixer", "Click to set the treble + 1..."));
    tremoins = new TSpeedButton(chatune, "tremoins", QRect(20, 62, 10, 8), TSpeedButton::Arrow::Down);
    tremoins->setToolTip(QCoreApplication::translate("PlayMixer", "Click to set the treble - 1..."));
    MaskEdit3 = new TMaskEdit(chatune, "MaskEdit3", QRect(33, 56, 16, 13));
    MaskEdit3->setText(QStringLiteral("50"));
    basplus = new TSpeedButton(chatune, "basplus", QRect(21, 109, 10, 8), TSpeedButton::Arrow::Up);
    basplus->setToolTip(QCoreApplication::translate("PlayMixer", "Click to set the bass + 1..."));
    bassmoins = new TSpeedButton(chatune, "bassmoins", QRect(21, 118, 10, 8), TSpeedButton::Arrow::Down);
    bassmoins->setToolTip(QCoreApplication::translate("PlayMixer", "Click to set the bass - 1..."));
    MaskEdit4 = new TMaskEdit(chatune, "MaskEdit4", QRect(33, 112, 16, 13));
    MaskEdit4->setText(QStringLiteral("50"));
    MaskEdit3->setAccessibleName(QCoreApplication::translate("PlayMixer", "Treble value"));
    MaskEdit4->setAccessibleName(QCoreApplication::translate("PlayMixer", "Bass value"));
    // The step buttons start disabled; FormCreate() disables them again when it clears hasTreble
    // and hasBass.
    for (QWidget *w : std::initializer_list<QWidget *>{treplus, tremoins, basplus, bassmoins})
        w->setEnabled(false);
    lrrl = new TPanel(chatune, "lrrl");
    lrrl->setGeometry(19, 128, 30, 11);
    // The caption doubles as the switch's state: lrrlMouseDown() compares it with exactly this
    // text. Change both places together, and do not translate it.
    lrrl->setCaption(QStringLiteral("<L R>"));
    lrrl->OnMouseDown = [this](QMouseEvent *) { lrrlMouseDown(); };
    lrrl->setBevelInner(TBevel::bvRaised);
    lrrl->setPressable(true);
    lrrl->setAccessibleName(QCoreApplication::translate("PlayMixer", "Swap left and right"));
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(9);
    lrrl->setFont(small);

    growStrips(PlayStripCount);
    wireTonePanel();

    frameLeft->setObjectName(QStringLiteral("Image2"));
    frameRight->setObjectName(QStringLiteral("Image4"));
    // Both side borders drag the window like the rest of the frame.  The left
    // one hides when it is let go (hiding it under the pressed button would
    // take the mouse from the drag); a click on the right one (no move)
    // hides the left one too.
    frameLeft->OnMouseUp = [this](QMouseEvent *e) {
        // Qt passes a mouse event that a child leaves ignored on to the parent widget, so the
        // release is not swallowed by the border.
        e->ignore();
        QTimer::singleShot(0, this, &TForm1::Image2MouseDown);
    };
    frameRight->OnMouseUp = [this](QMouseEvent *e) {
        e->ignore();
        // The zero timer asks pressMovedWindow() only when control is back in the event loop,
        // after the release has been handled. With `this` as context, the call is dropped if the
        // window is gone by then.
        QTimer::singleShot(0, this, [this] {
            if (!pressMovedWindow())
                Image2MouseDown();
        });
    };

    buildTitleAndClose(QCoreApplication::translate("PlayMixer", "Click here and drag to move the mixer..."),
                       QCoreApplication::translate("PlayMixer", "Click to hide the play mixer."), QStringLiteral("x"));
    // Only the height on the screen is set; the horizontal position stays as it is.
    move(x(), 218);

    makeAnimation(toQColor(8454016));
    TrayIconF1 = new TTrayIcon(this, "TrayIconF1", playIconHint(), QStringLiteral("soundyesi"));
    TrayIconF2 = new TTrayIcon(this, "TrayIconF2",
                               QCoreApplication::translate("PlayMixer", "Click to show/hide the play and rec mixer..."),
                               QStringLiteral("recplay"));
    // The window borrows the playback icon's picture, so TrayIconF1 must be made first.
    setWindowIcon(TrayIconF1->icon());
    TrayIconF1->OnClick = [this] { TrayIconF1Click(); };
    TrayIconF1->OnDblClick = [this] { TrayIconF1DblClick(); };
    TrayIconF1->OnMiddleClick = [this] { TrayIconF1MiddleClick(); };
    volumeKeys = new TVolumeKeys(this);
    volumeKeys->OnKey = [this](VolumeKey key) { volumeKey(key); };
    osd = new TOsd(this);
    TrayIconF1->OnWheel = [this](int notches) { TrayIconF1Wheel(notches); };
    TrayIconF2->OnClick = [this] { TrayIconF2Click(); };
    TrayIconF2->OnDblClick = [this] { TrayIconF2DblClick(); };

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    // The 3 seconds count from here, but the timer can fire only once the event loop runs. If
    // start-up takes longer, it fires at the first chance after that.
    Timer1->start(); // enabled when the window is loaded

    meterTimer = new QTimer(this);
    meterTimer->setObjectName(QStringLiteral("meterTimer"));
    // Not started here: showEvent() and hideEvent() call paceMeters(), which sees to the polling.
    // At 10 ms a pass and the default 40 ms a frame, about four passes share one drawing.
    meterTimer->setInterval(10);
    connect(meterTimer, &QTimer::timeout, this, &TForm1::PollMeters);
    // No interval is set, so whoever starts this timer must give one; QTimer's default of 0 would
    // fire at the next turn of the event loop. The same holds for queuedPeakTimer.
    meterFrameTimer = new QTimer(this);
    meterFrameTimer->setObjectName(QStringLiteral("meterFrameTimer"));
    meterFrameTimer->setSingleShot(true);
    connect(meterFrameTimer, &QTimer::timeout, this, &TForm1::drawMeters);
    needleFallTimer = new QTimer(this);
    needleFallTimer->setObjectName(QStringLiteral("needleFallTimer"));
    needleFallTimer->setSingleShot(true);
    needleFallTimer->setInterval(NeedleFallMs);
    needleFallTimer->setTimerType(Qt::PreciseTimer);
    // This timer and meterFrameTimer both end in drawMeters(), so a drawing can come from either,
    // in any order.
    connect(needleFallTimer, &QTimer::timeout, this, &TForm1::drawMeters);
    queuedPeakTimer = new QTimer(this);
    queuedPeakTimer->setObjectName(QStringLiteral("queuedPeakTimer"));
    queuedPeakTimer->setSingleShot(true);
    // Precise: a coarse timer may fire up to 5 % late, and the held-back
    // peak would crowd the next fragment's.
    queuedPeakTimer->setTimerType(Qt::PreciseTimer);
    connect(queuedPeakTimer, &QTimer::timeout, this, [this] { showQueuedPeak(); });
    lineChangeTimer = new QTimer(this);
    lineChangeTimer->setObjectName(QStringLiteral("lineChangeTimer"));
    lineChangeTimer->setSingleShot(true);
    lineChangeTimer->setInterval(200);
    connect(lineChangeTimer, &QTimer::timeout, this, &TForm1::linesChanged);
    // The function stored in meterClock shares ownership of the timer, which keeps it alive after
    // the constructor; copies of the function read the same clock. It counts milliseconds from
    // here, not the time of day.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    meterClock = [clock] { return clock->elapsed(); };

    trayWatch = new TTrayWatch(this);
    connect(trayWatch, &TTrayWatch::changed, this, &TForm1::trayChanged);
    noTrayTimer = new QTimer(this);
    noTrayTimer->setObjectName(QStringLiteral("noTrayTimer"));
    noTrayTimer->setSingleShot(true);
    noTrayTimer->setInterval(2000);
    connect(noTrayTimer, &QTimer::timeout, this, &TForm1::trayGone);
    connect(MixerDeviceEvents::instance(), &MixerDeviceEvents::devicesChanged, this, &TForm1::MixerDevicesChange);
    connect(MixerDeviceEvents::instance(), &MixerDeviceEvents::connectionChanged, this, &TForm1::showConnection);
    // Qt calls slots in the order they were connected, so the open menus are refreshed after
    // showConnection() has run. Naming `this` as context ends the connection with the window;
    // without it the lambda could run on a destroyed one.
    connect(MixerDeviceEvents::instance(), &MixerDeviceEvents::connectionChanged, this, [this] { refreshOpenMenus(*this); });

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    // Unlike Timer1 this one is not single-shot: once started, it fires every 10 ms until it is
    // stopped.
    Timer2->setInterval(10);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
}

void TForm1::lrrlMouseDown()
{
    // The caption, not reverseLR, decides which way the press goes. From "<L R>" a press gives "<R
    // L>", a lowered bevel and reverseLR true; the next press turns all three back. Code that sets
    // the flag elsewhere must set the caption too, or the next press may leave the flag as it was.
    if (lrrl->Caption() != QLatin1String("<L R>")) {
        lrrl->setCaption(QStringLiteral("<L R>"));
        lrrl->setBevelInner(TBevel::bvRaised);
    lrrl->setPressable(true);
    lrrl->setAccessibleName(QCoreApplication::translate("PlayMixer", "Swap left and right"));
    session.reverseLR = false;
    } else {
        lrrl->setCaption(QStringLiteral("<R L>"));
        lrrl->setBevelInner(TBevel::bvLowered);
        session.reverseLR = true;
    }
}

void TForm1::Image2MouseDown()
{
    // Hiding a hidden widget does nothing, so repeated clicks on the right border do no more than
    // the first.
    frameLeft->hide();
}

void TForm1::FormCreate()
{
    session.firstScan = true;
    session.startingUp = true;
    for (Strip &s : strips)
        s.cha->Tag = 1;
    session.timerArmed = false;
    // If this brings a hide event, hideEvent() runs at once, in the middle of the reset: firstScan
    // and startingUp are set by then, but the volume step, card index and metered line still hold
    // their earlier values.
    hide();
    session.volStep = 1;
    session.cardIndex = 0;
    session.hasRecVolume = false;
    // In eight signed bits 255 becomes -1 (255 - 256), and that is the value handed over.
    session.meterSel = static_cast<int8_t>(255);
    session.hasTreble = false;
    session.hasBass = false;
    for (QWidget *w : std::initializer_list<QWidget *>{treplus, tremoins, basplus, bassmoins})
        w->setEnabled(false);
    // The windows are being made: the card's notices wait for the first
    // set-up's end.
    busyState = Busy::Routine;
    // cardIndex was set to 0 above, so Mixer takes device 0, while the constructor gave Mixer1
    // device 1. busyState has to be set before this, so that notices the change of device brings
    // already find the window busy. It is still Routine when this method returns.
    Mixer->setMixerId(session.cardIndex);
    session.holdLeft = 0;
    session.holdRight = 0;
    session.overPeakCount = 0;
    setFrame(QStringLiteral("fondverth"), QStringLiteral("fondvertv"));
    for (Strip &s : strips)
        s.nameImage->setPicture(QStringLiteral("fondgris"));
    // The tone panel is not one of the strips, so the loop above misses its name picture.
    Image5->setPicture(QStringLiteral("fondgris"));
}

// Qt also sends hide events when the window system takes the window off the screen, as on
// minimising, so this must bear being run without a call to hide(). The base class goes first.
void TForm1::hideEvent(QHideEvent *e)
{
    TMixerWindow::hideEvent(e);
    showMasterState();
    paceMeters();
}

// This does not call showMasterState() as hideEvent() does, so code that shows the window has to
// see to the tray picture itself.
void TForm1::showEvent(QShowEvent *e)
{
    TMixerWindow::showEvent(e);
    paceMeters();
}

void TForm1::stripUpdated(int s)
{
    // Strips are numbered from 1 here and the first is the master, the only one the playback icon
    // reports; updates of the others leave the icon alone.
    if (s == 1)
        showMasterState();
}
