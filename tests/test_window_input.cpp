// The mixers in a user's hands: every press, move and release goes through
// the window system, and every way a gesture can end leaves Sonvane ready
// for the next one.

#include "helpers.h"
#include "mixer/audiomixer.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/form4.h"
#include "ui/rec.h"
#include "ui/smoothshow.h"
#include "ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

class WindowInput : public WindowsTest
{
protected:
    void startShown(const std::string &card = layoutCard({}))
    {
        start({card});
        Form1->Timer1Timer(); // the start-up is over (no tray here: both mixers show)
        Form1->Timer2->stop();
        showMixers();
    }
    std::vector<int32_t> &volume(int dest, int source)
    {
        return driver->findControl(0, dest, source, MIXERCONTROL_CONTROLTYPE_VOLUME)->values;
    }
    // Whether the strip's left channel is at rest: cursor and track shown,
    // ghost hidden, nobody busy.
    static void expectAtRest(const Strip &s)
    {
        EXPECT_EQ(busyState, 0);
        EXPECT_TRUE(s.leftCursor->isVisibleTo(s.cha));
        EXPECT_TRUE(s.leftTrack->isVisibleTo(s.cha));
        EXPECT_FALSE(s.leftGhost->isVisibleTo(s.cha));
    }
};

TEST_F(WindowInput, ACursorDragEndsHoweverThePressEnds)
{
    struct Case
    {
        const char *name;
        std::function<void(Strip &)> end;
        int position; // where the cursor rests afterwards
    };
    const Case cases[] = {
        {"released outside the window",
         [](Strip &s) { UserInput::release(s.leftCursor, QPoint(9, 600)); }, 50},
        {"the window hides", [](Strip &) { Form1->hide(); }, 20},
        {"the release went elsewhere",
         [](Strip &s) {
             // A move with no button down: the release never reached Sonvane
             // (another program took the pointer before it).
             QTestPrivate::qtestMouseButtons = Qt::NoButton;
             const QPoint at = UserInput::inWindow(s.leftCursor, QPoint(9, 30));
             QWindowSystemInterface::handleMouseEvent(Form1->windowHandle(), QPointF(at),
                                                      Form1->windowHandle()->mapToGlobal(QPointF(at)),
                                                      Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
             QWindowSystemInterface::flushWindowSystemEvents();
         },
         20},
        {"the window loses activation",
         [](Strip &) {
             rec->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(rec));
         },
         20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startShown();
        Strip &s = Form1->strip(2);
        UserInput::press(s.leftCursor, QPoint(9, 5));
        ASSERT_EQ(busyState, 2);
        UserInput::move(s.leftCursor, QPoint(9, 5 + 20 - s.leftCursor->y()));
        EXPECT_EQ(s.leftGhost->y(), 20);
        c.end(s);
        expectAtRest(s);
        EXPECT_EQ(s.leftCursor->y(), c.position);

        // Notices refresh again, and the wheel steps again.
        driver->changeValues(0, *driver->findControl(0, 0, 0, MIXERCONTROL_CONTROLTYPE_VOLUME), {32750, 32750});
        processEvents();
        EXPECT_EQ(s.mainEdit->text(), "50");
        if (Form1->isVisible()) {
            UserInput::wheel(s.leftPanel, QPoint(5, 40), 120);
            EXPECT_EQ(s.mainEdit->text(), "51");
        }
        TearDown();
    }
}

TEST_F(WindowInput, BothChannelsOfBothWindowsDrag)
{
    startShown();
    for (TMixerWindow *window : std::initializer_list<TMixerWindow *>{Form1, rec}) {
        Strip &s = window->strip(3);
        if (s.linked->BevelInner() == TBevel::bvRaised)
            UserInput::click(s.linked); // separate
        ASSERT_TRUE(s.rightCursor->isVisible());
        const int dest = window == Form1 ? 0 : 1;
        for (const bool right : {false, true}) {
            SCOPED_TRACE(std::string(window->objectName().toStdString()) + (right ? " right" : " left"));
            TImage *cursor = right ? s.rightCursor : s.leftCursor;
            UserInput::press(cursor, QPoint(9, 6));
            UserInput::move(cursor, QPoint(9, 6 - cursor->y()));   // to the top
            UserInput::release(cursor, QPoint(9, 6 - cursor->y()));
            EXPECT_EQ(volume(dest, 1)[right ? 1 : 0], 65535);
            EXPECT_EQ(cursor->y(), 0);
            EXPECT_EQ(busyState, 0);
        }
    }
}

TEST_F(WindowInput, OnlyTheFreeSurfaceMovesAWindow)
{
    startShown();
    Strip &s = Form1->strip(2);
    struct Case
    {
        const char *name;
        QWidget *widget;
        QPoint at;
        bool moves;
    };
    const Case cases[] = {
        {"the top frame", Form1->frameTop, QPoint(200, 8), true},
        {"the right frame", Form1->frameRight, QPoint(3, 40), true},
        {"the title label", Form1->Label14, QPoint(100, 8), true},
        {"a strip panel", s.cha, QPoint(8, 70), false},
        {"a strip's side bar", s.gsl, QPoint(4, 100), false},
        {"a slider track below the cursor", s.leftPanel, QPoint(9, 55), false},
        {"a meter panel's edge", s.meterPanel, QPoint(1, 1), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Form1->move(100, 100);
        const QPoint global = c.widget->mapToGlobal(c.at);
        UserInput::press(c.widget, c.at);
        UserInput::move(c.widget, c.at + QPoint(30, 20));
        UserInput::release(Form1, Form1->mapFromGlobal(global + QPoint(30, 20)));
        EXPECT_EQ(Form1->pos(), c.moves ? QPoint(130, 120) : QPoint(100, 100));
    }
    EXPECT_TRUE(Form1->frameLeft->isVisible()) << "dragging by the right frame is no click on it";

    // A plain click moves nothing, and nothing follows the pointer after it.
    Form1->move(100, 100);
    UserInput::click(Form1->frameTop, QPoint(200, 8));
    UserInput::move(Form1->frameTop, QPoint(260, 10));
    EXPECT_EQ(Form1->pos(), QPoint(100, 100));
    UserInput::click(Form1->frameRight, QPoint(3, 40));
    processEvents();
    EXPECT_FALSE(Form1->frameLeft->isVisible()) << "a click on the right frame hides the left one";
}

TEST_F(WindowInput, DockingFollowsWhicheverMixerTheUserWentTo)
{
    startShown();
    ASSERT_TRUE(rec->magnet->isChecked());
    UserInput::click(Form1->Label14, QPoint(50, 8));
    ASSERT_TRUE(Form1->isActiveWindow());
    EXPECT_TRUE(rec->Timer1->isActive());
    // Going to the other mixer: whatever order the activation and the
    // deactivation arrive in, the magnet keeps working.
    UserInput::press(rec->Label14, QPoint(50, 8));
    EXPECT_TRUE(rec->isActiveWindow());
    EXPECT_TRUE(rec->Timer1->isActive());
    UserInput::move(rec->Label14, QPoint(90, 58));
    UserInput::release(rec, rec->mapFromGlobal(rec->Label14->mapToGlobal(QPoint(50, 8))));
    EXPECT_TRUE(QTest::qWaitFor([] { return Form1->y() + Form1->height() == rec->y(); }, 30000));
    EXPECT_EQ(Form1->x(), rec->x() - (Form1->width() - rec->width()) / 2);

    // The magnet taken off in the menu, which opens over the active mixer
    // without taking its activation: the mixers part at once.
    UserInput::click(rec->frameTop, QPoint(100, 4), Qt::RightButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return rec->PopupMenu->isVisible(); }, 30000));
    QTest::mouseClick(rec->PopupMenu->windowHandle(), Qt::LeftButton, {},
                      rec->PopupMenu->actionGeometry(rec->magnet).center());
    ASSERT_FALSE(rec->magnet->isChecked());
    EXPECT_FALSE(rec->Timer1->isActive());
    UserInput::press(rec->Label14, QPoint(50, 8));
    UserInput::move(rec->Label14, QPoint(120, 38));
    UserInput::release(rec, rec->mapFromGlobal(rec->Label14->mapToGlobal(QPoint(50, 8))));
    const QPoint parted = Form1->pos();
    QTest::qWait(400);
    EXPECT_EQ(Form1->pos(), parted);
    EXPECT_NE(Form1->y() + Form1->height(), rec->y()) << "the playback mixer stayed where it was";
    // And put back on: docking again while a mixer is active.
    UserInput::click(rec->frameTop, QPoint(100, 4), Qt::RightButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return rec->PopupMenu->isVisible(); }, 30000));
    QTest::mouseClick(rec->PopupMenu->windowHandle(), Qt::LeftButton, {},
                      rec->PopupMenu->actionGeometry(rec->magnet).center());
    ASSERT_TRUE(rec->magnet->isChecked());
    EXPECT_TRUE(QTest::qWaitFor([] { return Form1->y() + Form1->height() == rec->y(); }, 30000));

    // The over-peak window taking the activation stops it.
    Form2->show();
    Form2->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form2));
    EXPECT_FALSE(rec->Timer1->isActive());
}

TEST_F(WindowInput, TheRecordingMastersSwitchesShowOverItsPlate)
{
    // A recording destination with a mute and a switch but no volume.
    startShown(R"({"name":"Plate","destinations":[
      {"name":"Speakers","type":"speakers","controls":[{"type":"volume","name":"v","values":[30000,30000]}],
       "sources":[]},
      {"name":"Recording","type":"wavein","controls":[
         {"type":"mute","name":"Rec Mute","uniform":true,"values":0},
         {"type":"onoff","name":"Mic Boost","uniform":true,"values":0}],
       "sources":[]}]})");
    Strip &s = rec->strip(1);
    ASSERT_TRUE(s.poisson->isVisible());
    ASSERT_TRUE(s.extra1->isVisible());
    VirtualControl *boost = driver->findControl(0, 1, -1, MIXERCONTROL_CONTROLTYPE_ONOFF);
    UserInput::click(s.extra1, QPoint(6, 5));
    EXPECT_EQ(boost->values, std::vector<int32_t>{1});
    UserInput::click(s.mute, QPoint(6, 5));
    EXPECT_EQ(driver->findControl(0, 1, -1, MIXERCONTROL_CONTROLTYPE_MUTE)->values, std::vector<int32_t>{1});
}

TEST_F(WindowInput, NamesShowLiterally)
{
    CardLayout layout;
    layout.name = "R&D <b>Lab</b>";
    std::string card = layoutCard(layout);
    card.replace(card.find("Play 0"), 6, "R&B 0");
    startShown(card);
    // What Qt shows of a caption: "&x" marks a shortcut, "&&" is one "&".
    const auto shown = [](QString text) {
        return text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    };
    EXPECT_EQ(shown(rec->card[0]->text()), "R&D <b>Lab</b>");
    const QList<TCheckBox *> boxes = Form4->findChildren<TCheckBox *>();
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](TCheckBox *b) { return shown(b->text()) == "R&B 0"; }))
        << "the line's box in the visible-channels dialog";
    EXPECT_EQ(rec->Label14->text(), "Recording R&D <b>Lab</b>");
    EXPECT_EQ(rec->Label14->textFormat(), Qt::PlainText);
    EXPECT_EQ(Form4->Label14->textFormat(), Qt::PlainText);
    EXPECT_EQ(Form1->Label14->textFormat(), Qt::PlainText);
}

TEST_F(WindowInput, WithoutATrayTheMixersCarryTheMenuAndClosingTheLastQuits)
{
    startShown();
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    UserInput::click(Form1->frameTop, QPoint(200, 8), Qt::RightButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return rec->PopupMenu->isVisible(); }, 30000));
    rec->PopupMenu->hide();

    messages.answer = mrNo;
    UserInput::click(Form1->Panel108, QPoint(5, 5));
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(messages.texts.empty()) << "the recording mixer is still there";
    EXPECT_FALSE(terminateRequested());
    UserInput::click(rec->Panel107, QPoint(5, 5));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], "Do you want to save your configuration before exit?");
    EXPECT_TRUE(terminateRequested());

    // The other way round: the playback mixer closed last quits as well.
    resetTerminate();
    messages.texts.clear();
    showMixers();
    UserInput::click(rec->Panel107, QPoint(5, 5));
    EXPECT_TRUE(messages.texts.empty());
    UserInput::click(Form1->Panel108, QPoint(5, 5));
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_TRUE(terminateRequested());
}

TEST_F(WindowInput, TheFirstShowAnimationEndsWhereTheWindowAppears)
{
    start({layoutCard({})});
    session.startingUp = false; // the tray is on; the recording mixer was never shown
    ASSERT_TRUE(rec->centred) << "placed as it first shows";
    rec->TrayIconF1Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rec));
    ASSERT_TRUE(QTest::qWaitFor([] { return rec->SmoothShow1->step() == TSmoothShow::Steps; }, 30000));
    EXPECT_EQ(rec->SmoothShow1->geometry(), rec->frameGeometry());
}

// A start-up message held open past Timer1's three seconds: Timer1 still
// runs once, and the set-up after the message does not arm it again.
TEST_F(WindowInput, Timer1RunsOnceWhenAStartUpMessageOutlivesIt)
{
    int runs = 0;
    setMessageHook([&](const QString &, TMsgDlgType, TMsgDlgButtons) {
        Form1->Timer1->setInterval(1);
        QTest::qWait(30); // the user reads the message
        return int(mrOk);
    });
    start({}); // no mixer at all: "No mixer present in the system !"
    setMessageHook(nullptr);
    EXPECT_FALSE(session.startingUp) << "Timer1 ran while the message was open";
    const QMetaObject::Connection counter = QObject::connect(Form1->Timer1, &QTimer::timeout, [&] { ++runs; });
    QTest::qWait(50);
    QObject::disconnect(counter);
    EXPECT_FALSE(Form1->Timer1->isActive());
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(Form3->isVisible());
}

// With no sound device each mixer is an empty one to read: its whole
// title, a notice where the strips would be, its "X" panels in the
// corners, and its menu on a right click.
TEST_F(WindowInput, WithoutASoundDeviceEachMixerSaysSo)
{
    start({}); // no mixer at all
    Form1->Timer1Timer(); // the start-up is over (no tray here: both mixers show)
    Form1->Timer2Timer();
    for (TMixerWindow *w : std::initializer_list<TMixerWindow *>{Form1, rec}) {
        SCOPED_TRACE(w->objectName().toStdString());
        ASSERT_TRUE(w->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        const QString title = w->Label14->text();
        EXPECT_FALSE(title.trimmed().isEmpty());
        const int titleRight = w->Label14->x() + w->Label14->fontMetrics().horizontalAdvance(title);
        EXPECT_LE(titleRight, w->Panel108->x()) << "the title reads whole, left of the top X";
        EXPECT_EQ(w->Panel108->geometry().right(), w->width() - 1);
        EXPECT_EQ(w->Panel107->geometry().bottomRight(), w->rect().bottomRight());

        auto *notice = w->findChild<QLabel *>(QStringLiteral("noDevice"));
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->isVisibleTo(w));
        EXPECT_EQ(notice->text(), "No sound device");
        const QRect shown = QRect(notice->mapTo(w, QPoint(0, 0)), notice->size());
        EXPECT_TRUE(w->rect().contains(shown));
        EXPECT_GE(notice->width(), notice->fontMetrics().horizontalAdvance(notice->text()));
        for (const Strip &s : w->strips)
            EXPECT_FALSE(s.cha->isVisibleTo(w));
        EXPECT_FALSE(Form1->chatune->isVisibleTo(Form1)) << "no tone to set";

        UserInput::click(notice, notice->rect().center(), Qt::RightButton);
        EXPECT_TRUE(QTest::qWaitFor([] { return rec->PopupMenu->isVisible(); }, 30000));
        rec->PopupMenu->hide();
    }
}

} // namespace

namespace {

TEST_F(WindowInput, TheDialogsCheckBoxesSitOnTheirGroupsColour)
{
    start({layoutCard({})});
    for (TCheckBox *box : {Form4->tuch, Form4->box(12)}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const QImage image = box->grab().toImage();
        QWidget *group = box->parentWidget();
        while (!qobject_cast<TPanel *>(group))
            group = group->parentWidget();
        const QColor expected = toQColor(static_cast<TPanel *>(group)->Color());
        EXPECT_EQ(image.pixelColor(image.width() - 2, image.height() / 2), expected)
            << "behind the caption, where no text is";
    }
}

} // namespace

namespace {

// A step button held while its window hides, or whose release never comes,
// stops stepping: the volume does not run on to its end.
TEST_F(WindowInput, AHeldStepButtonStopsHoweverThePressEnds)
{
    struct Case
    {
        const char *name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"the window hides", [] { Form1->hide(); }},
        {"the release went elsewhere",
         [] {
             QTestPrivate::qtestMouseButtons = Qt::NoButton;
             QWindowSystemInterface::handleMouseEvent(rec->windowHandle(), QPointF(5, 5),
                                                      rec->windowHandle()->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                                                      Qt::LeftButton, QEvent::MouseButtonRelease);
             QWindowSystemInterface::flushWindowSystemEvents();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startShown();
        Strip &s = Form1->strip(2);
        UserInput::press(s.minus);
        ASSERT_TRUE(Form1->Timer4->isActive());
        c.end();
        QTest::qWait(3 * Form1->Timer4->interval());
        const int32_t stopped = volume(0, 0)[0];
        QTest::qWait(3 * Form1->Timer4->interval());
        EXPECT_EQ(volume(0, 0)[0], stopped);
        EXPECT_GT(stopped, 0);
        EXPECT_EQ(busyState, 0);
        EXPECT_EQ(session.repeatCode, 0);
        TearDown();
    }
}

} // namespace
