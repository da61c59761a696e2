// Tray icons, showing and hiding, docking, the visible-channels dialog and
// keeping windows on a screen.

#include "helpers.h"
#include <QPushButton>
#include "mixer/audiomixer.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/rec.h"
#include "ui/smoothshow.h"
#include "ui/trayicon.h"
#include "ui/widgets.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// A click on an icon, once its wait for a second click (a double click) is
// over.
void click(TTrayIcon *icon)
{
    // Runs the connected handler first, then keeps the event loop going until the icon has stopped
    // waiting, for at most 30 seconds. The result of the wait is dropped, so a click that never
    // settles shows up in the caller's next expectation.
    emit icon->activated(QSystemTrayIcon::Trigger);
    QTest::qWaitFor([icon] { return !icon->clickPending(); }, 30000);
}

class Tray : public RunningTest
{
protected:
    // Reads the four pictures in a fixed order that the expected lists depend on: the two-window
    // icon, the playback icon, the recording icon, then the over-peak icon.
    static std::vector<QString> pictures()
    {
        return {Form1->TrayIconF2->Picture(), Form1->TrayIconF1->Picture(), rec->TrayIconF1->Picture(),
                Form2->TrayIconF1->Picture()};
    }
};

TEST_F(Tray, IconsAndTheirHints)
{
    // Uses start() rather than startRunning(), so the program is still in its start-up when the
    // clicks below arrive.
    start({layoutCard({})});
    EXPECT_EQ(pictures(), (std::vector<QString>{"recplay", "soundyesi", "reci", "vui"}));
    EXPECT_EQ(Form1->TrayIconF2->toolTip(), "Click to show/hide the play and rec mixer...");
    // The master stands at 40000 of 65535, about 61 percent, which gives the second line of the
    // hint.
    EXPECT_EQ(Form1->TrayIconF1->toolTip(),
              "Click to show/hide the play mixer, 2x click mute/nomute all.\nMaster: 61") << "and the master's value";
    EXPECT_EQ(rec->TrayIconF1->toolTip(), "Click to show/hide the rec mixer...");
    EXPECT_EQ(Form2->TrayIconF1->toolTip(), "Click to show/hide the VU...");
    EXPECT_FALSE(Form1->TrayIconF2->isVisible()) << "inactive until the start timer";

    // Clicks do nothing while starting up.
    click(Form1->TrayIconF2);
    click(rec->TrayIconF1);
    click(Form2->TrayIconF1);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(rec->isVisible());
    EXPECT_FALSE(Form2->isVisible());
}

TEST_F(Tray, TheTwoWindowIconShowsAndHidesBoth)
{
    startRunning();
    // The recording window shows as part of the click, while the playback window is only armed and
    // waits for Timer2. Calling Timer2Timer() directly does that second half without depending on
    // the timer's interval.
    click(Form1->TrayIconF2);
    EXPECT_TRUE(rec->isVisible());
    EXPECT_TRUE(rec->SmoothShow1->Forward);
    EXPECT_TRUE(Form1->SmoothShow1->Enabled) << "armed for the playback window's timer";
    EXPECT_TRUE(Form1->Timer2->isActive());
    Form1->Timer2Timer();
    EXPECT_TRUE(Form1->isVisible());
    // Three pictures change with the two windows; the over-peak icon keeps its own because its
    // window was not touched.
    EXPECT_EQ(pictures(), (std::vector<QString>{"recplayno", "soundyesno", "recino", "vui"}));

    click(Form1->TrayIconF2);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(rec->isVisible());
    EXPECT_FALSE(rec->SmoothShow1->Forward) << "hidden with the reverse animation";
    EXPECT_EQ(pictures(), (std::vector<QString>{"recplay", "soundyesi", "reci", "vui"}));

    // Only the recording window shown: the playback window decides, both show.
    click(rec->TrayIconF1);
    EXPECT_TRUE(rec->isVisible());
    click(Form1->TrayIconF2);
    Form1->Timer2Timer();
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(rec->isVisible());

    // A double click acts inside the signal itself, so no wait is needed before the picture is
    // checked. Both windows were shown, and the picture returns to the one for hidden windows.
    emit Form1->TrayIconF2->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(Form1->TrayIconF2->Picture(), "recplay");
}

TEST_F(Tray, EachIconShowsAndHidesItsWindow)
{
    startRunning();
    click(Form1->TrayIconF1);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(Form1->TrayIconF1->Picture(), "soundyesno");
    UserInput::click(Form1->Panel108); // its "X"
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(Form1->TrayIconF1->Picture(), "soundyesi");
    // The two-window icon was not clicked here, yet its picture has to match the playback window
    // after that window closes by its own panel.
    EXPECT_EQ(Form1->TrayIconF2->Picture(), "recplay");

    click(rec->TrayIconF1);
    EXPECT_TRUE(rec->isVisible());
    EXPECT_EQ(rec->TrayIconF1->Picture(), "recino");
    UserInput::click(rec->Panel107);
    EXPECT_FALSE(rec->isVisible());
    EXPECT_EQ(rec->TrayIconF1->Picture(), "reci");

    // Started by hand so that showing the over-peak window has a running timer to stop; otherwise
    // the check below would prove nothing.
    rec->Timer1->start(); // docking
    click(Form2->TrayIconF1);
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(Form2->TrayIconF1->Picture(), "vuino");
    EXPECT_FALSE(rec->Timer1->isActive()) << "showing the over-peak window stops docking";
    UserInput::click(Form2->findChild<TPanel *>("Panel2"));
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(Form2->TrayIconF1->Picture(), "vui");
}

TEST_F(Tray, DoubleClickOnThePlaybackIconMutesAll)
{
    startRunning();
    // Source -1 means the destination's own line, here the master, and not one of its sources.
    VirtualControl *mute = driver->findControl(0, 0, -1, MIXERCONTROL_CONTROLTYPE_MUTE);
    emit Form1->TrayIconF1->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(mute->values, std::vector<int32_t>{1});
    EXPECT_EQ(Form1->strip(1).mute->Color(), clRed);
    EXPECT_EQ(Form1->TrayIconF1->Picture(), "soundnoi");
    EXPECT_EQ(busyState, 0);
    // Shows the window while the master is muted. This is also why unmuting below ends in
    // "soundyesno" and not "soundyesi".
    Form1->TrayIconF1Click();
    EXPECT_EQ(Form1->TrayIconF1->Picture(), "soundnoi") << "muted shows muted, shown or not";
    emit Form1->TrayIconF1->activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(mute->values, std::vector<int32_t>{0});
    EXPECT_EQ(Form1->TrayIconF1->Picture(), "soundyesno") << "sounding, with the window shown";
    EXPECT_EQ(Form1->strip(1).mute->BevelInner(), TBevel::bvRaised);
}

TEST_F(Tray, DockingKeepsTheMixersTogether)
{
    CardLayout wide;
    wide.playSources = 3; // 373 wide
    wide.recSources = 3;  // 302 wide
    startRunning(layoutCard(wide));
    ASSERT_EQ(Form1->width(), 373);
    ASSERT_EQ(rec->width(), 302);
    Form1->move(100, 50);
    rec->dock(true);
    // The lower window is centred under the upper one: (373 - 302) / 2 is 35 in whole numbers, and
    // 173 is the playback window's height, so the recording mixer lands at 135, 223.
    EXPECT_EQ(rec->pos(), QPoint(100 + 35, 50 + 173));
    EXPECT_TRUE(rec->Timer1->isActive());
    rec->move(400, 400);
    // With false the recording mixer leads and the same offsets are taken off: the playback mixer
    // goes to 365, 227.
    rec->dock(false);
    EXPECT_EQ(Form1->pos(), QPoint(400 - 35, 400 - 173));

    // A narrower playback window: the difference truncates toward zero.
    Form4->tuch->setChecked(false);
    // Together with the box above, this clears four columns of 71 pixels, so the width drops from
    // 373 to 89.
    for (int s = 2; s <= 4; ++s)
        Form4->playBox(s)->setChecked(false);
    busyState = 1;
    Form1->Button1Click();
    ASSERT_EQ(Form1->width(), 89);
    rec->dock(false);
    // (89 - 302) / 2 is -106.5 and becomes -106, so x is 400 + 106 = 506. Rounding down would give
    // 507.
    EXPECT_EQ(Form1->x(), 400 + 106);
}

// Near the bottom edge the recording mixer docks above the playback mixer;
// the recording mixer made the leader leaves the pair as it is until it
// moves, then takes the playback mixer above it where there is room.
TEST_F(Tray, DockingKeepsBothMixersOnScreenWithoutFlippingThePair)
{
    CardLayout wide;
    wide.playSources = 3; // 373 wide, 173 high
    wide.recSources = 3;  // 302 wide, 175 high
    startRunning(layoutCard(wide));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::bottom() is the last row inside the area, hence the + 1: the playback mixer ends
    // exactly on the bottom edge and leaves no row free below it.
    Form1->move(100, area.bottom() + 1 - 173);
    rec->dock(true);
    EXPECT_EQ(rec->pos(), QPoint(135, Form1->y() - 175)) << "no room under it";
    const QPoint playback = Form1->pos();
    rec->dock(false); // a click on the recording mixer
    EXPECT_EQ(Form1->pos(), playback) << "docked under it, the playback mixer stays";
    // Ten pixels sideways are enough to count as a move; without them the call would leave the
    // playback mixer where it is, as just checked.
    rec->move(rec->x() + 10, rec->y());
    rec->dock(false);
    EXPECT_EQ(Form1->pos(), QPoint(rec->x() - 35, rec->y() - 173)) << "it moved: above it, where there is room";
    for (QWidget *w : std::initializer_list<QWidget *>{Form1, rec})
        EXPECT_TRUE(area.contains(w->geometry())) << w->objectName().toStdString();
}

TEST_F(Tray, AWindowIsDraggedByItsSurfaceAndAnimatesInSteps)
{
    startRunning();
    Form1->move(100, 100);
    Form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    // The frame is free surface; without a window manager the window follows
    // the pointer itself.
    UserInput::press(Form1, QPoint(5, 100));
    // The pointer travels 40 right and 30 down from where it was pressed, so the window goes from
    // 100, 100 to 140, 130.
    UserInput::move(Form1, QPoint(45, 130));
    // The pointer stays where it was let go; the window moved under it.
    UserInput::release(Form1, Form1->mapFromGlobal(QPoint(145, 230)));
    EXPECT_EQ(Form1->pos(), QPoint(140, 130));

    Form1->SmoothShow1->arm(false);
    Form1->SmoothShow1->run();
    EXPECT_TRUE(Form1->SmoothShow1->Enabled);
    ASSERT_TRUE(QTest::qWaitFor([] { return !Form1->SmoothShow1->Enabled; }, 30000));
    // The counter ends one past the last step, which tells a finished run from one that is still
    // drawing its final step.
    EXPECT_EQ(Form1->SmoothShow1->step(), TSmoothShow::Steps + 1);
    EXPECT_FALSE(Form1->SmoothShow1->isVisible()) << "the rectangle goes when it is done";
}

TEST_F(Tray, TheVisibleChannelsDialog)
{
    startRunning();
    rec->chanelClick();
    EXPECT_TRUE(Form4->isVisible());
    // Neither mixer is top-most while the dialog is open, so they do not stay above it; closing
    // the dialog gives this back.
    EXPECT_FALSE(Form1->topMost());
    EXPECT_FALSE(rec->topMost());
    EXPECT_FALSE(rec->Timer1->isActive());

    // "X" applies nothing.
    Form4->playBox(3)->setChecked(false);
    UserInput::click(Form4->findChild<TPanel *>("Panel5"));
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_TRUE(Form1->topMost());
    EXPECT_EQ(Form1->strip(3).cha->Tag, 0);

    // "O.K." rebuilds both mixers and shows them.
    rec->chanelClick();
    // Box 3 is not cleared again: it kept its state from the dialog closed with "X", and "O.K."
    // now applies it, which turns the strip's Tag from 0 to 1.
    UserInput::click(Form4->SpeedButton1, QPoint(20, 10));
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_EQ(Form1->strip(3).cha->Tag, 1);
    // Four columns remain, and strip 4 is the last of them, at column 3 counted from 0: x is 223
    // and the window is 302 wide.
    EXPECT_EQ(Form1->strip(4).cha->x(), 3 * 71 + 10);
    EXPECT_EQ(Form1->width(), 4 * 71 + 18);
    EXPECT_TRUE(rec->isVisible());
    Form1->Timer2Timer();
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(pictures(), (std::vector<QString>{"recplayno", "soundyesno", "recino", "vui"}));
}

// Needs no running mixer, since keptOnScreen() is static and only works on rectangles. Expected
// positions are built from the real screen area, so they do not depend on one resolution.
TEST(Screens, AWindowRectangleIsKeptWholeOnAScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case
    {
        const char *what;
        QRect window;
        QPoint expected;
    };
    // Each axis is limited separately: the window from the missing monitor is pulled in sideways
    // but keeps its height on the screen. As right() is inclusive, an area ending at 799 puts a
    // 100 wide window at 700. Near the integer limits, adding a few hundred pixels would no longer
    // fit in 32 bits. A window wider than the screen lines up on the left and hangs over on the
    // right.
    const Case cases[] = {
        {"inside stays", QRect(area.topLeft() + QPoint(10, 20), QSize(100, 50)), area.topLeft() + QPoint(10, 20)},
        {"negative", QRect(-500, -700, 100, 50), area.topLeft()},
        {"past the right and bottom edges", QRect(area.right() - 20, area.bottom() - 10, 100, 50),
         QPoint(area.right() + 1 - 100, area.bottom() + 1 - 50)},
        {"a monitor that is gone", QRect(1 << 20, 300, 100, 50), QPoint(area.right() + 1 - 100, area.top() + 300)},
        {"at the integer limits", QRect(2147483647 - 200, -2147483647 + 5, 100, 50),
         QPoint(area.right() + 1 - 100, area.top())},
        {"larger than the screen", QRect(50, 50, area.width() + 300, 50), QPoint(area.left(), area.top() + 50)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TSkinWindow::keptOnScreen(c.window).topLeft(), c.expected);
        // The window may only be moved, never shrunk, even when it cannot fit.
        EXPECT_EQ(TSkinWindow::keptOnScreen(c.window).size(), c.window.size());
    }
}

} // namespace
