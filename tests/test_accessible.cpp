// What a screen reader finds in the mixers, asked through the interfaces Qt
// hands the accessibility bus (e2e/accessibility.py reads the same on a
// real AT-SPI bus): a solo pressed through its action, the row scrolled
// under the reader, a knob and a right volume set as values.  The effects
// are checked on the card.

#include "helpers.h"
#include "mixer/audiomixer.h"
#include "strips/volumescale.h"
#include "ui/form1.h"
#include "ui/widgets.h"

#include <QAccessible>
#include <QTest>

namespace {

class Accessibility : public WindowsTest
{
protected:
    void startShown(const std::string &card)
    {
        start({card});
        Form1->Timer1Timer(); // the start-up is over
        Form1->Timer2->stop();
        showMixers();
    }
    static QAccessibleInterface *of(QWidget *w) { return QAccessible::queryAccessibleInterface(w); }
    // The strips the window's tree holds, by name, in the tree's order.
    static QStringList strips(QWidget *window)
    {
        QStringList names;
        QAccessibleInterface *tree = of(window);
        for (int i = 0; i < tree->childCount(); ++i)
            if (QAccessibleInterface *child = tree->child(i); child->role() == QAccessible::Grouping)
                names << child->text(QAccessible::Name);
        return names;
    }
    static QStringList inUseAndInView(TMixerWindow *window)
    {
        std::vector<std::pair<int, QString>> shown;
        for (const Strip &s : window->strips)
            if (s.inUse() && s.cha->isVisibleTo(window))
                shown.emplace_back(s.cha->x(), s.nameLabel->text().trimmed());
        std::sort(shown.begin(), shown.end());
        QStringList names;
        for (const auto &[x, name] : shown)
            names << name;
        return names;
    }
    static void act(QWidget *w, const QString &action)
    {
        QAccessibleActionInterface *actions = of(w)->actionInterface();
        ASSERT_TRUE(actions && actions->actionNames().contains(action)) << qPrintable(w->objectName());
        actions->doAction(action);
        for (int i = 0; i < 10; ++i)
            processEvents();
    }
    static bool checked(QWidget *w) { return of(w)->state().checkable && of(w)->state().checked; }
    std::vector<int32_t> mute(int source) const
    {
        return driver->findControl(0, 0, source, MIXERCONTROL_CONTROLTYPE_MUTE)->values;
    }
};

TEST_F(Accessibility, ASoloPressedThroughItsActionMutesTheOthersAsAClickDoes)
{
    startShown(layoutCard({}));
    Strip &solo = Form1->strip(2);
    ASSERT_EQ(of(solo.solo)->role(), QAccessible::Button);
    ASSERT_EQ(of(solo.solo)->text(QAccessible::Name), "Play 0 solo");
    ASSERT_FALSE(checked(solo.solo));

    act(solo.solo, QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(checked(solo.solo));
    EXPECT_FALSE(checked(solo.mute));
    for (const int n : {3, 4})
        EXPECT_TRUE(checked(Form1->strip(n).mute)) << "strip " << n << ": the reader hears it muted";
    EXPECT_EQ(mute(0), std::vector<int32_t>{0});
    EXPECT_EQ(mute(1), std::vector<int32_t>{1});
    EXPECT_EQ(mute(2), std::vector<int32_t>{1});

    act(solo.solo, QAccessibleActionInterface::toggleAction());
    for (const int n : {2, 3, 4}) {
        EXPECT_FALSE(checked(Form1->strip(n).mute)) << "strip " << n;
        EXPECT_EQ(mute(n - 2), std::vector<int32_t>{0}) << "strip " << n;
    }
    EXPECT_FALSE(checked(solo.solo));
}

// A row wider than the screen: the tree holds the strips in view, and
// follows the row as it scrolls.
TEST_F(Accessibility, TheTreeHoldsTheStripsInViewAsTheRowScrolls)
{
    CardLayout wide;
    wide.playSources = 30;
    startShown(layoutCard(wide));
    const QStringList before = strips(Form1);
    ASSERT_EQ(before, inUseAndInView(Form1));
    ASSERT_LT(before.size(), 31) << "the row scrolls";
    const Strip &last = Form1->strips.back();
    EXPECT_EQ(of(Form1)->indexOfChild(of(last.cha)), -1) << "a strip out of view is no child";

    TPanel *right = Form1->findChild<TPanel *>(QStringLiteral("scrollRight"));
    for (int i = 0; i < 30 && right->isEnabled(); ++i)
        UserInput::click(right);
    const QStringList after = strips(Form1);
    EXPECT_EQ(after, inUseAndInView(Form1));
    EXPECT_EQ(after.back(), last.nameLabel->text().trimmed());
    EXPECT_NE(of(Form1)->indexOfChild(of(last.cha)), -1);
    EXPECT_EQ(of(Form1)->child(of(Form1)->indexOfChild(of(last.cha)))->object(), last.cha);
}

TEST_F(Accessibility, AKnobAndARightVolumeTakeTheirValuesToTheCard)
{
    startShown(layoutCard({}));
    QAccessibleInterface *knob = of(Form1->RotaryKnob1);
    ASSERT_EQ(knob->role(), QAccessible::Dial);
    ASSERT_TRUE(knob->valueInterface());
    knob->valueInterface()->setCurrentValue(20000);
    processEvents();
    EXPECT_EQ(driver->findControl(0, 0, -1, MIXERCONTROL_CONTROLTYPE_TREBLE)->values, std::vector<int32_t>{20000});
    EXPECT_EQ(knob->valueInterface()->currentValue().toInt(), 20000);

    // Channels apart: a right volume comes into the tree, and its value
    // moves the right channel alone.
    Strip &s = Form1->strip(2);
    EXPECT_EQ(of(s.cha)->indexOfChild(of(s.rightEdit)), -1) << "hidden while the channels go together";
    act(s.linked, QAccessibleActionInterface::pressAction());
    ASSERT_FALSE(checked(s.linked)) << "L+R is off once the channels are apart";
    ASSERT_NE(of(s.cha)->indexOfChild(of(s.rightEdit)), -1);
    QAccessibleInterface *right = of(s.rightEdit);
    EXPECT_EQ(right->role(), QAccessible::Slider);
    EXPECT_EQ(right->text(QAccessible::Name), "Play 0 right volume");
    right->valueInterface()->setCurrentValue(20);
    processEvents();
    const std::vector<int32_t> volume = driver->findControl(0, 0, 0, MIXERCONTROL_CONTROLTYPE_VOLUME)->values;
    EXPECT_EQ(volume, (std::vector<int32_t>{30000, VolumeScale::editedRaw(20)}));
    right->valueInterface()->setCurrentValue(150);
    EXPECT_EQ(s.rightEdit->text(), "99") << "kept within the scale";
}

} // namespace
