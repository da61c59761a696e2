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

// Drives the playback window alone, with the recording window hidden. Events go to the native
// window handle and not to a widget, so Qt's own focus and hit testing decide who receives them,
// as they would for a user.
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
        // Keys reach a focused widget only in an active window. A failure here is fatal, so the
        // test body does not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
        settle();
    }
    // Runs the event loop several times because handling one event can post others, which a single
    // pass may leave waiting.
    static void settle()
    {
        for (int i = 0; i < 10; ++i)
            processEvents();
    }
    // Clicks a widget of the playback window where it shows.
    static void clickOn(QWidget *w)
    {
        // The point lies 5 pixels inside the widget and is converted to window coordinates. A
        // widget that is hidden or covered there would not get the click.
        QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, w->mapTo(Form1, QPoint(5, 5)));
        settle();
    }
    static void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Form1->windowHandle(), Qt::Key(k), modifiers);
        settle();
    }
    // Returns the driver's own values by reference, so each call reads what the card holds now.
    // Source 0 is on strip 2. The source must have a volume control, as the result is dereferenced
    // unchecked.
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
    // Arrows step by 1 and the page keys by 10, while Home and End go to 99 and 0. Steps past
    // either end stop there: 95 + 10 gives 99 and 5 - 10 gives 0.
    const Row rows[] = {
        {"45", Qt::Key_Up, "46"},       {"46", Qt::Key_Down, "45"},   {"45", Qt::Key_PageUp, "55"},
        {"55", Qt::Key_PageDown, "45"}, {"45", Qt::Key_Home, "99"},   {"99", Qt::Key_Up, "99"},
        {"99", Qt::Key_End, "0"},       {"0", Qt::Key_Down, "0"},     {"0", Qt::Key_PageDown, "0"},
        {"0", Qt::Key_PageUp, "10"},    {"95", Qt::Key_PageUp, "99"}, {"5", Qt::Key_PageDown, "0"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.from) + " -> " + r.to);
        // Sets the starting text for each row, so that a row does not depend on the one before it.
        s.mainEdit->setText2(QString::fromLatin1(r.from));
        settle();
        key(r.key);
        EXPECT_EQ(s.mainEdit->text(), r.to);
        // The same scale that the edit writes through gives the expected raw value, for example 46
        // * 655 = 30130. The strip is linked, so both channels get it.
        const int32_t raw = VolumeScale::editedRaw(QString::fromLatin1(r.to).toInt());
        EXPECT_EQ(volume(0), (std::vector<int32_t>{raw, raw})) << "written to the card";
        EXPECT_EQ(s.leftCursor->y(), VolumeScale::rawToPosition(raw)) << "the cursor follows";
    }
    EXPECT_EQ(busyState, 0);

    // Typing still types.
    s.mainEdit->selectAll();
    // The text is selected, so the digit replaces it.
    QTest::keyClick(Form1->windowHandle(), Qt::Key_7);
    settle();
    EXPECT_EQ(s.mainEdit->text(), "7");
}

TEST_F(Keyboard, TabVisitsEveryControlThatShowsAndSpacePressesIt)
{
    // From the window's activation nothing has the focus: the first Tab
    // takes it in, and the controls come round in a ring.
    ASSERT_EQ(Form1->focusWidget(), nullptr);
    std::vector<QWidget *> ring;
    // Collects the widgets in Tab order until the first one comes round again. The limit of 200
    // ends the loop if the focus never returns to it.
    for (int i = 0; i < 200; ++i) {
        key(Qt::Key_Tab);
        if (!ring.empty() && Form1->focusWidget() == ring.front())
            break;
        ring.push_back(Form1->focusWidget());
    }
    const auto visits = [&](QWidget *w) { return std::find(ring.begin(), ring.end(), w) != ring.end(); };
    // A null entry means a Tab left nothing focused, and it fails here too.
    for (QWidget *w : ring)
        EXPECT_TRUE(w && w->isVisibleTo(Form1)) << "only what shows: " << (w ? qPrintable(w->objectName()) : "none");
    for (QWidget *w : std::initializer_list<QWidget *>{Form1->RotaryKnob1, Form1->RotaryKnob2, Form1->MaskEdit3,
                                                       Form1->MaskEdit4, Form1->lrrl})
        EXPECT_TRUE(visits(w)) << qPrintable(w->objectName());
    for (Strip &s : Form1->strips) {
        if (!s.inUse())
            continue;
        for (QWidget *w : {static_cast<QWidget *>(s.mainEdit), static_cast<QWidget *>(s.meterPanel),
                           static_cast<QWidget *>(s.mute), static_cast<QWidget *>(s.linked)})
            if (w->isVisibleTo(Form1))
                EXPECT_TRUE(visits(w)) << qPrintable(w->objectName());
        // A strip may have no solo panel, hence the null check.
        if (s.solo && s.solo->isVisibleTo(Form1))
            EXPECT_TRUE(visits(s.solo)) << qPrintable(s.solo->objectName());
    }
    // Shift+Tab goes the same ring backwards.
    for (std::size_t i = ring.size(); i-- > 0;) {
        key(Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(Form1->focusWidget(), ring[i]);
    }

    // Space and Enter press the focused panel; the keys go to what Tab
    // reached.
    Strip &two = Form1->strip(2);
    VirtualControl *mute = driver->findControl(0, 0, 0, MIXERCONTROL_CONTROLTYPE_MUTE);
    // Relies on the ring found above containing the mute panel, as the loop has no other end.
    while (Form1->focusWidget() != two.mute)
        key(Qt::Key_Tab);
    // The panel is drawn with and without the focus and nothing else changes in between, so a
    // difference between the images is the focus mark.
    const QImage focused = two.mute->grab().toImage();
    key(Qt::Key_Tab);
    EXPECT_NE(two.mute->grab().toImage(), focused) << "the focus shows on the panel";
    key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(Form1->focusWidget(), two.mute);
    // Each press toggles: Space mutes the line and Enter plays it again.
    key(Qt::Key_Space);
    EXPECT_EQ(mute->values, std::vector<int32_t>{1});
    key(Qt::Key_Return);
    EXPECT_EQ(mute->values, std::vector<int32_t>{0});
    EXPECT_EQ(busyState, 0);
    EXPECT_EQ(two.mute->accessibleName(), two.nameLabel->text().trimmed() + " mute");
    EXPECT_EQ(two.mainEdit->accessibleName(), two.nameLabel->text().trimmed() + " volume");

    while (Form1->focusWidget() != two.mainEdit)
        key(Qt::Key_Tab);
    key(Qt::Key_Up);
    // The step counts from the shown 45, not from the raw 30000: 46 * 655 = 30130.
    EXPECT_EQ(volume(0), (std::vector<int32_t>{30130, 30130})) << "the key goes to the edit Tab reached";

    // The Menu key and Shift+F10 open the menu at the focused control.
    for (const auto &[k, modifiers] : {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
        key(k, modifiers);
        ASSERT_TRUE(QTest::qWaitFor([] { return rec->PopupMenu->isVisible(); }, 30000));
        const QPoint at = two.mainEdit->mapToGlobal(two.mainEdit->rect().center());
        // The distance adds both axes, which leaves room for a pixel of rounding on each.
        EXPECT_LE((rec->PopupMenu->pos() - at).manhattanLength(), 2) << "at the focused control";
        // The menu must be closed before the next round, or its visibility check would pass on the
        // old menu.
        rec->PopupMenu->hide();
        settle();
    }
}

// Escape hides the window, and both tray icons must then show the pictures that go with it.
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
    // Nothing has the focus right after activation, so this key must not turn the knob.
    key(Qt::Key_Up);
    EXPECT_EQ(Form1->RotaryKnob1->Position(), before) << "an unfocused knob takes no keys";

    QTest::mousePress(Form1->windowHandle(), Qt::LeftButton, {}, Form1->RotaryKnob1->mapTo(Form1, QPoint(8, 8)));
    QTest::mouseRelease(Form1->windowHandle(), Qt::LeftButton, {}, Form1->RotaryKnob1->mapTo(Form1, QPoint(8, 8)));
    settle();
    ASSERT_EQ(Form1->focusWidget(), Form1->RotaryKnob1);
    // Read again after the click, so that the steps are counted from wherever the click left the
    // knob.
    const int start = Form1->RotaryKnob1->Position();
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    // One key press turns the knob by 655, which is one unit of the shown volume.
    EXPECT_EQ(Form1->RotaryKnob1->Position(), start + 2 * 655);
    EXPECT_EQ(treble->values, (std::vector<int32_t>{start + 2 * 655})) << "written to the card";
    key(Qt::Key_Down);
    // Two steps up and one down leave a single step above the start.
    EXPECT_EQ(treble->values, (std::vector<int32_t>{start + 655}));
    EXPECT_EQ(Form1->MaskEdit3->text(), VolumeScale::rawToText(start + 655)) << "the edit follows the knob";
}

} // namespace
