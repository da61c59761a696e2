/*
 * Draws a stereo meter window with needle pictures, LED columns, held peaks and a count and list
 * of over-peaks. LevelStep takes one channel's level, updates the hold, the count and the list,
 * and stores what the LEDs and number are to show; showLevels later draws the stored state with
 * the needle positions its caller passes. The holds and the total count live in the session, while
 * each channel's share and over-range state stay in the window. Timers take down the held LEDs and
 * the peak indicators and keep the clock in the title. Showing or hiding the window also has the
 * playback mixer pace its meter polling anew.
 */
#include "ui/form2.h"

#include "binding/session.h"
#include "ui/form1.h"
#include "ui/rec.h"
#include "ui/smoothshow.h"
#include "ui/trayicon.h"
#include "ui/widgets.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

constexpr TColor lightYellow = 14548991;

// The timer comes back stopped and repeating, so a handler that is to run once has to stop it
// itself, as indicatorOff and holdExpired do.
QTimer *timer(QObject *parent, const char *name, int interval)
{
    auto *t = new QTimer(parent);
    t->setObjectName(QLatin1String(name));
    t->setInterval(interval);
    return t;
}

// The "ledr" picture starts at LED 9, the same level from which LevelStep counts an over-peak, so
// the two limits should move together.
const char *ledPicture(int k) // LED k = 1 .. 10, bottom to top
{
    return k <= 6 ? "ledg" : (k <= 8 ? "ledy" : "ledr");
}

} // namespace

// Everything is placed at fixed coordinates inside the 447 by 160 window. The mixers are not set
// here, so the event handlers check their pointers before use.
TForm2::TForm2(Session &session, QWidget *parent) : TSkinWindow("Form2", session, parent)
{
    setWindowTitle(QCoreApplication::translate("VU", "VU by Tarkel"));
    resize(447, 160);
    buildFrame(25, 15, 15);
    setFrame(QStringLiteral("fondverth"), QStringLiteral("fondvertv"));

    // The window title is only the first text: once the window shows, Timer6Timer puts the clock
    // text here every second.
    Label14 = makeLabel(this, "Label14", windowTitle(), QRect(16, 4, 400, 17), 12);
    QPalette white = Label14->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Label14->setPalette(white);

    // LED columns on either side of the display.
    for (const bool right : {false, true}) {
        auto *column = new TImage(this, right ? "ledColumnRight" : "ledColumnLeft", QRect(right ? 410 : 19, 27, 18, 90));
        column->Stretch = true;
        column->setPicture(QStringLiteral("ledbg"));
        // The ten LEDs share the column's 90 pixels, 9 each, counted from the bottom: LED 1 sits
        // at y = 90 - 9 + 2 = 83 and LED 10 at y = 2, each 6 high with a gap of 3.
        for (int k = 1; k <= 10; ++k) {
            const QString name = right ? QStringLiteral("led%11").arg(k) : QStringLiteral("led%1").arg(k);
            // A dark LED is no picture over the column: lit and dark, it
            // changes its picture, not whether it shows, which would cost
            // the window's layout and accessibility a pass at every level.
            auto *led = new TImage(column, qPrintable(name), QRect(0, 90 - 9 * k + 2, 18, 6));
            (right ? ledRight : ledLeft)[static_cast<std::size_t>(k - 1)] = led;
        }
    }

    display = new TPanel(this, "display");
    display->setGeometry(42, 22, 362, 100);
    display->setColor(lightYellow);
    vul = new TImage(display, "vul", QRect(4, 1, 173, 98));
    vur = new TImage(display, "vur", QRect(185, 1, 173, 98));
    vul->setPicture(QStringLiteral("big/vuf0"));
    vur->setPicture(QStringLiteral("big/vuf0"));
    peaklr = new TImage(display, "peaklr", QRect(141, 4, 32, 32));
    peaklr2 = new TImage(display, "peaklr2", QRect(322, 4, 32, 32));
    // The indicators start hidden; a level of 9 or more shows one, and its timer hides it again.
    for (TImage *i : {peaklr, peaklr2}) {
        i->setPicture(QStringLiteral("peaklr"));
        i->hide();
    }
    Label6 = makeLabel(display, "Label6", QCoreApplication::translate("VU", "LEFT"), QRect(10, 80, 40, 16), 11);
    Label11 = makeLabel(display, "Label11", QStringLiteral("0"), QRect(50, 80, 30, 16), 11);
    Label19 = makeLabel(display, "Label19", QCoreApplication::translate("VU", "RIGHT"), QRect(191, 80, 40, 16), 11);
    Label15 = makeLabel(display, "Label15", QStringLiteral("0"), QRect(236, 80, 30, 16), 11);
    for (QLabel *l : {Label6, Label19}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    // These two messages lie over the needles. meterPressed shows them while a line is waiting for
    // its first level, and resetMeters takes them away.
    Label1 = makeLabel(display, "Label1", QCoreApplication::translate("VU", "No peak detected..."),
                       QRect(0, 14, 362, 44), 35, Qt::AlignCenter);
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, QColor(0xe0, 0x00, 0x00));
    Label1->setPalette(red);
    Label2 = makeLabel(display, "Label2", QCoreApplication::translate("VU", "Use the SOLO mode for that chanel"),
                       QRect(0, 58, 362, 26), 19, Qt::AlignCenter);

    overPeakBar = new TImage(this, "overPeakBar", QRect(15, 124, 418, 25));
    overPeakBar->Stretch = true;
    overPeakBar->setPicture(QStringLiteral("fondgris"));
    Label16 =
        makeLabel(overPeakBar, "Label16", QCoreApplication::translate("VU", "Over-Peak"), QRect(6, 4, 64, 17), 12);
    Label17 = makeLabel(overPeakBar, "Label17", QStringLiteral("0"), QRect(70, 4, 32, 17), 12);
    QFont bold = Label16->font();
    bold.setBold(true);
    Label16->setFont(bold);
    Label17->setFont(bold);
    // The count is kept in the session and may not be 0 when the window is made, so it replaces
    // the "0" given above and sets the hints as well.
    showCount();
    Button6 = new QPushButton(QCoreApplication::translate("VU", "RESET"), overPeakBar);
    Button6->setObjectName(QStringLiteral("Button6"));
    Button6->setGeometry(102, 3, 52, 19);
    Button6->setToolTip(QCoreApplication::translate("VU", "Click to reset the number of over-peak to 0..."));
    connect(Button6, &QPushButton::clicked, this, &TForm2::Button6Click);
    SpeedButton1 = new QPushButton(QCoreApplication::translate("VU", " No Over-Peak detected..."), overPeakBar);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(158, 3, 256, 19);
    SpeedButton1->setFlat(true);
    SpeedButton1->setToolTip(QCoreApplication::translate("VU", "Click to view list of peak..."));
    connect(SpeedButton1, &QPushButton::clicked, this, &TForm2::SpeedButton1Click);
    ComboBox4 = new QComboBox(overPeakBar);
    ComboBox4->setObjectName(QStringLiteral("ComboBox4"));
    // The list has the same rectangle as SpeedButton1 and stays hidden until a click on that
    // button raises it over the button.
    ComboBox4->setGeometry(158, 3, 256, 19);
    // This has to come first: a combo box has no line edit until it is editable, and the lines
    // below use lineEdit().
    ComboBox4->setEditable(true);
    // The list shows events; it takes no typed ones.
    ComboBox4->lineEdit()->setReadOnly(true);
    ComboBox4->setInsertPolicy(QComboBox::NoInsert);
    ComboBox4->setEditText(QCoreApplication::translate("VU", " No Over-Peak detected..."));
    ComboBox4->setToolTip(QCoreApplication::translate("VU", "2xClick to hide the list , click to see the peaks..."));
    QPalette silver = ComboBox4->palette();
    silver.setColor(QPalette::Base, toQColor(clSilver));
    silver.setColor(QPalette::Button, toQColor(clSilver));
    ComboBox4->setPalette(silver);
    ComboBox4->hide();
    // Double clicks on the text reach the line edit inside the combo box, not the combo box, so
    // the filter is put there.
    ComboBox4->lineEdit()->installEventFilter(this);
    for (QWidget *w : std::initializer_list<QWidget *>{Button6, SpeedButton1, ComboBox4}) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(11);
        w->setFont(f);
    }

    addCornerPanels(QCoreApplication::translate("VU", "Click to hide the VU..."), [this] { Panel2Click(); });

    makeAnimation(toQColor(clSilver));
    TrayIconF1 = new TTrayIcon(this, "TrayIconF1", QCoreApplication::translate("VU", "Click to show/hide the VU..."),
                               QStringLiteral("vui"));
    TrayIconF1->OnClick = [this] { TrayIconF1Click(); };
    TrayIconF1->OnDblClick = [this] { TrayIconF1DblClick(); };

    // Timer1 and Timer2 serve the left channel, Timer4 and Timer3 the right one: the first of each
    // pair hides the indicator, the second ends the hold.
    Timer1 = timer(this, "Timer1", 2000);
    Timer4 = timer(this, "Timer4", 2000);
    Timer2 = timer(this, "Timer2", HoldMs);
    Timer3 = timer(this, "Timer3", HoldMs);
    Timer6 = timer(this, "Timer6", 1000);
    connect(Timer1, &QTimer::timeout, this, [this] { indicatorOff(Left); });
    connect(Timer4, &QTimer::timeout, this, [this] { indicatorOff(Right); });
    connect(Timer2, &QTimer::timeout, this, [this] { holdTimeout(Left); });
    connect(Timer3, &QTimer::timeout, this, [this] { holdTimeout(Right); });
    connect(Timer6, &QTimer::timeout, this, &TForm2::Timer6Timer);
}

// The system's long time format without its time-zone field: the zone
// name only crowds the short list entries.
QString TForm2::timeFormatWithoutZone(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    // Text in single quotes is literal in a Qt time format, so a t there is kept. A doubled quote
    // flips the flag twice and leaves it as it was. "HH:mm:ss t" loses its t here, and trimming
    // then removes the space left behind, giving "HH:mm:ss".
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.trimmed();
}

// The four values go in with a single arg() call, so a percent sign in one of them is not taken
// for a place marker. The result is cut to 40 characters to fit the list.
QString TForm2::eventText(const QString &prefix, int n)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    //: An over-peak in the list: side ("L " or "R "), level, date, time.
    return QCoreApplication::translate("VU", "%1%2 at %3 %4")
        .arg(prefix, QString::number(n), locale.toString(now.date(), QLocale::ShortFormat),
             locale.toString(now.time(), timeFormatWithoutZone(locale)))
        .left(40);
}

QString TForm2::clockText() const
{
    const QDateTime now = QDateTime::currentDateTime();
    return session.meterName + QStringLiteral("  ") + QLocale().toString(now.date(), QLocale::LongFormat)
        + QStringLiteral("  ") + now.toString(QStringLiteral("hh:mm:ss"));
}

// Takes each level as it comes and draws neither LEDs, number nor needle. When several levels
// arrive before the next showLevels, only the last is drawn, yet each one still counts for the
// hold and the over-peaks.
void TForm2::LevelStep(Channel c, int n)
{
    const bool left = c == Left;
    // A reference, so that the assignment below writes the session's hold.
    int &hold = left ? session.holdLeft : session.holdRight;
    QTimer *holdTimer = left ? Timer2 : Timer3;

    // The hold expires 5000 ms after its last level at or above it.
    if (hold <= n) {
        holdDeadline[c] = QDeadlineTimer(HoldMs);
        // A running timer is left alone and only the deadline moves, which saves a restart at
        // every level; holdTimeout waits out the rest. The interval is passed again because
        // holdTimeout may have started the timer with a shorter one.
        if (!holdTimer->isActive())
            holdTimer->start(HoldMs);
        hold = n;
    }
    shown[c].leds = n;
    shown[c].number = n;
    // Only the step from below 9 to 9 or more counts, not each level up there: 8, 9, 10, 9, 8, 9
    // makes two over-peaks. The old state has to be read before the next line overwrites it.
    const bool entered = n >= 9 && !overRange[c];
    overRange[c] = n >= 9;
    if (n >= 9) {
        (left ? peaklr : peaklr2)->show();
        // The indicator's time runs from the first level that showed it and is not extended by
        // later ones; if the level is still high after it hides, the next one shows it again.
        QTimer *indicator = left ? Timer1 : Timer4;
        if (!indicator->isActive())
            indicator->start();
        if (entered) {
            // Each channel counts on its own: a stereo burst is two.  A
            // full count stops and says so; the list still takes the
            // over-peaks, keeping its latest entries.
            if (session.overPeakCount < OverPeakLimit) {
                ++session.overPeakCount;
                ++channelOverPeaks[c];
            } else {
                overPeaksPastLimit = true;
            }
            const QString side = left ? QCoreApplication::translate("VU", "L ") : QCoreApplication::translate("VU", "R ");
            const QString entry = eventText(side, n);
            ComboBox4->addItem(entry);
            // New entries are appended, so the oldest is at index 0. The edit text is set only
            // after this, since adding a first entry or removing the current one can change it.
            while (ComboBox4->count() > OverPeakLimit)
                ComboBox4->removeItem(0);
            ComboBox4->setEditText(QLatin1Char(' ') + entry);
            SpeedButton1->setText(entry);
            showCount();
        }
    }
}

// Draws what LevelStep stored. The needles are passed separately because they may lag behind the
// level, while the LEDs and the number show it at once.
void TForm2::showLevels(const std::array<int, 2> &needles)
{
    for (const Channel c : {Left, Right}) {
        const Shown &v = shown[c];
        const int hold = c == Left ? session.holdLeft : session.holdRight;
        std::array<TImage *, 10> &leds = c == Left ? ledLeft : ledRight;
        // LEDs 1 .. n (all ten from level 10), and the hold LED.
        const int lit = std::min(v.leds, 10);
        // Without a hold this is 0, which matches no LED. With level 4 and hold 7, LEDs 1 to 4 and
        // LED 7 are lit; a hold of 12 lights LED 10.
        const int holdLed = std::min(hold, 10);
        for (int k = 1; k <= 10; ++k)
            leds[static_cast<std::size_t>(k - 1)]->setPicture(
                k <= lit || k == holdLed ? QLatin1String(ledPicture(k)) : QLatin1String());
        // Levels above the scale's last mark show it at full scale.
        (c == Left ? vul : vur)->setPicture(QStringLiteral("big/vuf%1").arg(needles[c]));
        QLabel *number = c == Left ? Label11 : Label15;
        const QString text = QString::number(v.number);
        if (number->text() != text)
            number->setText(text);
    }
}

// Clearing the over-range state makes the next level of 9 or more count as a new over-peak. Holds,
// counts and the stored levels stay.
void TForm2::resetMeters(bool left, bool right)
{
    Label1->hide();
    Label2->hide();
    // A channel without a level has left the over-peak range.
    if (left)
        overRange[Left] = false;
    if (right)
        overRange[Right] = false;
}

// Puts both needles at rest under the message and brings the window up. The message stays until
// resetMeters is called.
void TForm2::meterPressed(bool soloHint)
{
    vul->setPicture(QStringLiteral("big/vuf0"));
    vur->setPicture(QStringLiteral("big/vuf0"));
    Label1->show();
    if (soloHint)
        Label2->show();
    show();
}

// Exactly at the limit the plain number shows; the plus sign comes with the first over-peak that
// no longer fits.
QString TForm2::countText() const
{
    return overPeaksPastLimit ? QStringLiteral("%1+").arg(OverPeakLimit) : QString::number(session.overPeakCount);
}

// The channel counts rise in the same branch of LevelStep as the total, so they stop with it when
// the limit is reached.
QString TForm2::countHint() const
{
    //: The hint of the over-peak count: the over-peaks of each channel.
    QString hint = QCoreApplication::translate("VU", "Over-peaks of each channel, counted apart: left %1, right %2")
                       .arg(channelOverPeaks[Left])
                       .arg(channelOverPeaks[Right]);
    if (overPeaksPastLimit)
        //: Added to the hint once more over-peaks came than the count holds.
        hint += QLatin1Char('\n')
            + QCoreApplication::translate("VU", "The count stops at %1; the list keeps the latest %1 over-peaks")
                  .arg(OverPeakLimit);
    return hint;
}

void TForm2::showCount()
{
    Label17->setText(countText());
    const QString hint = countHint();
    Label16->setToolTip(hint);
    Label17->setToolTip(hint);
}

// The over-range state is left alone: an over-peak still going on is not counted again until its
// channel has dropped below 9. clear() also empties the edit text, so the message is written after
// it.
void TForm2::Button6Click()
{
    session.overPeakCount = 0;
    channelOverPeaks = {0, 0};
    overPeaksPastLimit = false;
    showCount();
    ComboBox4->clear();
    ComboBox4->setEditText(QCoreApplication::translate("VU", " No Over-Peak detected..."));
    SpeedButton1->setText(QCoreApplication::translate("VU", " No Over-Peak detected..."));
}

void TForm2::SpeedButton1Click()
{
    ComboBox4->show();
    ComboBox4->raise();
}

// Hiding the list this way also empties it and sets the counts back to 0.
void TForm2::ComboBox4DblClick()
{
    Button6Click();
    ComboBox4->hide();
}

// hide() leads to hideEvent, which stops the clock and adjusts the meter polling, so neither is
// done here.
void TForm2::Panel2Click()
{
    TrayIconF1->setPicture(QStringLiteral("vui"));
    SmoothShow1->arm(false);
    hide();
    SmoothShow1->run();
}

// Stopping the repeating timer matters as much as hiding: LevelStep starts it only when it is not
// active, and so gives the next indicator its full time.
void TForm2::indicatorOff(Channel c)
{
    (c == Left ? Timer1 : Timer4)->stop();
    (c == Left ? peaklr : peaklr2)->hide();
}

// The timer may fire before the deadline, because later levels moved it or because a coarse timer
// came early. With the hold of 5000 ms, a start at 0 and an equal level at 3000, it fires at 5000,
// finds 3000 left and ends the hold at 8000.
void TForm2::holdTimeout(Channel c)
{
    QTimer *holdTimer = c == Left ? Timer2 : Timer3;
    if (const qint64 rest = holdDeadline[c].remainingTime(); rest > 0) {
        holdTimer->start(static_cast<int>(rest));
        return;
    }
    holdExpired(c);
}

// The stored LED level is cleared along with the hold, or the next showLevels would light the old
// LEDs again. With the hold at 0, whatever level comes next becomes the new hold.
void TForm2::holdExpired(Channel c)
{
    (c == Left ? Timer2 : Timer3)->stop();
    (c == Left ? session.holdLeft : session.holdRight) = 0;
    shown[c].leds = 0;
    for (TImage *led : c == Left ? ledLeft : ledRight)
        led->setPicture({});
}

void TForm2::Timer6Timer()
{
    Label14->setText(clockText());
}

// Both mixers must be set before this is called. It only moves the window and does not show it.
void TForm2::placeFirstTime()
{
    // Mixers that have not shown yet are placed now, where they will show.
    if (playbackMixer->centred && recordingMixer->centred)
        playbackMixer->placeMixersDocked();
    const QRect play = playbackMixer->geometry();
    const QRect record = recordingMixer->geometry();
    const QRect mixers = play.united(record);
    const auto covered = [&](const QRect &r) {
        const auto area = [&](const QRect &m) {
            const QRect i = r.intersected(m);
            return i.isEmpty() ? 0 : i.width() * i.height();
        };
        return area(play) + area(record);
    };
    // Beside the pair, else under or above it, slid along its edge as far as
    // the screen needs; where every place covers a mixer, the one that
    // covers the least.
    const int gap = 5;
    // QRect's right() and bottom() are the last pixel inside, hence the + 1: mixers ending at x =
    // 699 put the first place at 705, five free pixels away. The order is the order of preference.
    const QRect places[] = {
        QRect(QPoint(mixers.right() + 1 + gap, mixers.top()), size()),
        QRect(QPoint(mixers.left() - gap - width(), mixers.top()), size()),
        QRect(QPoint(mixers.center().x() - width() / 2, mixers.bottom() + 1 + gap), size()),
        QRect(QPoint(mixers.center().x() - width() / 2, mixers.top() - gap - height()), size()),
    };
    QRect best;
    int bestCovered = -1;
    for (const QRect &place : places) {
        // Overlap is measured after the place is moved onto the screen, since that move can push
        // it back over a mixer.
        const QRect r = keptOnScreen(place);
        const int c = covered(r);
        // The starting -1 lets the first place in, and the strict comparison keeps the earlier
        // place when two cover equally much.
        if (bestCovered < 0 || c < bestCovered) {
            best = r;
            bestCovered = c;
        }
        if (c == 0)
            break;
    }
    move(best.topLeft());
}

// The clock is written at once because the timer's first tick comes a second later, and the title
// would show old text until then.
void TForm2::showEvent(QShowEvent *e)
{
    TSkinWindow::showEvent(e);
    Timer6->start();
    Timer6Timer();
    raise();
    if (playbackMixer)
        playbackMixer->paceMeters();
}

void TForm2::hideEvent(QHideEvent *e)
{
    TSkinWindow::hideEvent(e);
    Timer6->stop();
    if (playbackMixer)
        playbackMixer->paceMeters();
}

void TForm2::changeEvent(QEvent *e)
{
    TSkinWindow::changeEvent(e);
    // ActivationChange comes both when the window gains and when it loses activation; only the
    // gain acts here.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (recordingMixer)
            recordingMixer->Timer1->stop();
        raise();
    }
}

bool TForm2::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == ComboBox4->lineEdit() && e->type() == QEvent::MouseButtonDblClick) {
        ComboBox4DblClick();
        // Returning true keeps the double click from the line edit, which would otherwise select
        // text in a list that has just been hidden.
        return true;
    }
    return TSkinWindow::eventFilter(watched, e);
}
