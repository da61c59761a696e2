// What a strip does with the mouse and the keyboard, checked on the card.

#include "helpers.h"
#include "mixer/audiomixer.h"
#include "strips/volumescale.h"
#include "ui/form1.h"
#include "ui/form4.h"
#include "ui/rec.h"
#include "ui/widgets.h"

#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Playback: master and eleven stereo sources with volume and mute, source 1
// with an on/off switch; recording: a selector over three sources.
std::string stripsCard(const std::string &selector = "mux")
{
    // Strip 1 of a window shows the destination and strip k shows source k - 2, so source 1 with
    // the Boost switch is strip 3 and source 10, named "Twelve chars", is strip 12. The tests
    // below count on this offset and on the raw start values: changing them changes most of the
    // numbers expected.
    std::string sources;
    for (int i = 0; i < 11; ++i) {
        sources += std::string(i ? "," : "") + R"({"name":")" + (i == 10 ? "Twelve chars" : "Src " + std::to_string(i))
            + R"(","controls":[{"type":"volume","name":"v","values":[30000,30000]},
                 {"type":"mute","name":"m","uniform":true,"values":0})";
        if (i == 1)
            sources += R"(,{"type":"onoff","name":"Boost","uniform":true,"values":0})";
        sources += "]}";
    }
    // Destination 0 is playback and destination 1 recording, the numbers that volume() and
    // findControl() take. The selector holds one value per recording source, so [1,0,0] starts
    // with the first source, Mic, selected.
    return R"({"name":"Strips","destinations":[
      {"name":"Speakers","type":"speakers","controls":[{"type":"volume","name":"v","values":[65535,65535]},
         {"type":"mute","name":"m","uniform":true,"values":0}],"sources":[)" + sources + R"(]},
      {"name":"Recording","type":"wavein","controls":[
         {"type":")" + selector + R"(","name":"Select","uniform":true,"items":3,"values":[1,0,0]},
         {"type":"volume","name":"Rec","values":[40000,40000]}],
       "sources":[{"name":"Mic","channels":1,"controls":[{"type":"volume","name":"v","values":[20000]}]},
                  {"name":"Line","controls":[{"type":"volume","name":"v","values":[20000,20000]}]},
                  {"name":"Mix","controls":[{"type":"volume","name":"v","values":[20000,20000]}]}]}]})";
}

class Strips : public WindowsTest
{
protected:
    void startShown(const std::string &card = stripsCard())
    {
        start({card});
        showMixers();
    }
    // Lets the card's notices and the refreshes they cause run out.
    static void settle()
    {
        // One pass is not enough, because a handler run in one pass can post work that only a
        // later pass delivers.
        for (int i = 0; i < 10; ++i)
            processEvents();
    }
    // Gives the values held by the driver, by reference, so an assertion sees what reached the
    // card and not what the strip shows. Copy the result to compare before with after. The line
    // must have a volume, since the control found is used without a check.
    std::vector<int32_t> &volume(int dest, int source)
    {
        return driver->findControl(0, dest, source, MIXERCONTROL_CONTROLTYPE_VOLUME)->values;
    }
    // Playback only: the destination is fixed at 0. The argument is the source's index, so the
    // mute of strip 5 is mute(3).
    std::vector<int32_t> &mute(int source)
    {
        return driver->findControl(0, 0, source, MIXERCONTROL_CONTROLTYPE_MUTE)->values;
    }
    static void typeInto(TMaskEdit *edit, const char *text) { UserInput::typeInto(edit, QString::fromLatin1(text)); }
    static void press(QWidget *w) { UserInput::press(w, QPoint(3, 3)); }
    static void release(QWidget *w) { UserInput::release(w, QPoint(3, 3)); }
    static void click(QWidget *w) { UserInput::click(w, QPoint(3, 3)); }
    // Asks how the button looks, not what the card holds; the tests check the card separately
    // through mute(). In the recording window the same look marks a selected source, so there a
    // true result means "selected".
    static bool muted(const Strip &s) { return s.mute->Color() == clRed && s.mute->BevelInner() == TBevel::bvLowered; }
};

TEST(VolumeScale, WorkedValues)
{
    using namespace VolumeScale;
    struct Row
    {
        int32_t raw;
        const char *text;
        int position;
    };
    // The rows sit on both sides of each change. Text follows raw / 655 cut off at 99, so 1309
    // gives 1 and 1310 gives 2. Position follows 50 - raw / 1310, so 65499 still gives 1 and 65500
    // gives 0. The divisors differ, which is why 64845 already reads "99" while its cursor is one
    // step below the top.
    const Row rows[] = {{-1, "0", 50},    {0, "0", 50},     {654, "0", 50},     {655, "1", 50},
                        {1309, "1", 50},  {1310, "2", 49},  {32767, "50", 25},  {63535, "97", 2},
                        {64190, "98", 1}, {64845, "99", 1}, {65499, "99", 1},   {65500, "99", 0},
                        {65535, "99", 0}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.raw);
        EXPECT_EQ(rawToText(r.raw), r.text);
        EXPECT_EQ(rawToPosition(r.raw), r.position);
    }
    // A position covers two numbers, and going back gives the odd one: 2 * (50 - position) - 1, so
    // 1 gives 97 and 49 gives 1. The bottom is held at 0 and does not become -1.
    EXPECT_EQ(positionToText(0), "99");
    EXPECT_EQ(positionToText(1), "97");
    EXPECT_EQ(positionToText(49), "1");
    EXPECT_EQ(positionToText(50), "0");
    // A 99 the user sets means full scale, 65535, while a carried 99 stays at the plain product 99
    // * 655 = 64845. Below that an edited number is the plain product too: 45 * 655 = 29475.
    EXPECT_EQ(editedRaw(99), 65535);
    EXPECT_EQ(carriedRaw(99), 64845);
    EXPECT_EQ(editedRaw(45), 29475);
}

// Past full scale: a line that goes to 150 % where the user allows it, and
// the same levels where not (they stay at the top of the scale).
TEST(VolumeScale, PastFullScale)
{
    using namespace VolumeScale;
    // The top depends on both arguments: the line's maximum must go beyond 65535 and the user must
    // allow it. If either is missing, the scale ends at 99.
    EXPECT_EQ(topFor(98303, true), 150);
    EXPECT_EQ(topFor(98303, false), 99) << "not allowed";
    EXPECT_EQ(topFor(65535, true), 99) << "a line that stops at 100 %";
    struct Row
    {
        int32_t raw;
        int top;
        const char *text;
        int number;
        int position;
    };
    // With a top of 150 a position covers three numbers: 130 is 43 whole steps up from 50, so it
    // lands on 7. The number 99 stands for exactly 65535, one more raw unit already counts as 100,
    // and numbers past 99 show as "++". Levels outside the range stay at its ends, as -1 and
    // 131070 do.
    const Row rows[] = {
        {85196, 99, "99", 99, 0},    {98303, 99, "99", 99, 0},     {-1, 150, "0", 0, 50},
        {32767, 150, "50", 50, 34},  {65535, 150, "99", 99, 17},   {65536, 150, "++", 100, 17},
        {85196, 150, "++", 130, 7},  {98303, 150, "++", 150, 0},   {131070, 150, "++", 150, 0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.raw << " top " << r.top);
        EXPECT_EQ(rawToText(r.raw, r.top), r.text);
        EXPECT_EQ(rawToNumber(r.raw, r.top), r.number);
        EXPECT_EQ(rawToPosition(r.raw, r.top), r.position);
    }
    // Written as the percent of full scale.
    EXPECT_EQ(editedRaw(130), 85196);
    // Past full scale the raw value is the percentage of 65535 rounded to the nearest unit: 130
    // gives 85195.5, so 85196, and 150 gives 98302.5, so 98303.
    EXPECT_EQ(carriedRaw(150), 98303);
    EXPECT_EQ(positionToNumber(0, 150), 150);
    // Three numbers a position: (50 - 7) * 3 = 129. A level of 130 sits at this same position 7,
    // so going from number to position and back can lose a little.
    EXPECT_EQ(positionToNumber(7, 150), 129);
    EXPECT_EQ(positionToNumber(50, 150), 0);
    // Steps: 99 is 100 %, so 100 is passed over.
    const struct
    {
        int from, by, top, to;
    } steps[] = {{98, 1, 99, 99}, {99, 1, 99, 99},    {99, 1, 150, 101}, {101, -1, 150, 99},
                 {150, 1, 150, 150}, {145, 10, 150, 150}, {2, -5, 150, 0}};
    // Both directions pass over 100, so 99 goes up to 101 and 101 goes down to 99. A step that
    // would leave the range stops at its end: 145 by 10 gives 150 and 2 by -5 gives 0.
    for (const auto &c : steps)
        EXPECT_EQ(stepped(c.from, c.by, c.top), c.to) << c.from << " by " << c.by << " top " << c.top;
}

TEST_F(Strips, AReadShowsTheCardAndLeavesItAsItWas)
{
    startShown();
    Strip &s = Form1->strip(2);
    // 30000 / 655 is 45.8, shown as 45, and 30000 / 1310 is 22.9, which puts the cursor at 50 - 22
    // = 28. Writing the shown number back would turn 30000 into 29475, so the values are compared
    // exactly.
    EXPECT_EQ(s.mainEdit->text(), "45");
    EXPECT_EQ(s.leftCursor->y(), 28);
    EXPECT_EQ(s.leftGhost->y(), 28);
    EXPECT_EQ(volume(0, 0), (std::vector<int32_t>{30000, 30000})) << "not the shown 45 x 655";
    // Nor does a press that writes the strip move the volume it shows.
    click(s.mute);
    EXPECT_EQ(mute(0), std::vector<int32_t>{1});
    EXPECT_EQ(volume(0, 0), (std::vector<int32_t>{30000, 30000}));
    EXPECT_EQ(Form1->strip(1).mainEdit->text(), "99");
    EXPECT_EQ(Form1->strip(1).leftCursor->y(), 0);

    struct Case
    {
        std::vector<int32_t> card;
        const char *main, *right;
        int leftPos, rightPos;
    };
    // The first case reads "99" on both sides with the cursors at 1 and not 0, so a cursor set
    // from the text instead of the raw value would fail here. The last case has unequal channels,
    // which would reveal a mix-up of the two edits.
    const Case cases[] = {
        {{64845, 64845}, "99", "99", 1, 1},
        {{0, 0}, "0", "0", 50, 50},
        {{0, 65535}, "0", "99", 50, 0},
    };
    UserInput::click(Form1->strip(2).linked); // separate, so both channels show their own values
    busyState = 1;             // read by hand, without the refreshes the card's notices cause
    for (const Case &c : cases) {
        driver->changeValues(0, *driver->findControl(0, 0, 0, MIXERCONTROL_CONTROLTYPE_VOLUME), c.card);
        Form1->getc(2);
        EXPECT_EQ(s.mainEdit->text(), c.main);
        EXPECT_EQ(s.rightEdit->text(), c.right);
        EXPECT_EQ(s.leftCursor->y(), c.leftPos);
        EXPECT_EQ(s.rightCursor->y(), c.rightPos);
    }
    // The card still holds {0, 65535} from the last case. Only the mapping changes, so the two
    // edits must trade their values on the next read.
    session.reverseLR = true;
    Form1->getc(2);
    EXPECT_EQ(s.mainEdit->text(), "99") << "the first channel is the right one";
    EXPECT_EQ(s.rightEdit->text(), "0");
}

TEST_F(Strips, ALineWithoutVolumeShowsZeroAtTheBottom)
{
    startShown(R"({"name":"NoVol","destinations":[{"name":"Speakers","type":"speakers","controls":[
        {"type":"mute","name":"m","uniform":true,"values":1}]}]})");
    Strip &s = Form1->strip(1);
    // Having no volume must not leave old or empty text: the edit reads 0 and the cursor rests at
    // 50, the bottom, while the mute is still read from the card.
    EXPECT_EQ(s.mainEdit->text(), "0");
    EXPECT_EQ(s.leftCursor->y(), 50);
    EXPECT_TRUE(muted(s));
}

TEST_F(Strips, TypingWritesAtOnce)
{
    startShown();
    Strip &s = Form1->strip(2);
    typeInto(s.mainEdit, "5");
    // 5 * 655 = 3275 goes to both channels because the strip is linked, and 3275 / 1310 = 2.5 puts
    // both cursors at 48.
    EXPECT_EQ(volume(0, 0), (std::vector<int32_t>{3275, 3275}));
    EXPECT_EQ(s.leftCursor->y(), 48);
    EXPECT_EQ(s.rightCursor->y(), 48);

    UserInput::key(s.mainEdit, Qt::Key_A, Qt::ControlModifier);
    UserInput::key(s.mainEdit, Qt::Key_Backspace);
    EXPECT_EQ(s.mainEdit->text(), "0") << "a cleared edit becomes 0";
    EXPECT_EQ(volume(0, 0), (std::vector<int32_t>{0, 0}));

    // Separate: each edit drives its channel and carries the other.
    UserInput::click(Form1->strip(2).linked);
    typeInto(s.rightEdit, "7");
    EXPECT_EQ(volume(0, 0), (std::vector<int32_t>{0, 4585}));
    EXPECT_EQ(s.rightCursor->y(), 47);
    // With the right channel at 65535, typing 99 on the left must write the right one back as the
    // card has it. Rebuilding it from its shown 99 would give 64845 and lower a channel the user
    // did not touch.
    typeInto(s.rightEdit, "99");
    typeInto(s.mainEdit, "99");
    EXPECT_EQ(volume(0, 0), (std::vector<int32_t>{65535, 65535})) << "the carried channel keeps the card's value";

    // Swapped, the main edit drives the second channel and the right edit the first. Typing 11 and
    // then 10 makes the main edit the last to write, so the right edit's 20 has to survive as the
    // carried value, 20 * 655 = 13100, in the first channel.
    session.reverseLR = true;
    typeInto(s.mainEdit, "10");
    typeInto(s.rightEdit, "20");
    typeInto(s.mainEdit, "11");
    typeInto(s.mainEdit, "10");
    EXPECT_EQ(volume(0, 0), (std::vector<int32_t>{13100, 6550}));
}

TEST_F(Strips, DraggingACursorWritesLiveAndTheLinkedChannelFollows)
{
    startShown();
    Strip &s = Form1->strip(2);
    // Changed through the driver as another program would do it, so the strip learns of it by a
    // notice and needs settle() before its cursor can be relied on.
    driver->changeValues(0, *driver->findControl(0, 0, 0, MIXERCONTROL_CONTROLTYPE_VOLUME), {65535, 65535});
    settle();
    ASSERT_EQ(s.leftCursor->y(), 0);

    UserInput::press(s.leftCursor, QPoint(9, 5));
    // While busyState is not 0 the refreshes that notices ask for are held back. A drag sets it to
    // 2, a held step button to 1, and the release must bring it back to 0 or the strips would stop
    // following the card.
    EXPECT_EQ(busyState, 2);
    EXPECT_FALSE(s.leftCursor->isVisible());
    EXPECT_TRUE(s.leftGhost->isVisible());
    EXPECT_FALSE(s.leftTrack->isVisible());
    EXPECT_TRUE(s.leftTrackC->isVisible());
    // The origin is the cursor's position less the point where it was gripped, 0 - 5. Each later
    // move adds its own y to it, so the cursor does not jump to the pointer: a move to 25 gives
    // 20.
    EXPECT_EQ(session.dragOrigin, -5);

    UserInput::move(s.leftCursor, QPoint(9, 25));
    EXPECT_EQ(s.leftGhost->y(), 20);
    // Position 20 becomes 2 * 30 - 1 = 59, and 59 * 655 = 38645 is written.
    EXPECT_EQ(s.mainEdit->text(), "59");
    EXPECT_EQ(volume(0, 0), (std::vector<int32_t>{38645, 38645}));
    EXPECT_EQ(s.rightCursor->y(), 20) << "the linked right channel follows";
    EXPECT_EQ(s.rightGhost->y(), 20);

    // A change by another program during the drag does not move the cursor
    // while the button is down.
    driver->changeValues(0, *driver->findControl(0, 0, 0, MIXERCONTROL_CONTROLTYPE_VOLUME), {0, 0});
    settle();
    EXPECT_EQ(s.mainEdit->text(), "59");

    // Each move writes the volume once, both channels together: no
    // passing balance the user never chose, and the mute stays unsent.
    const uint32_t volumeId = driver->findControl(0, 0, 0, MIXERCONTROL_CONTROLTYPE_VOLUME)->info.dwControlID;
    // Clears the count so that the first write compared and the total of 1 cover only the moves
    // that follow.
    driver->resetCalls();
    UserInput::move(s.leftCursor, QPoint(9, -40));
    EXPECT_EQ(s.mainEdit->text(), "99") << "clamped at the top";
    EXPECT_EQ(driver->written, (std::vector<CountingDriver::Write>{{volumeId, {65535, 65535}}}));
    // Both -40 and -50 end at position 0 after clamping, so the second move changes nothing and
    // must not reach the card.
    UserInput::move(s.leftCursor, QPoint(9, -50));
    EXPECT_EQ(driver->calls.writes, 1) << "nothing moved, nothing written";
    UserInput::move(s.leftCursor, QPoint(9, 200));
    EXPECT_EQ(s.mainEdit->text(), "0") << "clamped at the bottom";
    // 7 - 5 gives position 2, which is 2 * 48 - 1 = 95 and is written as 62225. Reading that back
    // gives 62225 / 1310 = 47.5, so position 50 - 47 = 3, one below where the drag left the
    // cursor.
    UserInput::move(s.leftCursor, QPoint(9, 7));
    UserInput::release(s.leftCursor, QPoint(9, 7));
    EXPECT_EQ(busyState, 0);
    EXPECT_TRUE(s.leftCursor->isVisible());
    EXPECT_FALSE(s.leftGhost->isVisible());
    EXPECT_TRUE(s.leftTrack->isVisible());
    // The other program's change makes the strip read its line once the
    // button is up: it shows what the card holds, the drag's last write,
    // with the cursor where a read of 95 puts it (the drag left it at 2).
    settle();
    EXPECT_EQ(s.leftCursor->y(), 3);
    EXPECT_EQ(s.rightCursor->y(), 3);
    EXPECT_EQ(s.mainEdit->text(), "95");
    EXPECT_EQ(volume(0, 0), (std::vector<int32_t>{62225, 62225}));
}

// Another program's change while a press is held is shown once it ends:
// the notice waits for the gesture, it is not lost.  A notice naming any
// control reads every strip.
TEST_F(Strips, AChangeMadeElsewhereDuringAGestureShowsWhenItEnds)
{
    struct Gesture
    {
        const char *name;
        // A function and not a pointer to a widget, because the table is filled before
        // startShown() has run and so before there is a strip to take the widget from.
        QWidget *(*widget)(Strip &);
        QPoint at;
    };
    const Gesture gestures[] = {
        {"cursor drag", [](Strip &s) -> QWidget * { return s.leftCursor; }, QPoint(9, 5)},
        {"held step button", [](Strip &s) -> QWidget * { return s.minus; }, QPoint(3, 3)},
        {"held mute", [](Strip &s) -> QWidget * { return s.mute; }, QPoint(3, 3)},
    };
    startShown();
    Strip &held = Form1->strip(2);
    Strip &other = Form1->strip(3);
    VirtualControl &control = *driver->findControl(0, 0, 1, MIXERCONTROL_CONTROLTYPE_VOLUME);
    for (const Gesture &g : gestures)
        for (const bool anyControl : {false, true}) {
            SCOPED_TRACE(std::string(g.name) + (anyControl ? ", notice for any control" : ""));
            // Each round leaves the line at 19650, shown as 30, so it is put back to 45 first.
            // Otherwise the wait for "30" further down would succeed without any read.
            driver->changeValues(0, control, {30000, 30000});
            settle();
            ASSERT_EQ(other.mainEdit->text(), "45");

            QWidget *w = g.widget(held);
            UserInput::press(w, g.at);
            ASSERT_NE(busyState, 0);
            if (w == held.leftCursor)
                UserInput::move(w, g.at + QPoint(0, 10));
            if (anyControl) {
                // The value is set directly, with no notice of its own, so the one for any control
                // is the only news the program gets. The other branch sends a notice that names
                // the control.
                control.values = {19650, 19650};
                driver->noticeAnyControl(0);
            } else {
                driver->changeValues(0, control, {19650, 19650});
            }
            settle();
            EXPECT_EQ(other.mainEdit->text(), "45") << "nothing is read under the gesture";

            UserInput::release(w, g.at + QPoint(0, w == held.leftCursor ? 10 : 0));
            // Waits for the text, up to 5 seconds, instead of counting event passes, since the
            // postponed read need not have run when the release returns.
            EXPECT_TRUE(QTest::qWaitFor([&] { return other.mainEdit->text() == "30"; }, 5000))
                << "still shows " << other.mainEdit->text().toStdString();
            EXPECT_EQ(other.leftCursor->y(), 35);
            EXPECT_EQ(volume(0, 1), (std::vector<int32_t>{19650, 19650})) << "what was read is not written back";
            EXPECT_EQ(busyState, 0);
        }

    // The gesture's own writes are no news: the card says nothing of them,
    // so its end reads nothing.
    for (const Gesture &g : gestures) {
        SCOPED_TRACE(std::string(g.name) + ", alone");
        driver->changeValues(0, *driver->findControl(0, 0, 0, MIXERCONTROL_CONTROLTYPE_VOLUME), {30000, 30000});
        settle();
        // A copy is needed here: volume() returns the driver's own values, and a reference would
        // change along with them and make the comparison below meaningless.
        const std::vector<int32_t> before = volume(0, 0);
        QWidget *w = g.widget(held);
        UserInput::press(w, g.at);
        const QPoint to = g.at + QPoint(0, w == held.leftCursor ? 10 : 0);
        UserInput::move(w, to);
        settle();
        // Reset after the press and the move have settled, so any read counted from here on was
        // caused by the release.
        driver->resetCalls();
        UserInput::release(w, to);
        settle();
        EXPECT_EQ(driver->calls.reads, 0);
        // The held mute is exempt because it writes the mute control and leaves the volume as it
        // was.
        EXPECT_TRUE(w == held.mute || volume(0, 0) != before) << "the gesture wrote";
    }
}

// The devices changing under a held press are set up again at its release,
// not on a timer that retries meanwhile.
TEST_F(Strips, ADeviceChangeDuringAGestureIsTakenUpWhenItEnds)
{
    startShown();
    Strip &s = Form1->strip(2);
    UserInput::press(s.mute);
    driver->resetCalls();
    MixerDeviceEvents::announceDevices();
    settle();
    // Opening a mixer and asking for its lines are what a set-up does on the driver, so the sum of
    // the two calls shows whether one has run.
    EXPECT_EQ(driver->calls.open + driver->calls.lineInfo, 0) << "no strip is rebuilt under the press";
    UserInput::release(s.mute);
    settle();
    EXPECT_GT(driver->calls.open + driver->calls.lineInfo, 0) << "the set-up runs once the button is up";
    EXPECT_EQ(busyState, 0);
}

TEST_F(Strips, DraggingTheRightCursorLeavesTheLeftAlone)
{
    startShown();
    Strip &s = rec->strip(3); // a stereo recording line starts separate
    ASSERT_TRUE(s.rightCursor->isVisible());
    const int leftBefore = s.leftCursor->y();
    UserInput::press(s.rightCursor, QPoint(9, 0));
    UserInput::move(s.rightCursor, QPoint(9, -100));
    UserInput::release(s.rightCursor, QPoint(9, -100));
    EXPECT_EQ(s.rightEdit->text(), "99");
    // The left channel shows 20000 / 655 = 30, and a write made from that number would leave
    // 19650. The exact 20000 proves that the card's value was carried.
    EXPECT_EQ(volume(1, 1), (std::vector<int32_t>{20000, 65535})) << "the left channel keeps its exact value";
    EXPECT_EQ(s.leftCursor->y(), leftBefore);
}

TEST_F(Strips, StepButtonsStepOnceAClickAndRepeatWhileHeld)
{
    startShown();
    Strip &s = Form1->strip(2);
    typeInto(s.mainEdit, "98");
    click(s.plus);
    EXPECT_EQ(s.mainEdit->text(), "99");
    // Stepping up to 99 counts as an edit and so reaches full scale, 65535, not 99 * 655 = 64845.
    EXPECT_EQ(volume(0, 0), (std::vector<int32_t>{65535, 65535}));
    click(s.plus);
    EXPECT_EQ(s.mainEdit->text(), "99");

    typeInto(s.mainEdit, "4");
    press(s.minus);
    EXPECT_EQ(s.mainEdit->text(), "3") << "the press steps once";
    EXPECT_EQ(session.repeatCode, 212);
    EXPECT_EQ(busyState, 1);
    EXPECT_TRUE(Form1->Timer4->isActive());
    // The delay comes from the widget style and differs between platforms, so it is asked for here
    // and not written as a number.
    const int delay = Form1->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold);
    EXPECT_EQ(Form1->Timer4->interval(), delay) << "and repeats only once held that long";
    EXPECT_GT(delay, 90);
    // The timer routine is called directly, each call standing for one tick, so the test does not
    // depend on real time. The press gave 3, this tick gives 2, and the five below pass through 1
    // and 0 and then stay at 0.
    Form1->Timer4Timer();
    EXPECT_EQ(Form1->Timer4->interval(), 75) << "then every 75 ms";
    for (int tick = 0; tick < 5; ++tick)
        Form1->Timer4Timer();
    EXPECT_EQ(s.mainEdit->text(), "0") << "one step a tick, then it stays";
    // The button must still get a release that happens outside it. If it did not, the timer would
    // go on stepping and busyState would keep refreshes away.
    UserInput::release(s.minus, QPoint(50, 50)); // released off the button
    EXPECT_EQ(session.repeatCode, 0);
    EXPECT_EQ(busyState, 0);
    EXPECT_FALSE(Form1->Timer4->isActive());
    EXPECT_EQ(volume(0, 0), (std::vector<int32_t>{0, 0}));

    // The recording window repeats every 100 ms, with the same codes.
    Strip &r = rec->strip(3);
    press(r.rightPlus);
    EXPECT_EQ(session.repeatCode, 321);
    rec->Timer4Timer();
    EXPECT_EQ(rec->Timer4->interval(), 100);
    release(r.rightPlus);
    // 20000 reads as 30; the press makes it 31 and the single tick 32.
    EXPECT_EQ(r.rightEdit->text(), "32") << "the press and one tick; the release adds none";
}

TEST_F(Strips, TheWheelStepsTheChannelUnderIt)
{
    startShown();
    Strip &s = Form1->strip(4);
    // 240 is two wheel notches of 120, so the strip goes from 45 to 47 and writes 47 * 655 =
    // 30785. The next turn, over the cursor area, is one notch down.
    UserInput::wheel(s.leftPanel, QPoint(5, 5), 240);
    EXPECT_EQ(s.mainEdit->text(), "47");
    EXPECT_EQ(volume(0, 2), (std::vector<int32_t>{30785, 30785}));
    UserInput::wheel(s.cursorArea, QPoint(2, 5), -120);
    EXPECT_EQ(s.mainEdit->text(), "46");
    EXPECT_EQ(busyState, 0);
}

TEST_F(Strips, SoloRemembersEachStripsOwnMute)
{
    startShown();
    press(Form1->strip(5).mute);
    release(Form1->strip(5).mute);
    // Tag holds the mute the user chose for this strip, apart from what solo puts on the card. It
    // is what the strip returns to when solo ends.
    EXPECT_EQ(Form1->strip(5).mute->Tag, 1);
    EXPECT_EQ(mute(3), std::vector<int32_t>{1});

    press(Form1->strip(3).solo);
    EXPECT_EQ(Form1->strip(3).solo->Color(), clLime);
    for (int k = 2; k <= 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(muted(Form1->strip(k)), k != 3);
        EXPECT_EQ(mute(k - 2), std::vector<int32_t>{k != 3 ? 1 : 0});
    }
    EXPECT_FALSE(muted(Form1->strip(1))) << "the master is never touched";

    // Solo moves to another strip in one press.
    press(Form1->strip(6).solo);
    EXPECT_TRUE(muted(Form1->strip(3)));
    EXPECT_FALSE(muted(Form1->strip(6)));
    EXPECT_EQ(Form1->strip(3).solo->Color(), clSilver);

    // Pressing the active solo again ends it. Strip 5 alone stays muted, because its remembered
    // mute was set before the first solo; strip 3, muted by the second solo, is released.
    press(Form1->strip(6).solo);
    for (int k = 2; k <= 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(muted(Form1->strip(k)), k == 5);
        EXPECT_EQ(mute(k - 2), std::vector<int32_t>{k == 5 ? 1 : 0});
    }
    settle();
    EXPECT_EQ(Form1->strip(5).mute->Tag, 1) << "reads do not touch the remembered mute";
}

TEST_F(Strips, SoloLeavesHiddenStripsAlone)
{
    startShown();
    Form4->playBox(9)->setChecked(false);
    busyState = 1;
    Form1->Button1Click();
    Form1->Button5Click();
    UserInput::click(Form1->strip(4).solo);
    // Index 7 is strip 9's source. Strip 10, checked below, shows that the solo did mute a strip
    // that is in view, so the 0 here is not just a solo that did nothing.
    EXPECT_EQ(mute(7), std::vector<int32_t>{0}) << "strip 9's line is not muted";
    EXPECT_FALSE(muted(Form1->strip(9)));
    EXPECT_TRUE(muted(Form1->strip(10)));
}

TEST_F(Strips, LinkingASeparateStripWritesTheMainValueToBoth)
{
    startShown();
    Strip &s = Form1->strip(2);
    press(s.linked);
    EXPECT_EQ(s.linked->Caption(), "L|R");
    EXPECT_EQ(s.linked->BevelInner(), TBevel::bvLowered);
    EXPECT_EQ(s.linked->x(), 24);
    EXPECT_TRUE(s.rightEdit->isVisible());
    EXPECT_EQ(s.mainEdit->x(), 5);
    EXPECT_EQ(s.leftPanel->x(), 0);
    typeInto(s.mainEdit, "30");
    typeInto(s.rightEdit, "70");
    // Separate edits write one channel each: 30 * 655 = 19650 and 70 * 655 = 45850. The values
    // differ so that linking has something to overwrite, and the main one must win.
    EXPECT_EQ(volume(0, 0), (std::vector<int32_t>{19650, 45850}));

    press(s.linked);
    EXPECT_EQ(s.linked->Caption(), "L+R");
    EXPECT_EQ(volume(0, 0), (std::vector<int32_t>{19650, 19650}));
    EXPECT_FALSE(s.rightEdit->isVisible());
    EXPECT_EQ(s.mainEdit->x(), 23);
    EXPECT_EQ(busyState, 0);

    press(s.linked);
    EXPECT_EQ(volume(0, 0), (std::vector<int32_t>{19650, 19650})) << "separating writes nothing";
    EXPECT_EQ(s.rightEdit->text(), "30");
}

TEST_F(Strips, ExtraSwitchesAreWrittenWithEveryMainWrite)
{
    startShown();
    Strip &s = Form1->strip(3);
    VirtualControl *boost = driver->findControl(0, 0, 1, MIXERCONTROL_CONTROLTYPE_ONOFF);
    ASSERT_TRUE(s.extra1->isVisible());
    press(s.extra1);
    release(s.extra1);
    EXPECT_EQ(s.extra1->Color(), clLime);
    EXPECT_EQ(boost->values, std::vector<int32_t>{1});
    EXPECT_EQ(busyState, 0);

    // The busy state makes the strip miss the notice, so it goes on showing the switch as on while
    // the card has it off. The next volume write then sends the shown state and turns the switch
    // on again.
    busyState = 2; // another program switches it off, unseen
    driver->changeValues(0, *boost, {0});
    settle();
    busyState = 0;
    typeInto(s.mainEdit, "12");
    EXPECT_EQ(boost->values, std::vector<int32_t>{1}) << "the shown state goes with the volume";

    press(s.extra1);
    release(s.extra1);
    EXPECT_EQ(boost->values, std::vector<int32_t>{0});
}

TEST_F(Strips, StartingShowsEverySwitchFromTheCardAndLeavesItAsItWas)
{
    std::string card = stripsCard();
    const std::string off = R"("name":"Boost","uniform":true,"values":0)";
    // The searched text must match what stripsCard() builds, character for character. If it is not
    // found, replace() throws and the test ends before the window starts.
    card.replace(card.find(off), off.size(), R"("name":"Boost","uniform":true,"values":1)");
    startShown(card);
    Strip &s = Form1->strip(3);
    VirtualControl *boost = driver->findControl(0, 0, 1, MIXERCONTROL_CONTROLTYPE_ONOFF);
    EXPECT_EQ(s.extra1->Color(), clLime);
    EXPECT_EQ(s.extra1->BevelInner(), TBevel::bvLowered);
    EXPECT_EQ(boost->values, std::vector<int32_t>{1}) << "starting left the switch on";

    // Switched off by another program: the next refresh shows it off.
    driver->changeValues(0, *boost, {0});
    settle();
    EXPECT_EQ(s.extra1->Color(), clSilver);
    EXPECT_EQ(s.extra1->BevelInner(), TBevel::bvRaised);
    EXPECT_EQ(boost->values, std::vector<int32_t>{0});
}

TEST_F(Strips, ChannelSwapExchangesWhatTheEditsWrite)
{
    startShown();
    press(Form1->lrrl);
    EXPECT_TRUE(session.reverseLR);
    EXPECT_EQ(Form1->lrrl->Caption(), "<R L>");
    Strip &s = Form1->strip(2);
    UserInput::click(Form1->strip(2).linked);
    typeInto(s.rightEdit, "20");
    click(s.plus);
    // The right edit's 20 goes to the first channel as 13100. The plus button steps the main edit
    // from 45 to 46, and 46 * 655 = 30130 goes to the second.
    EXPECT_EQ(volume(0, 0), (std::vector<int32_t>{13100, 30130}));
    press(Form1->lrrl);
    EXPECT_FALSE(session.reverseLR);
    EXPECT_EQ(Form1->lrrl->BevelInner(), TBevel::bvRaised);
}

TEST_F(Strips, RecordingSelectThroughAMux)
{
    startShown();
    // A source index of -1 asks for a control of the destination itself. Its values follow the
    // order of the sources, so strip 4 is entry 2.
    VirtualControl *mux = driver->findControl(0, 1, -1, MIXERCONTROL_CONTROLTYPE_MUX);
    EXPECT_TRUE(muted(rec->strip(2))) << "the card selects the first source";
    EXPECT_EQ(rec->strip(2).nameImage->Picture(), "redd");
    press(rec->strip(4).mute);
    // Checked before the release, since the selection must show as soon as the button goes down.
    // After settle() the same strips are checked again, now as read back from the card.
    EXPECT_TRUE(muted(rec->strip(4)));
    EXPECT_FALSE(muted(rec->strip(2)));
    release(rec->strip(4).mute);
    EXPECT_EQ(mux->values, (std::vector<int32_t>{0, 0, 1}));
    settle();
    EXPECT_TRUE(muted(rec->strip(4)));
    EXPECT_EQ(rec->strip(4).nameImage->Picture(), "redd");
    EXPECT_EQ(rec->strip(4).nameLabel->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(rec->strip(2).nameImage->Picture(), "fondgris");
    EXPECT_EQ(rec->strip(2).nameLabel->palette().color(QPalette::WindowText), QColor(Qt::black));

    // The only selected one: the card keeps it and sends no notice, and the
    // strips show the card's state at once.
    click(rec->strip(4).mute);
    EXPECT_EQ(mux->values, (std::vector<int32_t>{0, 0, 1})) << "a single-select keeps one source";
    EXPECT_TRUE(muted(rec->strip(4)));
    EXPECT_EQ(rec->strip(4).nameImage->Picture(), "redd");
    EXPECT_FALSE(muted(rec->strip(2)));
}

TEST_F(Strips, RecordingSelectThroughAMixerKeepsTheOthers)
{
    startShown(stripsCard("mixer"));
    // Without a MUX there are no select buttons; the card's MIXER is still
    // what a select writes through.
    // No button shows for it, so no input reaches the routine: it runs by name.
    VirtualControl *mixer = driver->findControl(0, 1, -1, MIXERCONTROL_CONTROLTYPE_MIXER);
    rec->muteMouseDown(4);
    // Unlike the MUX, this control accepts several sources at once, so entry 2 is added and entry
    // 0 stays as it was.
    EXPECT_EQ(mixer->values, (std::vector<int32_t>{1, 0, 1}));
    EXPECT_TRUE(muted(rec->strip(2))) << "the card kept it selected, and it shows so at once";
    EXPECT_TRUE(muted(rec->strip(4)));
}

TEST_F(Strips, PressingANameShowsItWhole)
{
    startShown();
    Strip &s = Form1->strip(12);
    const int home = s.namePanel->Tag;
    ASSERT_EQ(home, 12 * 71 + 11);
    press(s.nameLabel);
    EXPECT_EQ(s.namePanel->width(), 99);
    EXPECT_EQ(s.namePanel->height(), 32);
    // The panel grows from 68 to 99, and moving it left by the difference of 31 keeps its right
    // edge where it was. The label moves to 8 to sit in the middle of the 32 high panel.
    EXPECT_EQ(s.namePanel->x(), home - 31);
    EXPECT_EQ(s.nameLabel->y(), 8);
    EXPECT_EQ(s.nameLabel->width(), 99);
    release(s.nameLabel);
    EXPECT_EQ(s.namePanel->geometry(), QRect(home, 16, 68, 16));
    EXPECT_EQ(s.nameLabel->geometry(), QRect(0, 0, 68, 16));

    press(Form1->strip(2).nameLabel); // "Src 0": short names keep 68
    EXPECT_EQ(Form1->strip(2).namePanel->width(), 68);
    release(Form1->strip(2).nameLabel);

    press(Form1->Label6); // "All tune"
    // This panel starts wider than the strips' own: the press leaves it 71 wide and changes the
    // height, and the release sets the common size of 68 by 16.
    EXPECT_EQ(Form1->toneName->size(), QSize(71, 32));
    release(Form1->Label6);
    EXPECT_EQ(Form1->toneName->size(), QSize(68, 16)) << "68 wide after the first release";
}

TEST_F(Strips, PressingTheLeftFrameHidesIt)
{
    startShown();
    ASSERT_TRUE(Form1->frameLeft->isVisible());
    EXPECT_EQ(Form1->frameLeft->objectName(), "Image2");
    // The click goes to frameRight and frameLeft is what disappears. The check before it makes
    // sure that frameLeft was visible to begin with.
    click(Form1->frameRight);
    EXPECT_FALSE(Form1->frameLeft->isVisible());
}

} // namespace
