// The mixers from the keyboard, with keys and clicks sent through the
// window system; the effects are checked on the card.

#include "helpers.h"
#include "mixer/audiomixer.h"
#include "strips/volumescale.h"
#include "ui/form1.h"
#include "ui/rec.h"
#include "ui/trayicon.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

class Keyboard : public WindowsTest
{
protected:
    void SetUp() override
    {
        start({layoutCard({})});
        Form1->Timer1Timer(); // the start-up is over
        Form1->Timer2->stop();
        rec->hide();
        Form1->move(0, 0);
        Form1->show();
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 10; ++i)
            processEvents();
    }
    // Clicks a widget of the playback window where it shows.
    static void clickOn(QWidget *w)
    {
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, w->mapTo(Form1, QPoint(5, 5)));
        settle();
    }
    static void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Form1->windowHandle(), Qt::Key(k), modifiers);
        settle();
    }
    std::vector<int32_t> &volume(int source)
    {
        return driver->findControl(0, 0, source, MIXERCONTROL_CONTROLTYPE_VOLUME)->values;
    }
};

TEST_F(Keyboard, KeysInAValueEditStepThroughTheWritePath)
{
    Strip &s = Form1->strip(2); // source 0 at 30000: "45"
    clickOn(s.mainEdit);
    ASSERT_EQ(Form1->focusWidget(), s.mainEdit);
    struct Row
    {
        const char *from;
        int key;
        const char *to;
    };
    const Row rows[] = {
        {"45", Qt::Key_Up, "46"},       {"46", Qt::Key_Down, "45"},   {"45", Qt::Key_PageUp, "55"},
        {"55", Qt::Key_PageDown, "45"}, {"45", Qt::Key_Home, "99"},   {"99", Qt::Key_Up, "99"},
        {"99", Qt::Key_End, "0"},       {"0", Qt::Key_Down, "0"},     {"0", Qt::Key_PageDown, "0"},
        {"0", Qt::Key_PageUp, "10"},    {"95", Qt::Key_PageUp, "99"}, {"5", Qt::Key_PageDown, "0"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.from) + " -> " + r.to);
        s.mainEdit->setText2(QString::fromLatin1(r.from));
        settle();
        key(r.key);
        EXPECT_EQ(s.mainEdit->text(), r.to);
        const int32_t raw = VolumeScale::editedRaw(QString::fromLatin1(r.to).toInt());
        EXPECT_EQ(volume(0), (std::vector<int32_t>{raw, raw})) << "written to the card";
        EXPECT_EQ(s.leftCursor->y(), VolumeScale::rawToPosition(raw)) << "the cursor follows";
    }
    EXPECT_EQ(busyState, 0);

    // Typing still types.
    s.mainEdit->selectAll();
    QTest::keyClick(Form1->windowHandle(), Qt::Key_7);
    settle();
    EXPECT_EQ(s.mainEdit->text(), "7");
}

TEST_F(Keyboard, TabMovesBetweenTheEditsThatShow)
{
    Strip &two = Form1->strip(2), &three = Form1->strip(3);
    clickOn(two.mainEdit);
    ASSERT_EQ(Form1->focusWidget(), two.mainEdit);
    // Linked: the right edit is hidden, so Tab goes on to the next strip.
    key(Qt::Key_Tab);
    EXPECT_EQ(Form1->focusWidget(), three.mainEdit);
    key(Qt::Key_Up);
    EXPECT_EQ(volume(1), (std::vector<int32_t>{30130, 30130})) << "the key goes to the edit Tab reached";
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Form1->focusWidget(), two.mainEdit);

    // Separate: the right edit shows and takes its turn.
    Form1->linkedMouseDown(2);
    key(Qt::Key_Tab);
    EXPECT_EQ(Form1->focusWidget(), two.rightEdit);
    key(Qt::Key_Down);
    EXPECT_EQ(volume(0), (std::vector<int32_t>{30000, 28820})) << "the right channel steps alone";

    // From the last edit Tab comes round to the first.
    Form1->strip(1).mainEdit->setFocus();
    for (int i = 0; i < 40 && Form1->focusWidget() != Form1->strip(1).mainEdit; ++i)
        key(Qt::Key_Tab);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    auto *last = qobject_cast<TMaskEdit *>(Form1->focusWidget());
    ASSERT_NE(last, nullptr);
    key(Qt::Key_Tab);
    EXPECT_EQ(Form1->focusWidget(), Form1->strip(1).mainEdit);
}

TEST_F(Keyboard, EscapeHidesTheWindowAsItsCloseDoes)
{
    clickOn(Form1->strip(2).mainEdit);
    key(Qt::Key_Escape);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_EQ(Form1->TrayIconF1->Picture(), "soundyesi");
    EXPECT_EQ(Form1->TrayIconF2->Picture(), "recplay");
}

TEST_F(Keyboard, AFocusedToneKnobTurnsWithUpAndDown)
{
    VirtualControl *treble = driver->findControl(0, 0, -1, MIXERCONTROL_CONTROLTYPE_TREBLE);
    const int before = Form1->RotaryKnob1->Position();
    key(Qt::Key_Up);
    EXPECT_EQ(Form1->RotaryKnob1->Position(), before) << "an unfocused knob takes no keys";

    QTest::mousePress(Form1->windowHandle(), Qt::LeftButton, {}, Form1->RotaryKnob1->mapTo(Form1, QPoint(8, 8)));
    QTest::mouseRelease(Form1->windowHandle(), Qt::LeftButton, {}, Form1->RotaryKnob1->mapTo(Form1, QPoint(8, 8)));
    settle();
    ASSERT_EQ(Form1->focusWidget(), Form1->RotaryKnob1);
    const int start = Form1->RotaryKnob1->Position();
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(Form1->RotaryKnob1->Position(), start + 2 * 655);
    EXPECT_EQ(treble->values, (std::vector<int32_t>{start + 2 * 655})) << "written to the card";
    key(Qt::Key_Down);
    EXPECT_EQ(treble->values, (std::vector<int32_t>{start + 655}));
    EXPECT_EQ(Form1->MaskEdit3->text(), VolumeScale::rawToText(start + 655)) << "the edit follows the knob";
}

} // namespace
