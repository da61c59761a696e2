// Level meters, the over-peak window and the tone knobs, with the meter
// clock and the meter values driven by the test.

#include "helpers.h"

#include <QTimeZone>
#include "mixer/audiomixer.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/rec.h"
#include "ui/widgets.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class Meters : public WindowsTest
{
protected:
    // The meters are drawn only where they show: the windows are on screen
    // unless the test says otherwise.
    void startClassic(bool shown = true)
    {
        start({readFile("classic-codec.json"), readFile("usb-headset.json")});
        Form1->meterClock = [this] { return now; };
        Form1->meterFrameInterval = 0;
        // Each level shows at once; the needles' sweep down is a test of
        // its own.
        Form1->needleFall = 10;
        master = driver->findControl(0, 0, -1, MIXERCONTROL_CONTROLTYPE_PEAKMETER);
        ASSERT_NE(master, nullptr);
        if (shown)
            showWindows(true);
    }
    // The windows a user clicks in, on screen.
    static void showWindows(bool overPeak = false)
    {
        // The tests run the meter passes themselves, on their own clock.
        Form1->meterTimer->stop();
        showMixers();
        if (overPeak) {
            Form2->move(0, 400);
            Form2->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
        }
        // The tests run the meter passes themselves, on their own clock.
        Form1->meterTimer->stop();
    }
    static std::string readFile(const char *name)
    {
        QFile f(sourceDir() + "/cards/" + name);
        f.open(QIODevice::ReadOnly);
        return f.readAll().toStdString();
    }
    // One polling pass 10 ms after the last one.
    void pass()
    {
        now += 10;
        Form1->PollMeters();
    }
    void level(int32_t left, int32_t right)
    {
        driver->setMeter(*master, {left, right});
        pass();
    }
    int litLeds(const std::array<TImage *, 10> &leds)
    {
        int lit = 0;
        for (TImage *led : leds)
            lit += led->Picture().isEmpty() ? 0 : 1;
        return lit;
    }
    std::vector<int> litList(const std::array<TImage *, 10> &leds)
    {
        std::vector<int> lit;
        for (int k = 1; k <= 10; ++k)
            if (!leds[static_cast<std::size_t>(k - 1)]->Picture().isEmpty())
                lit.push_back(k);
        return lit;
    }

    int64_t now = 1000;
    VirtualControl *master = nullptr;
};

TEST_F(Meters, TheListHoldsEveryLineWithAMeterOnEveryDevice)
{
    startClassic(false);
    std::vector<std::tuple<int, int, int>> lines;
    for (const TForm1::MeterLine &m : Form1->ListView)
        lines.emplace_back(m.device, m.destination, m.connection);
    EXPECT_EQ(lines, (std::vector<std::tuple<int, int, int>>{{0, 0, -1}, {0, 0, 0}, {0, 1, -1}, {1, 0, 0}}));
    EXPECT_EQ(Form1->ListView[1].name, "Wave");
    EXPECT_TRUE(Form1->meterTimer->isActive());
    // Polled every 10 ms while a window shows the meters, and with every
    // window hidden only as often as the meters' peaks change.
    EXPECT_EQ(Form1->meterTimer->interval(), 40) << "nothing shown at start";
    Form2->show();
    EXPECT_EQ(Form1->meterTimer->interval(), 10);
    Form2->hide();
    Form1->show();
    EXPECT_EQ(Form1->meterTimer->interval(), 10);
    Form1->hide();
    EXPECT_EQ(Form1->meterTimer->interval(), 40);
    EXPECT_TRUE(Form1->meterTimer->isActive());
}

TEST_F(Meters, APassReadsThePeakAloneAndHiddenMetersAreNotDrawn)
{
    startClassic(false);
    driver->resetCalls();
    for (int i = 0; i < 20; ++i)
        level(20000, 20000);
    EXPECT_EQ(driver->calls.open + driver->calls.lineInfo + driver->calls.lineControls, 0)
        << "a pass opens nothing and rebuilds no line tree";
    EXPECT_EQ(driver->calls.reads, 20) << "one peak read a pass";
    EXPECT_EQ(session.overPeakCount, 2) << "counted while hidden";
    EXPECT_EQ(Form1->strip(1).vul->Picture(), "") << "but not drawn";
    EXPECT_EQ(Form2->vul->Picture(), "big/vuf0");
    EXPECT_EQ(Form2->ledLeft[0]->Picture(), "") << "the LEDs dark";

    // A window that comes up shows the latest levels at once.
    showWindows(true);
    EXPECT_EQ(Form1->strip(1).vul->Picture(), "vuf10");
    EXPECT_EQ(Form2->vul->Picture(), "big/vuf10");
    EXPECT_EQ(Form2->ledLeft[9]->Picture(), "ledr");
}

TEST_F(Meters, LevelScale)
{
    startClassic();
    struct Row
    {
        int32_t value;
        const char *number; // the left level label
        const char *picture; // the master strip's left meter
    };
    EXPECT_EQ(Form1->strip(1).vur->Picture(), "") << "the caption shows before any level";
    const Row rows[] = {{2000, "1", "vuf1"},      {18000, "9", "vuf9"},    {20000, "10", "vuf10"},
                        {32767, "16", "vuf10"},   {-32768, "16", "vuf10"}, {1999, "16", "vuf0"}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.value);
        level(r.value, 0);
        EXPECT_EQ(Form2->Label11->text(), r.number) << "level 0 leaves the number";
        EXPECT_EQ(Form1->strip(1).vul->Picture(), r.picture) << "and the pair falls to rest";
    }
    level(32767, 0);
    EXPECT_EQ(Form2->vul->Picture(), "big/vuf10") << "above the scale shows full scale";
    level(1999, 0);
    EXPECT_EQ(Form2->vul->Picture(), "big/vuf0") << "each pass starts from level 0";
    level(0, 20000);
    level(0, 0);
    EXPECT_EQ(Form1->strip(1).vur->Picture(), "vuf0");
}

TEST_F(Meters, PassesAreAtLeastTenMillisecondsApart)
{
    startClassic();
    level(4000, 4000);
    EXPECT_EQ(Form2->Label11->text(), "2");
    driver->setMeter(*master, {8000, 8000});
    now += 5;
    Form1->PollMeters();
    EXPECT_EQ(Form2->Label11->text(), "2") << "too soon: nothing read";
    now += 5;
    Form1->PollMeters();
    EXPECT_EQ(Form2->Label11->text(), "4");
}

TEST_F(Meters, TheMetersAreDrawnAtMostOnceAFrame)
{
    startClassic();
    Form1->meterFrameInterval = 40;
    level(8000, 8000); // first frame
    EXPECT_EQ(Form1->strip(1).vul->Picture(), "vuf4");
    EXPECT_EQ(Form2->vul->Picture(), "big/vuf4");
    level(18000, 18000);
    EXPECT_EQ(Form2->vul->Picture(), "big/vuf4") << "drawn at the next frame";
    EXPECT_EQ(session.overPeakCount, 2) << "but counted at once";
    level(12000, 12000);
    level(12000, 12000);
    EXPECT_EQ(Form2->vul->Picture(), "big/vuf4");
    level(12000, 12000); // 40 ms after the last frame
    EXPECT_EQ(Form2->vul->Picture(), "big/vuf6") << "the frame shows the latest pass";
    EXPECT_EQ(Form1->strip(1).vul->Picture(), "vuf6");
    EXPECT_EQ(session.holdLeft, 9);
    // A last pass within a frame (the sound stopped) is drawn at its end.
    level(0, 0);
    EXPECT_EQ(Form2->vul->Picture(), "big/vuf6");
    EXPECT_TRUE(QTest::qWaitFor([] { return Form2->vul->Picture() == "big/vuf0"; }, 30000));
    // Passes that come about once a frame anyway (peaks arriving, the
    // hidden pace) are drawn as they come, even a little early.
    driver->setMeter(*master, {8000, 8000});
    now += 30;
    Form1->PollMeters();
    EXPECT_EQ(Form2->vul->Picture(), "big/vuf4");
    EXPECT_FALSE(Form1->meterFrameTimer->isActive());
}

// A sound server hands the peaks over a fragment at a time, two 40 ms
// peaks in each 80 ms fragment (three when it runs late): all show, in
// order, spread over the fragment, so that a moving level moves every 40 ms.
TEST_F(Meters, EveryPeakOfAFragmentIsDrawnInTurn)
{
    startClassic();
    Form1->showPeaks({{8000, 8000}, {18000, 20000}});
    EXPECT_EQ(Form1->strip(1).vul->Picture(), "vuf4") << "the earlier peak first";
    EXPECT_EQ(Form2->vul->Picture(), "big/vuf4");
    EXPECT_EQ(session.overPeakCount, 0) << "the later one is not due yet";
    EXPECT_TRUE(QTest::qWaitFor([] { return Form2->vul->Picture() == "big/vuf9"; }, 30000));
    EXPECT_EQ(Form1->strip(1).vul->Picture(), "vuf9");
    EXPECT_EQ(Form2->vur->Picture(), "big/vuf10");
    EXPECT_EQ(session.overPeakCount, 2);

    auto *held = Form1->findChild<QTimer *>("queuedPeakTimer");
    ASSERT_NE(held, nullptr);
    // Fragments 80 ms apart (PulseAudio): the second peak 40 ms after the
    // first; 43 ms apart (PipeWire's pace), 21 ms after.
    struct Gap
    {
        int fragments;
        int held;
    };
    for (const Gap g : {Gap{80, 40}, Gap{43, 21}}) {
        SCOPED_TRACE(g.fragments);
        now += g.fragments;
        Form1->showPeaks({{4000, 4000}, {12000, 12000}});
        EXPECT_EQ(Form2->vul->Picture(), "big/vuf2");
        EXPECT_TRUE(held->isActive());
        EXPECT_EQ(held->interval(), g.held);
        EXPECT_TRUE(QTest::qWaitFor([] { return Form2->vul->Picture() == "big/vuf6"; }, 30000));
    }
    // A server running late hands over three peaks in 120 ms: each in turn,
    // 40 ms apart.
    now += 120;
    Form1->showPeaks({{4000, 4000}, {12000, 12000}, {16000, 16000}});
    EXPECT_EQ(Form2->vul->Picture(), "big/vuf2") << "the earliest first";
    EXPECT_EQ(held->interval(), 40);
    EXPECT_TRUE(QTest::qWaitFor([] { return Form2->vul->Picture() == "big/vuf6"; }, 30000));
    EXPECT_TRUE(held->isActive()) << "the third is still to come";
    EXPECT_EQ(held->interval(), 40);
    EXPECT_TRUE(QTest::qWaitFor([] { return Form2->vul->Picture() == "big/vuf8"; }, 30000));
    // A fragment that comes before the held peak is due counts that peak
    // first, and shows its own first peak at once.
    now += 80;
    Form1->showPeaks({{4000, 4000}, {12000, 12000}});
    now += 80;
    Form1->showPeaks({{18000, 0}, {0, 0}});
    EXPECT_EQ(Form2->vul->Picture(), "big/vuf9");
    EXPECT_EQ(session.holdLeft, 9);
    EXPECT_EQ(session.overPeakCount, 3);
    EXPECT_TRUE(QTest::qWaitFor([] { return Form2->vul->Picture() == "big/vuf0"; }, 30000));

    // A level that does not move, and meters nobody sees, hold nothing
    // back: silence wakes nothing more, and hidden over-peaks count at once.
    now += 80;
    Form1->showPeaks({{0, 0}, {0, 0}});
    EXPECT_FALSE(held->isActive()) << "silence";
    Form1->showPeaks({{12000, 12000}, {12000, 12000}});
    EXPECT_FALSE(held->isActive()) << "a steady level";
    Form1->hide();
    Form2->hide();
    Form1->showPeaks({{0, 0}, {18000, 0}});
    EXPECT_FALSE(held->isActive()) << "hidden";
    EXPECT_EQ(session.overPeakCount, 4);
}

// A needle rises to a level at once; a fall of more than three steps
// sweeps down a frame at a time, 20 ms apart, so a level that drops and
// climbs again moves as smoothly down as up.  The LEDs and the number show
// the level itself.
TEST_F(Meters, ANeedleRisesAtOnceAndSweepsDown)
{
    startClassic();
    Form1->needleFall = 3;
    QTimer *fall = Form1->needleFallTimer;
    const auto needles = [] {
        return std::vector<QString>{Form1->strip(1).vul->Picture(), Form1->strip(1).vur->Picture(),
                                    Form2->vul->Picture(), Form2->vur->Picture()};
    };
    const auto at = [](int left, int right) {
        return std::vector<QString>{QStringLiteral("vuf%1").arg(left), QStringLiteral("vuf%1").arg(right),
                                    QStringLiteral("big/vuf%1").arg(left), QStringLiteral("big/vuf%1").arg(right)};
    };
    // The timer's tick, on the test's clock.
    const auto tick = [&] {
        ASSERT_TRUE(fall->isActive());
        EXPECT_EQ(fall->interval(), 20);
        fall->stop();
        now += 20;
        Form1->drawMeters();
    };
    level(20000, 8000);
    EXPECT_EQ(needles(), at(10, 4));
    EXPECT_FALSE(fall->isActive()) << "a rise jumps";
    level(2000, 6000);
    EXPECT_EQ(needles(), at(7, 3)) << "a fall of one step jumps too";
    EXPECT_EQ(Form2->Label11->text(), "1");
    EXPECT_EQ(litLeds(Form2->ledLeft), 2) << "the LEDs show the level and the hold";
    tick();
    EXPECT_EQ(needles(), at(4, 3));
    // A level that comes meanwhile is where the sweep ends.
    level(0, 0);
    EXPECT_EQ(needles(), at(1, 0));
    tick();
    EXPECT_EQ(needles(), at(0, 0));
    EXPECT_FALSE(fall->isActive()) << "at rest nothing wakes";
    level(20000, 20000);
    level(4000, 4000);
    EXPECT_EQ(needles(), at(7, 7));
    level(20000, 20000);
    EXPECT_EQ(needles(), at(10, 10)) << "a rise ends the sweep";
    EXPECT_FALSE(fall->isActive());
    // A press on a meter starts its needles from rest.
    UserInput::click(Form1->strip(1).vul);
    Form1->meterTimer->stop();
    level(0, 0);
    EXPECT_EQ(needles(), at(0, 0));
    EXPECT_FALSE(fall->isActive());

    // Meters nobody sees come up at the level, not falling to it.
    Form1->hide();
    Form2->hide();
    level(0, 0);
    EXPECT_FALSE(fall->isActive());
    showWindows(true);
    EXPECT_EQ(needles(), at(0, 0));
}

TEST_F(Meters, LedColumnsAndHold)
{
    startClassic();
    level(18000, 0); // level 9
    EXPECT_EQ(litList(Form2->ledLeft), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(Form2->peaklr->isVisibleTo(Form2));
    EXPECT_TRUE(Form2->Timer1->isActive());
    EXPECT_EQ(session.holdLeft, 9);
    level(6000, 0); // level 3 within the hold
    EXPECT_EQ(litList(Form2->ledLeft), (std::vector<int>{1, 2, 3, 9})) << "3 LEDs and the hold LED";
    EXPECT_EQ(session.holdLeft, 9);
    // Taken up again, the hold runs 5000 ms from then: its timer's tick
    // before that waits on rather than expiring, and the levels between do
    // not restart the timer (each restart would wake Sonvane once more).
    const int id = Form2->Timer2->timerId();
    level(18000, 0);
    EXPECT_EQ(Form2->Timer2->timerId(), id);
    Form2->holdTimeout(TForm2::Left);
    EXPECT_EQ(session.holdLeft, 9);
    EXPECT_TRUE(Form2->Timer2->isActive());

    Form2->holdExpired(TForm2::Left); // 5000 ms after the 9
    EXPECT_EQ(session.holdLeft, 0);
    EXPECT_EQ(litLeds(Form2->ledLeft), 0);
    level(8000, 0);
    EXPECT_EQ(session.holdLeft, 4);
    EXPECT_EQ(litList(Form2->ledLeft), (std::vector<int>{1, 2, 3, 4}));

    level(32767, 0); // level 16
    EXPECT_EQ(litLeds(Form2->ledLeft), 10);
    EXPECT_EQ(session.holdLeft, 16);
    Form2->indicatorOff(TForm2::Left);
    EXPECT_FALSE(Form2->peaklr->isVisibleTo(Form2));
    EXPECT_FALSE(Form2->Timer1->isActive());
}

TEST_F(Meters, OverPeaksAreCountedListedAndCappedAtAHundred)
{
    startClassic();
    level(18000, 20000);
    EXPECT_EQ(session.overPeakCount, 2) << "one for each channel";
    EXPECT_EQ(Form2->Label17->text(), "2");
    EXPECT_TRUE(Form2->Label17->toolTip().contains("each channel")) << Form2->Label17->toolTip().toStdString();
    EXPECT_TRUE(Form2->Label17->toolTip().contains("left 1, right 1")) << "the hint says how the count is made";
    EXPECT_EQ(Form2->Label16->toolTip(), Form2->Label17->toolTip());
    ASSERT_EQ(Form2->ComboBox4->count(), 2);
    const QString first = Form2->ComboBox4->itemText(0);
    EXPECT_TRUE(first.startsWith("L 9 at ")) << first.toStdString();
    EXPECT_TRUE(Form2->ComboBox4->itemText(1).startsWith("R 10 at "));
    EXPECT_EQ(Form2->SpeedButton1->text(), Form2->ComboBox4->itemText(1));
    EXPECT_EQ(Form2->ComboBox4->currentText(), " " + Form2->ComboBox4->itemText(1));

    for (int i = 0; i < 60; ++i) {
        level(32767, 32767);
        level(2000, 2000);
        if (i == 49) {
            EXPECT_EQ(session.overPeakCount, 100);
            EXPECT_EQ(Form2->Label17->text(), "100") << "exactly full: nothing is left out yet";
        }
    }
    level(32767, 1000);
    EXPECT_EQ(session.overPeakCount, 100);
    EXPECT_EQ(Form2->Label17->text(), "100+") << "a full count says that it stopped";
    EXPECT_TRUE(Form2->Label17->toolTip().contains("left 50, right 50")) << Form2->Label17->toolTip().toStdString();
    EXPECT_TRUE(Form2->Label17->toolTip().contains("stops at 100"));
    // The list still takes the over-peaks past the full count, at its end,
    // and keeps the latest hundred.
    ASSERT_EQ(Form2->ComboBox4->count(), 100);
    EXPECT_EQ(Form2->SpeedButton1->text(), Form2->ComboBox4->itemText(99));
    EXPECT_TRUE(Form2->ComboBox4->itemText(99).startsWith("L 16 at "));
    EXPECT_TRUE(Form2->ComboBox4->itemText(98).startsWith("R 16 at "));
    EXPECT_FALSE(Form2->ComboBox4->itemText(0).startsWith("L 9 at ")) << "the earliest went first";
    EXPECT_TRUE(Form2->peaklr2->isVisibleTo(Form2)) << "over-peaks still light the indicators";

    showWindows(true);
    const int ledsBefore = litLeds(Form2->ledLeft);
    UserInput::click(Form2->Button6, QPoint(10, 10));
    EXPECT_EQ(session.overPeakCount, 0);
    EXPECT_EQ(Form2->Label17->text(), "0");
    EXPECT_TRUE(Form2->Label17->toolTip().contains("left 0, right 0"));
    EXPECT_FALSE(Form2->Label17->toolTip().contains("stops at"));
    EXPECT_EQ(Form2->ComboBox4->count(), 0);
    EXPECT_EQ(Form2->SpeedButton1->text(), " No Over-Peak detected...") << "one spelling, as at start";
    EXPECT_EQ(Form2->ComboBox4->currentText(), " No Over-Peak detected...");
    EXPECT_EQ(litLeds(Form2->ledLeft), ledsBefore) << "RESET leaves the LEDs";
    EXPECT_EQ(session.holdLeft, 16);

    UserInput::click(Form2->SpeedButton1, QPoint(10, 10));
    EXPECT_TRUE(Form2->ComboBox4->isVisibleTo(Form2));
    level(2000, 0);
    level(20000, 0);
    // The list takes no typed events.
    UserInput::click(Form2->ComboBox4->lineEdit(), QPoint(10, 5));
    UserInput::type(Form2->ComboBox4->lineEdit(), QStringLiteral("fake"));
    UserInput::key(Form2->ComboBox4->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(Form2->ComboBox4->count(), 1);
    EXPECT_EQ(Form2->Label17->text(), "1") << "one channel's over-peak is one";
    EXPECT_TRUE(Form2->Label17->toolTip().contains("left 1, right 0"));
    EXPECT_FALSE(Form2->ComboBox4->currentText().contains("fake"));
    UserInput::doubleClick(Form2->ComboBox4->lineEdit());
    EXPECT_EQ(session.overPeakCount, 0);
    EXPECT_FALSE(Form2->ComboBox4->isVisibleTo(Form2));
}

TEST_F(Meters, AnOverPeakIsCountedOnceAsTheLevelEntersTheRange)
{
    startClassic();
    auto entries = [] {
        QStringList out;
        for (int i = 0; i < Form2->ComboBox4->count(); ++i)
            out << Form2->ComboBox4->itemText(i).section(QLatin1Char(' '), 0, 1);
        return out;
    };
    for (int i = 0; i < 250; ++i) // a steady full-scale tone, 2.5 s
        level(32767, 32767);
    EXPECT_EQ(session.overPeakCount, 2) << "once for each channel";
    EXPECT_EQ(entries(), (QStringList{"L 16", "R 16"}));
    EXPECT_TRUE(Form2->peaklr->isVisibleTo(Form2)) << "the indicator still shows";

    // Ten 50 ms bursts on the left alone, a second apart.
    level(0, 0);
    for (int burst = 0; burst < 10; ++burst) {
        for (int i = 0; i < 5; ++i)
            level(20000, 3000);
        for (int i = 0; i < 95; ++i)
            level(burst % 2 ? 0 : 4000, 3000);
    }
    EXPECT_EQ(session.overPeakCount, 12);
    EXPECT_EQ(entries().mid(2), QStringList(10, QStringLiteral("L 10")));

    // Out of the range by a level just below it, or by silence, and back.
    struct Step
    {
        int32_t left;
        int counted;
    };
    const Step steps[] = {{18000, 1}, {17999, 0}, {18000, 1}, {0, 0}, {30000, 1}, {20000, 0}};
    for (const Step &st : steps) {
        SCOPED_TRACE(st.left);
        const int before = session.overPeakCount;
        level(st.left, 0);
        EXPECT_EQ(session.overPeakCount - before, st.counted);
    }
}

TEST(OverPeakWindow, EntriesAreCutToFortyCharacters)
{
    const QString entry = TForm2::eventText(QStringLiteral("L "), 16);
    EXPECT_LE(entry.size(), 40);
    EXPECT_TRUE(entry.startsWith("L 16 at "));
    const QString longer = TForm2::eventText(QString(50, QLatin1Char('x')), 9);
    EXPECT_EQ(longer.size(), 40);
}

TEST(OverPeakWindow, EntriesUseTheSystemsTimeWithoutItsZone)
{
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German),
                                  QLocale(QLocale::French), QLocale(QLocale::Japanese), QLocale::c()}) {
        SCOPED_TRACE(locale.name().toStdString());
        const QString format = TForm2::timeFormatWithoutZone(locale);
        EXPECT_FALSE(format.contains(QLatin1Char('t'))) << format.toStdString();
        EXPECT_TRUE(format.contains(QLatin1String("ss"))) << "seconds stay: " << format.toStdString();
    }
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString entry = TForm2::eventText(QStringLiteral("L "), 9);
    QLocale::setDefault(saved);
    EXPECT_FALSE(entry.contains(QTimeZone::systemTimeZone().abbreviation(QDateTime::currentDateTime())))
        << entry.toStdString();
}

TEST_F(Meters, PressingAMeterChoosesTheLine)
{
    CardLayout layout;
    layout.playSources = 11;
    start({layoutCard(layout)});
    showWindows();
    Form1->meterClock = [this] { return now; };
    Form1->meterFrameInterval = 0;
    UserInput::click(Form1->strip(12).vul);
    EXPECT_EQ(session.meterDest, session.playDest);
    EXPECT_EQ(session.meterSel, 10);
    EXPECT_EQ(session.meterName, "Play 10");
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_TRUE(Form2->Label1->isVisibleTo(Form2));
    EXPECT_TRUE(Form2->Label2->isVisibleTo(Form2)) << "the solo hint";
    EXPECT_EQ(Form2->vul->Picture(), "big/vuf0");

    UserInput::click(Form1->strip(12).solo);
    UserInput::click(Form1->strip(12).vur);
    EXPECT_EQ(session.meterSel, -1) << "a strip in solo is metered through its destination";

    Form2->Label2->hide();
    UserInput::press(rec->strip(3).vul);
    EXPECT_EQ(session.meterDest, session.recDest);
    EXPECT_EQ(session.meterSel, 1);
    EXPECT_FALSE(Form2->Label2->isVisibleTo(Form2)) << "no solo hint from the recording window";
    UserInput::release(rec->strip(3).vul);
    EXPECT_EQ(Form2->frameTop->Picture(), "bordrh");
    UserInput::click(Form1->strip(2).vul);
    EXPECT_EQ(Form2->frameLeft->Picture(), "fondvertv");

    // This card has no meters at all: the message stays up, and nothing is
    // polled.
    pass();
    EXPECT_TRUE(Form2->Label1->isVisibleTo(Form2));
    EXPECT_FALSE(Form1->meterTimer->isActive());
}

TEST_F(Meters, ALineWithoutAMeterLeavesTheMessageUp)
{
    startClassic();
    showWindows();
    UserInput::click(Form1->strip(4).vul); // SW Synth has no meter
    level(30000, 30000);
    EXPECT_TRUE(Form2->Label1->isVisibleTo(Form2));
    EXPECT_EQ(litLeds(Form2->ledLeft), 0);
    UserInput::click(Form1->strip(2).vul); // Wave has one
    driver->setMeter(*driver->findControl(0, 0, 0, MIXERCONTROL_CONTROLTYPE_PEAKMETER), {10000, 4000});
    pass();
    EXPECT_FALSE(Form2->Label1->isVisibleTo(Form2));
    EXPECT_EQ(Form2->Label11->text(), "5");
    EXPECT_EQ(Form2->Label15->text(), "2");
}

TEST_F(Meters, AMonoLineShowsItsOneChannelOnBothSides)
{
    start({readFile("usb-headset.json")});
    showWindows();
    Form1->meterClock = [this] { return now; };
    Form1->meterFrameInterval = 0;
    UserInput::click(Form1->strip(2).vul);
    VirtualControl *wave = driver->findControl(0, 0, 0, MIXERCONTROL_CONTROLTYPE_PEAKMETER);
    // A mono meter on a mono line: make the line mono for this test.
    driver->card(0).line(0, 0)->info.cChannels = 1;
    wave->storedChannels = 1;
    wave->values.resize(1);
    Form1->Mixer->setMixerId(0);
    driver->setMeter(*wave, {12000});
    pass();
    EXPECT_EQ(Form2->Label11->text(), "6");
    EXPECT_EQ(Form2->Label15->text(), "6");
}

TEST_F(Meters, TheClockRunsWhileTheWindowShows)
{
    startClassic();
    Form2->show();
    EXPECT_TRUE(Form2->Timer6->isActive());
    EXPECT_TRUE(Form2->Label14->text().startsWith(session.meterName + "  "));
    Form2->hide();
    EXPECT_FALSE(Form2->Timer6->isActive());
}

class Tone : public Meters
{
};

TEST_F(Tone, KnobsShowAndWriteTheirControls)
{
    startClassic();
    showWindows();
    VirtualControl *treble = driver->findControl(0, 0, -1, MIXERCONTROL_CONTROLTYPE_TREBLE);
    VirtualControl *bass = driver->findControl(0, 0, -1, MIXERCONTROL_CONTROLTYPE_BASS);
    EXPECT_EQ(Form1->RotaryKnob1->Position(), 32767);
    EXPECT_EQ(Form1->MaskEdit3->text(), "50");

    driver->changeValues(0, *treble, {40000});
    for (int i = 0; i < 5; ++i)
        processEvents();
    EXPECT_EQ(Form1->RotaryKnob1->Position(), 40000) << "the refresh reads the knob back";
    EXPECT_EQ(Form1->MaskEdit3->text(), "61");
    EXPECT_EQ(treble->values, std::vector<int32_t>{40000});

    UserInput::typeInto(Form1->MaskEdit3, "45");
    EXPECT_EQ(treble->values, std::vector<int32_t>{29475});
    EXPECT_EQ(Form1->MaskEdit3->text(), "45");
    UserInput::typeInto(Form1->MaskEdit3, "99");
    EXPECT_EQ(treble->values, std::vector<int32_t>{65535});

    UserInput::dragKnob(Form1->RotaryKnob2, 400);
    EXPECT_EQ(bass->values, std::vector<int32_t>{1}) << "the bass knob's lowest point is 1";
    EXPECT_EQ(Form1->MaskEdit4->text(), "0");
    UserInput::click(Form1->bassmoins);
    EXPECT_EQ(Form1->MaskEdit4->text(), "0") << "-1 at 0 does nothing";
    UserInput::click(Form1->basplus);
    EXPECT_EQ(bass->values, std::vector<int32_t>{655});
    EXPECT_EQ(busyState, 0);

    // Holding treble +1: one step a tick, and one more on release.
    UserInput::typeInto(Form1->MaskEdit3, "50");
    UserInput::press(Form1->treplus, QPoint(3, 3));
    EXPECT_EQ(session.repeatCode, 11);
    for (int i = 0; i < 6; ++i)
        Form1->Timer4Timer();
    UserInput::release(Form1->treplus, QPoint(3, 3));
    EXPECT_EQ(Form1->MaskEdit3->text(), "57");
    EXPECT_EQ(treble->values, std::vector<int32_t>{57 * 655});
}

TEST_F(Tone, AnUnboundKnobSpringsBack)
{
    start({readFile("usb-headset.json")});
    showWindows();
    EXPECT_FALSE(session.hasTreble);
    EXPECT_FALSE(Form1->MaskEdit3->isEnabled());
    EXPECT_EQ(Form1->RotaryKnob1->toolTip(), "No treble edition with that soundcard...");
    UserInput::dragKnob(Form1->RotaryKnob1, 100);
    EXPECT_EQ(Form1->RotaryKnob1->Position(), 32767);
    EXPECT_EQ(Form1->MaskEdit3->text(), "50");
    EXPECT_EQ(busyState, 0);
}

} // namespace
