// Every line of a destination has its strip and its box in the dialog,
// however many there are: the windows grow strips, a row wider than the
// screen scrolls, and the dialog grows and scrolls its lists.

#include "helpers.h"
#include "mixer/audiomixer.h"
#include "ui/form1.h"
#include "ui/form4.h"
#include "ui/rec.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QPushButton>
#include <QToolTip>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

class EveryLine : public WindowsTest
{
protected:
    void startShown(const std::string &card)
    {
        start({card});
        Form1->Timer1Timer(); // the start-up is over (no tray here: both mixers show)
        Form1->Timer2->stop();
        showMixers();
    }
    // More strips than the screen holds.
    static std::string manyLines(int playSources = 30, int recSources = 30)
    {
        CardLayout layout;
        layout.playSources = playSources;
        layout.recSources = recSources;
        return layoutCard(layout);
    }
    // The numbers of the strips in view, left to right.
    static std::vector<int> inView(TMixerWindow *w)
    {
        std::vector<std::pair<int, int>> shown; // x, number
        for (const Strip &s : w->strips)
            if (s.cha->isVisibleTo(w))
                shown.emplace_back(s.cha->x(), s.number);
        std::sort(shown.begin(), shown.end());
        std::vector<int> numbers;
        for (const auto &[x, number] : shown)
            numbers.push_back(number);
        return numbers;
    }
    static std::vector<int> range(int first, int last)
    {
        std::vector<int> out;
        for (int n = first; n <= last; ++n)
            out.push_back(n);
        return out;
    }
    static TPanel *arrow(TMixerWindow *w, const char *name) { return w->findChild<TPanel *>(QLatin1String(name)); }
};

TEST_F(EveryLine, TheLargeCardShowsEveryLineInBothWindowsAndTheDialog)
{
    start({exampleCard("large-card.json")});
    const QStringList play = {"Master Volume", "Wave",        "SW Synth",   "CD Player",  "Line In",
                              "Microphone",    "Aux",         "Phone Line", "PC Speaker", "Video",
                              "Digital In",    "Line In 2",   "Rear Mic",   "Auxiliary 2", "Surround"};
    const QStringList record = {"Recording Control", "Microphone", "CD Player", "Line In",     "Stereo Mix",
                                "Aux",               "Phone Line", "Video",     "Digital In",  "Line In 2",
                                "Rear Mic",          "Auxiliary 2", "Mono Mix"};
    struct Window
    {
        TMixerWindow *window;
        const QStringList &names;
        TCheckBox *(TForm4::*box)(int);
    };
    for (const Window &w : {Window{Form1, play, &TForm4::playBox}, Window{rec, record, &TForm4::recBox}}) {
        SCOPED_TRACE(w.window->objectName().toStdString());
        ASSERT_EQ(w.window->strips.size(), static_cast<std::size_t>(w.names.size()));
        QStringList strips, boxes;
        for (Strip &s : w.window->strips) {
            EXPECT_EQ(s.cha->Tag, 0) << s.number;
            strips << s.nameLabel->text();
            TCheckBox *box = (Form4->*w.box)(s.number);
            EXPECT_TRUE(box->isVisibleTo(Form4)) << s.number;
            boxes << box->text();
        }
        EXPECT_EQ(strips, w.names);
        EXPECT_EQ(boxes.mid(1), w.names.mid(1)) << "a box for each source";
    }

    // The grown strips and boxes are named by the same scheme; the recording
    // window's strips 11 and 12 take the names of the playback ones.
    EXPECT_EQ(rec->strip(11).cha->objectName(), "cha11");
    EXPECT_EQ(rec->strip(12).vul->objectName(), "Image14");
    EXPECT_EQ(rec->strip(12).namePanel->objectName(), "Panel47");
    const Strip &surround = Form1->strip(15);
    for (const auto &[widget, name] : std::initializer_list<std::pair<QWidget *, const char *>>{
             {surround.cha, "cha15"},       {surround.vur, "vur15"},            {surround.mute, "mut15"},
             {surround.solo, "sol15"},      {surround.linked, "lr15"},          {surround.namePanel, "namePanel15"},
             {surround.mainEdit, "mainEdit15"}, {surround.leftCursor, "leftCursor15"}})
        EXPECT_EQ(widget->objectName(), name);
    EXPECT_EQ(Form4->playBox(13)->objectName(), "playBox13");
    EXPECT_EQ(Form4->recBox(11)->objectName(), "recBox11");

    // A grown strip is bound and reads its line like the others (in view
    // or not).
    EXPECT_FALSE(surround.solo->isHidden()) << "bound to its mute";
    EXPECT_EQ(Form1->strip(13).extra1->Caption(), "loud");
    driver->changeValues(0, *driver->findControl(0, session.playDest, 13, MIXERCONTROL_CONTROLTYPE_VOLUME), {0, 0});
    processEvents();
    EXPECT_EQ(surround.mainEdit->text(), "0");
}

// Lines that come and go (a sound server's applications) move the others
// to other strips: what the user set on a line goes with it, and the row
// keeps in view the line it showed first.
TEST_F(EveryLine, WhatTheUserSetFollowsItsLineWhenAnEarlierLineGoes)
{
    // Lines with an identity of their own, as a sound server gives them.
    VirtualCard card = cardFromJson(manyLines());
    std::vector<VirtualLine> &sources = card.destinations.at(0).sources;
    for (std::size_t i = 0; i < sources.size(); ++i)
        sources[i].info.dwUser = 1000 + static_cast<uint32_t>(i);
    driver = new CountingDriver({card});
    MixerDriver::install(driver);
    session.reset();
    createWindows();
    Form1->Timer1Timer();
    Form1->Timer2->stop();
    showMixers();

    for (int n = 0; n < 5; ++n)
        UserInput::click(arrow(Form1, "scrollRight"));
    const std::vector<int> before = inView(Form1);
    ASSERT_EQ(before.front(), 5);
    const QString first = Form1->strip(5).nameLabel->text();
    const QString split = Form1->strip(8).nameLabel->text();
    const QString soloed = Form1->strip(9).nameLabel->text();
    const QString muted = Form1->strip(10).nameLabel->text();
    UserInput::click(Form1->strip(8).linked);
    UserInput::click(Form1->strip(10).mute);
    UserInput::click(Form1->strip(9).solo);
    ASSERT_EQ(Form1->strip(8).linked->BevelInner(), TBevel::bvLowered);
    ASSERT_EQ(Form1->strip(9).solo->Color(), clLime);

    // The first two sources end.
    VirtualCard fewer = driver->lines(0);
    std::vector<VirtualLine> &remaining = fewer.destinations.at(0).sources;
    remaining.erase(remaining.begin(), remaining.begin() + 2);
    numberCard(fewer);
    driver->changeLines(0, fewer);
    // QTRY_* would only return from a gtest test on failure, unreported.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form1->strip(6).nameLabel->text() == split; }, 10000));

    for (const Strip &s : Form1->strips) {
        if (!s.inUse())
            continue;
        const QString name = s.nameLabel->text();
        EXPECT_EQ(s.linked->BevelInner() == TBevel::bvLowered, name == split) << name.toStdString();
        EXPECT_EQ(s.solo && s.solo->Color() == clLime, name == soloed) << name.toStdString();
    }
    EXPECT_TRUE(Form1->strip(6).rightEdit->isVisible()) << "the split line shows both its edits";
    ASSERT_FALSE(inView(Form1).empty());
    EXPECT_EQ(Form1->strip(inView(Form1).front()).nameLabel->text(), first) << "the row keeps its first line in view";

    // The solo's end gives every line its own mute back: the one the user
    // muted stays muted, the others play.
    ASSERT_EQ(Form1->strip(7).nameLabel->text(), soloed);
    ASSERT_EQ(Form1->strip(8).nameLabel->text(), muted);
    UserInput::click(Form1->strip(7).solo);
    const auto mute = [this](int source) {
        return driver->findControl(0, 0, source, MIXERCONTROL_CONTROLTYPE_MUTE)->values;
    };
    EXPECT_EQ(mute(6), std::vector<int32_t>{1}) << "the line muted before the solo";
    for (const int source : {0, 4, 5, 7, 20})
        EXPECT_EQ(mute(source), std::vector<int32_t>{0}) << "source " << source;
}

// A name too long for its strip keeps its start and ends with an
// ellipsis, where a centred clip cut it at both ends; pressing it shows it
// whole on every strip, the first source's too; the dialog elides it the
// same way and hints it whole.
TEST_F(EveryLine, ALongNameKeepsItsStartAndShowsWhole)
{
    const QString whole = QStringLiteral("Firefox - Radio Swiss Jazz");
    std::string card = manyLines(3, 3);
    card.replace(card.find("Play 0"), 6, whole.toStdString());
    startShown(card);
    TLabel *label = Form1->strip(2).nameLabel;
    ASSERT_EQ(label->text().trimmed(), whole);
    const QString elided = label->fontMetrics().elidedText(whole, Qt::ElideRight, label->contentsRect().width());
    ASSERT_TRUE(elided.endsWith(QChar(0x2026)) && elided.startsWith(QStringLiteral("Fire")));
    std::unique_ptr<TLabel> expected(makeLabel(nullptr, "expected", elided, label->geometry(), 11,
                                               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Sans Serif")));
    expected->setPalette(label->palette());
    const auto drawn = [](QWidget *w) {
        QImage image(w->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    EXPECT_EQ(drawn(label), drawn(expected.get())) << "drawn as its start and an ellipsis";

    UserInput::press(label);
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(whole)) << "held, the first source shows whole";
    EXPECT_EQ(label->width(), Form1->strip(2).namePanel->width());
    UserInput::release(label);
    EXPECT_EQ(Form1->strip(2).namePanel->size(), QSize(68, 16));

    TCheckBox *box = Form4->playBox(2);
    ASSERT_EQ(shownCaption(box->text()), whole) << "the box keeps the whole name";
    box->resize(80, box->height());
    QHelpEvent hint(QEvent::ToolTip, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box, &hint);
    EXPECT_EQ(QToolTip::text(), whole) << "a box too narrow for its name hints it whole";
    QToolTip::hideText();
}

// The row's arrows take the keyboard and go on scrolling while held.
TEST_F(EveryLine, TheRowsArrowsRepeatWhileHeld)
{
    startShown(manyLines());
    TPanel *right = arrow(Form1, "scrollRight");
    ASSERT_EQ(inView(Form1), range(1, 12));
    UserInput::press(right);
    // Held: one step, then more.
    EXPECT_TRUE(QTest::qWaitFor([] { return inView(Form1).front() >= 4; }, 10000));
    UserInput::release(right);
    const std::vector<int> stopped = inView(Form1);

    TPanel *left = arrow(Form1, "scrollLeft");
    left->setFocus(Qt::TabFocusReason);
    UserInput::key(left, Qt::Key_Space);
    EXPECT_EQ(inView(Form1).front(), stopped.front() - 1) << "Space on a focused arrow scrolls";
}

TEST_F(EveryLine, ARowWiderThanTheScreenScrollsByWholeStrips)
{
    startShown(manyLines());
    ASSERT_EQ(Form1->strips.size(), 31u);
    const int screenWidth = Form1->screen()->availableGeometry().width();
    ASSERT_LT(screenWidth, 32 * 71 + 18) << "the tone panel and 31 strips do not fit";
    EXPECT_EQ(Form1->width(), 941) << "as wide as the twelve strips were";
    TPanel *left = arrow(Form1, "scrollLeft");
    TPanel *right = arrow(Form1, "scrollRight");
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(left->isVisible());
    EXPECT_FALSE(left->isEnabled()) << "at the row's start";
    EXPECT_TRUE(right->isEnabled());
    EXPECT_EQ(inView(Form1), range(1, 12));
    EXPECT_TRUE(Form1->chatune->isVisible());

    // One strip a notch, over the name row only; the tone panel is the
    // row's first slot.
    UserInput::wheel(Form1->strip(4).nameLabel, QPoint(30, 8), -2 * 120);
    EXPECT_EQ(inView(Form1), range(2, 14));
    EXPECT_FALSE(Form1->chatune->isVisible());
    EXPECT_EQ(Form1->strip(2).cha->x(), 10);
    EXPECT_EQ(Form1->strip(2).namePanel->Tag, 11);
    EXPECT_EQ(Form1->strip(14).namePanel->Tag, 12 * 71 + 11);
    EXPECT_TRUE(left->isEnabled());
    UserInput::wheel(Form1->strip(5).gsl, QPoint(5, 100), -120);
    EXPECT_EQ(inView(Form1), range(2, 14)) << "the wheel over a strip's body leaves the row";
    UserInput::wheel(Form1->strip(5).namePanel, QPoint(30, 8), 120);
    EXPECT_EQ(inView(Form1), range(1, 13));

    // The arrows, up to the row's end.
    int clicks = 0;
    while (right->isEnabled() && clicks < 40) {
        UserInput::click(right);
        ++clicks;
    }
    EXPECT_EQ(clicks, 32 - 13 - 1);
    EXPECT_EQ(inView(Form1), range(19, 31));
    for (const Strip &s : Form1->strips)
        EXPECT_EQ(s.cha->Tag, 0) << "strip " << s.number << " stays in use in or out of view";

    // A strip scrolled in works, and a refresh still reads one out of view.
    UserInput::click(Form1->strip(31).mute);
    EXPECT_EQ(driver->findControl(0, 0, 29, MIXERCONTROL_CONTROLTYPE_MUTE)->values, std::vector<int32_t>{1});
    driver->changeValues(0, *driver->findControl(0, 0, 0, MIXERCONTROL_CONTROLTYPE_VOLUME), {0, 0});
    processEvents();
    EXPECT_EQ(Form1->strip(2).mainEdit->text(), "0");

    UserInput::click(left);
    EXPECT_EQ(inView(Form1), range(18, 30));

    // The recording window scrolls the same way, and its last strip selects.
    TPanel *recRight = arrow(rec, "scrollRight");
    ASSERT_TRUE(recRight->isVisible());
    for (int n = 0; recRight->isEnabled() && n < 40; ++n)
        UserInput::click(recRight);
    EXPECT_EQ(inView(rec), range(21, 31));
    ASSERT_TRUE(rec->strip(31).mute->isVisible());
    UserInput::click(rec->strip(31).mute);
    const std::vector<int32_t> &select = driver->findControl(0, 1, -1, MIXERCONTROL_CONTROLTYPE_MUX)->values;
    EXPECT_EQ(select.back(), 1);
    EXPECT_EQ(select.front(), 0);
}

TEST_F(EveryLine, TheDialogGrowsForExtraBoxesAndScrollsPastTheScreen)
{
    start({layoutCard({})});
    EXPECT_EQ(Form4->size(), QSize(520, 352)) << "the design, with no extra box";
    destroyWindows();

    start({exampleCard("large-card.json")});
    EXPECT_EQ(Form4->size(), QSize(520, 352 + 3 * 21)) << "three more rows in each group";
    EXPECT_EQ(Form4->playBox(15)->pos(), Form4->playBox(14)->pos() + QPoint(0, 21));
    EXPECT_EQ(Form4->recBox(13)->pos(), Form4->recBox(12)->pos() + QPoint(0, 21));
    destroyWindows();

    // Fifty lines: as tall as the screen, and the lists scroll.
    startShown(manyLines(50, 30));
    rec->chanelClick();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form4));
    EXPECT_EQ(Form4->height(), Form4->screen()->availableGeometry().height());
    TCheckBox *lastBox = Form4->playBox(51);
    EXPECT_TRUE(lastBox->isVisibleTo(Form4));
    EXPECT_TRUE(lastBox->visibleRegion().isEmpty()) << "below the list's end";
    UserInput::wheel(Form4->playBox(5), QPoint(20, 8), -50 * 120);
    EXPECT_FALSE(lastBox->visibleRegion().isEmpty()) << "scrolled in";

    // An unchecked extra box hides its strip.
    UserInput::click(lastBox);
    EXPECT_FALSE(lastBox->isChecked());
    UserInput::click(Form4->SpeedButton1, QPoint(20, 10));
    EXPECT_EQ(Form1->strip(51).cha->Tag, 1);
    EXPECT_FALSE(Form1->strip(51).cha->isVisibleTo(Form1));
    EXPECT_EQ(Form1->strip(50).cha->Tag, 0);
}

} // namespace
