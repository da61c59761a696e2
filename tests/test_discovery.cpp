// Discovery and strip initialisation: destinations, strips in use, layout,
// bindings and the stereo layouts, checked on the widgets by name.

#include "helpers.h"
#include "mixer/audiomixer.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/rec.h"
#include "ui/widgets.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

// Looks a widget up by its object name anywhere below the window. A missing name is recorded as a
// test failure but does not stop the test, and null comes back, so a caller that dereferences the
// result goes on to a null pointer. T needs naming only when a test reads more than QWidget
// offers, such as a label's text.
template <typename T = QWidget>
T *widget(QWidget *window, const char *name)
{
    T *w = window->findChild<T *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Adds nothing to WindowsTest and only gives these tests a suite name of their own. The driver,
// the session and calls such as start and destroyWindows come from the base.
class Discovery : public WindowsTest
{
};

TEST_F(Discovery, ChoosesTheLastSpeakersAndWaveInDestinations)
{
    // The order of the destinations is what counts: Out A is 0, Phones 1, In 2 and Out B 3. Taking
    // the first speakers would give 0 and taking headphones would give 1, so 3 can only be the
    // last speakers destination.
    start({R"({"name":"Dests","destinations":[
        {"name":"Out A","type":"speakers","sources":[{"name":"a"}]},
        {"name":"Phones","type":"headphones","sources":[{"name":"p"}]},
        {"name":"In","type":"wavein","sources":[{"name":"i"}]},
        {"name":"Out B","type":"speakers","sources":[{"name":"b"}]}]})"});
    EXPECT_EQ(session.playDest, 3);
    EXPECT_EQ(session.recDest, 2);
    EXPECT_EQ(Form4->Label2->text(), "Out B");
    EXPECT_EQ(Form4->Label3->text(), "In");
    EXPECT_EQ(Form4->Label14->text(), "Dests");
    // The window title is the destination's name, a space and the card's name.
    EXPECT_EQ(Form1->Label14->text(), "Out B Dests");
}

TEST_F(Discovery, AMissingDestinationLeavesItsWindowEmpty)
{
    // Both cards play on destination 1, but only the second has a wave-in destination, so the two
    // rounds differ in the recording window.
    for (const char *file : {"playback-only.json", "studio-destinations.json"}) {
        SCOPED_TRACE(file);
        const VirtualCard card = loadVirtualCard(sourceDir() + "/cards/" + file);
        driver = new CountingDriver({card});
        MixerDriver::install(driver);
        session.reset();
        createWindows();
        EXPECT_EQ(session.playDest, 1);
        if (std::string(file) == "playback-only.json") {
            // 0xBB is the index a session holds when no destination of that kind was found. The
            // last part of this test expects the same value in playDest.
            EXPECT_EQ(session.recDest, 0xBB) << "no wave-in destination";
            for (Strip &s : rec->strips)
                EXPECT_FALSE(s.cha->isVisibleTo(rec));
            // A window is 71 pixels a strip plus 18, so one without strips keeps just the 18.
            EXPECT_EQ(rec->width(), 18);
            // The title starts with a space because the destination's name in front of it is
            // empty.
            EXPECT_EQ(rec->Label14->text(), " HDMI Audio Output");
            Form1->Button5Click(); // a refresh with nothing to read
        } else {
            EXPECT_EQ(session.recDest, 3);
            EXPECT_EQ(Form1->ComboBox3.at(0), "Capture");
        }
        // Each round builds its own windows, so the old ones must go before the next
        // createWindows.
        destroyWindows();
    }
    // A destination of type line is neither speakers nor wave-in, so this card leaves the playback
    // window without strips too.
    driver = installCards({R"({"name":"Nothing","destinations":[{"name":"Line","type":"line"}]})"});
    session.reset();
    createWindows();
    EXPECT_EQ(session.playDest, 0xBB);
    for (Strip &s : Form1->strips)
        EXPECT_EQ(s.cha->Tag, 1);
    // The tone panel takes one slot as a strip does: 71 + 18 = 89.
    EXPECT_EQ(Form1->width(), 89) << "only the tone panel";
    EXPECT_FALSE(session.hasBass);
}

// Checks the plain row: the tone panel in slot 0, the destination's own line on strip 1 and the
// three sources on strips 2 to 4. That makes five slots, 5 * 71 + 18 = 373.
TEST_F(Discovery, ThreeSourcesWithTheTonePanel)
{
    start({layoutCard({})});
    EXPECT_EQ(Form1->width(), 373);
    EXPECT_EQ(Form1->Panel108->x(), 359);
    EXPECT_EQ(Form1->Label14->width(), 359);
    EXPECT_EQ(Form1->chatune->x(), 10);
    for (int s = 1; s <= 12; ++s) {
        SCOPED_TRACE(s);
        Strip &strip = Form1->strip(s);
        // A strip's Tag is 0 while it is in use and 1 while it is not.
        EXPECT_EQ(strip.cha->Tag, s <= 4 ? 0 : 1);
        EXPECT_EQ(strip.cha->isVisibleTo(Form1), s <= 4);
        EXPECT_EQ(strip.namePanel->isVisibleTo(Form1), s <= 4);
        if (s <= 4) {
            // Strip s sits in slot s because the tone panel holds slot 0, so strip 4 starts at 4 *
            // 71 + 10 = 294. Its name panel is one pixel further right and keeps that x in its Tag
            // as well.
            EXPECT_EQ(strip.cha->x(), s * 71 + 10);
            EXPECT_EQ(strip.namePanel->x(), s * 71 + 11);
            EXPECT_EQ(strip.namePanel->Tag, s * 71 + 11);
        }
    }
    // Source n is on strip n + 2, so these labels belong to strips 3, 4 and 5, and the last of
    // them has no line to name.
    EXPECT_EQ(widget<QLabel>(Form1, "Label15")->text(), "Play 1");
    EXPECT_EQ(widget<QLabel>(Form1, "Label16")->text(), "Play 2");
    EXPECT_EQ(widget<QLabel>(Form1, "Label17")->text(), "");
    EXPECT_EQ(rec->width(), 4 * 71 + 18);
    // The recording window has no tone panel, so its first strip takes the slot at 10.
    EXPECT_EQ(rec->strip(1).cha->x(), 10);
    for (const char *name : {"scrollLeft", "scrollRight"})
        EXPECT_FALSE(widget(Form1, name)->isVisibleTo(Form1)) << "no scrolling while the row fits";

    // The visible-channels boxes carry the names; those without a line hide.
    EXPECT_EQ(Form4->playBox(2)->text(), "Play 0");
    EXPECT_TRUE(Form4->playBox(4)->isVisibleTo(Form4));
    EXPECT_FALSE(Form4->playBox(5)->isVisibleTo(Form4));
    EXPECT_FALSE(Form4->box(22)->isVisibleTo(Form4));
}

TEST_F(Discovery, ManySourcesFillTheWindowsAtLeastAsWideAsTheFixedStrips)
{
    // Fourteen playback sources need 15 strips and twelve recording sources need 13, since strip 1
    // of each window is the destination's own line.
    CardLayout layout;
    layout.playSources = 14;
    layout.recSources = 12;
    start({layoutCard(layout)});
    // The recording width expected below depends on the screen, so any other screen size ends the
    // test here.
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().width(), 800);
    // 941 is 13 * 71 + 18: the tone panel and twelve strips.
    EXPECT_EQ(Form1->width(), 941) << "wider than the screen, as wide as before it grew strips";
    // Eleven strips take 799 of the 800 pixels, and a twelfth would need 870.
    EXPECT_EQ(rec->width(), 11 * 71 + 18) << "as many strips as the screen holds";
    // Strips out of view still count as in use, so Tag tells nothing about whether a strip is
    // scrolled in.
    for (Strip &s : Form1->strips)
        EXPECT_EQ(s.cha->Tag, 0);
    for (Strip &s : rec->strips)
        EXPECT_EQ(s.cha->Tag, 0);
    EXPECT_EQ(Form1->strip(12).nameLabel->text(), "Play 10");
    EXPECT_EQ(rec->strip(10).nameLabel->text(), "Rec 8");

    // Hiding a strip keeps the width when the card has 12 or more sources,
    // and packs the others left.
    Form4->playBox(3)->setChecked(false);
    busyState = 1;
    // The changed box is applied by calling the handler directly, with busyState raised first. The
    // expectations below read the new layout straight after it.
    Form1->Button1Click();
    EXPECT_EQ(Form1->strip(3).cha->Tag, 1);
    EXPECT_FALSE(Form1->strip(3).cha->isVisibleTo(Form1));
    // Strip 4 moves into the slot strip 3 had, 3 * 71 + 10 = 223, while its number stays the same.
    EXPECT_EQ(Form1->strip(4).cha->x(), 3 * 71 + 10);
    EXPECT_EQ(Form1->width(), 941);
    EXPECT_EQ(Form1->strip(3).nameLabel->text(), "Play 1") << "a hidden strip still gets its name";
}

// With the tone panel gone strip 1 moves to slot 0, and with strip 2 hidden strip 3 follows it at
// 71 + 10 = 81. Strips 1, 3 and 4 remain, which gives 3 * 71 + 18 = 231.
TEST_F(Discovery, HidingTheTonePanelAndAStripNarrowsTheWindow)
{
    start({layoutCard({})});
    Form4->tuch->setChecked(false);
    Form4->playBox(2)->setChecked(false);
    busyState = 1;
    Form1->Button1Click();
    EXPECT_FALSE(Form1->chatune->isVisibleTo(Form1));
    EXPECT_EQ(Form1->strip(1).cha->x(), 10);
    EXPECT_EQ(Form1->strip(3).cha->x(), 81);
    EXPECT_EQ(Form1->width(), 3 * 71 + 18);
}

// A name made only of spaces leaves its strip unused, but the source keeps its number. Three
// therefore stays on strip 4 and only its position moves left.
TEST_F(Discovery, NamesOfSpacesCountAsMissing)
{
    start({R"({"name":"Blank","destinations":[{"name":"Speakers","type":"speakers","sources":[
        {"name":"One"},{"name":"   "},{"name":"Three"}]}]})"});
    EXPECT_EQ(Form1->strip(2).cha->Tag, 0);
    EXPECT_EQ(Form1->strip(3).cha->Tag, 1);
    EXPECT_FALSE(Form1->strip(3).namePanel->isVisibleTo(Form1));
    EXPECT_EQ(Form1->strip(4).cha->x(), 3 * 71 + 10) << "packed after strip 2";
}

// Checks which of a line's switches reach the strip. Mute has its own panel, and the other
// switches share two extra panels, whose Tag is the index of the control in the line's list.
TEST_F(Discovery, MuteAndExtraSwitchesOfAPlaybackLine)
{
    start({R"({"name":"Switches","destinations":[{"name":"Speakers","type":"speakers","controls":[
        {"type":"volume","name":"Master","values":[1,1]},
        {"type":"loudness","name":"Loudness","uniform":true,"values":0}],
      "sources":[
        {"name":"Four switches","controls":[
          {"type":"mute","name":"Mute it","uniform":true,"values":0},
          {"type":"onoff","name":"Mic Boost","uniform":true,"values":0},
          {"type":"loudness","name":" Loud ","uniform":true,"values":0},
          {"type":"mono","name":"Mono","uniform":true,"values":0}]},
        {"name":"One switch","controls":[
          {"type":"mute","name":"Mute","uniform":true,"values":0},
          {"type":"onoff","name":"Boost","uniform":true,"values":0},
          {"type":"bass","name":"Bass","uniform":true,"values":0}]}]}]})"});
    Strip &four = Form1->strip(2);
    EXPECT_EQ(four.mute->isVisibleTo(Form1), true);
    EXPECT_EQ(four.mute->toolTip(), "Mute it");
    EXPECT_TRUE(four.solo->isVisibleTo(Form1));
    // Mic Boost is control 1, the first switch that is not the mute.
    EXPECT_EQ(four.extra1->Tag, 1);
    EXPECT_EQ(four.extra1->Caption(), "mic");
    EXPECT_EQ(four.extra1->toolTip(), "Mic Boost");
    EXPECT_EQ(four.extra1->x(), 7);
    // Mono is control 3. Loud, control 2, lies between the two chosen switches and gets no panel.
    EXPECT_EQ(four.extra2->Tag, 3) << "the last switch after extra switch 1";
    EXPECT_EQ(four.extra2->Caption(), "mono");
    EXPECT_EQ(four.extra2->x(), 35);
    EXPECT_EQ(four.solo->y(), 36);
    EXPECT_EQ(four.mute->y(), 36);
    // The mute panel's Tag is reset to the user's mute state after set-up.
    EXPECT_EQ(four.mute->Tag, 0);

    Strip &one = Form1->strip(3);
    EXPECT_EQ(one.extra1->Tag, 1);
    // A single extra switch sits midway between the two places used above: (7 + 35) / 2 = 21.
    EXPECT_EQ(one.extra1->x(), 21);
    // -2 marks a panel without a control. The bass control of this line is no switch, so it does
    // not fill the place.
    EXPECT_EQ(one.extra2->Tag, -2);
    EXPECT_FALSE(one.extra2->isVisibleTo(Form1));

    Strip &master = Form1->strip(1);
    EXPECT_FALSE(master.mute->isVisibleTo(Form1)) << "no mute control";
    // The destination's own line follows the same rule: its volume is control 0 and Loudness is
    // control 1.
    EXPECT_EQ(master.extra1->Tag, 1);
    EXPECT_EQ(master.linked->y(), 36);

    EXPECT_FALSE(session.hasBass) << "a bass control on a source line is not bound";
    EXPECT_EQ(Form1->RotaryKnob2->toolTip(), "No bass edition with that soundcard...");
    EXPECT_EQ(Form1->RotaryKnob1->toolTip(), "No treble edition with that soundcard...");
    EXPECT_FALSE(Form1->MaskEdit3->isEnabled());
}

// Knob 1 is treble and knob 2 is bass. This is the counterpart of the hints and the disabled edit
// that the previous test finds on a card without tone controls.
TEST_F(Discovery, ToneKnobsBindToTheDestinationsControls)
{
    start({layoutCard({})});
    EXPECT_TRUE(session.hasBass);
    EXPECT_TRUE(session.hasTreble);
    EXPECT_EQ(Form1->RotaryKnob2->Tag, 2);
    EXPECT_EQ(Form1->RotaryKnob1->Tag, 3);
    EXPECT_TRUE(Form1->basplus->isEnabled());
    EXPECT_TRUE(Form1->MaskEdit3->isEnabled());
    EXPECT_EQ(Form1->RotaryKnob1->toolTip(), "Turn the knob to ajust the treble volume...");
    EXPECT_EQ(Form1->RotaryKnob2->toolTip(), "Turn the knob to ajust the bass volume...");
}

TEST_F(Discovery, RecordingSelectButtonsComeOnlyWithAMux)
{
    CardLayout mux;
    start({layoutCard(mux)});
    // muxIndex is the index of the mux control, and -2 when the destination has none.
    EXPECT_EQ(session.muxIndex, 0);
    for (int s = 2; s <= 4; ++s) {
        SCOPED_TRACE(s);
        EXPECT_TRUE(rec->strip(s).mute->isVisibleTo(rec));
        EXPECT_EQ(rec->strip(s).mute->Caption(), "select");
        EXPECT_FALSE(rec->strip(s).extra2->isVisibleTo(rec));
    }
    EXPECT_TRUE(session.hasRecVolume);
    EXPECT_FALSE(rec->strip(1).poisson->isVisibleTo(rec));
    // The second card needs new windows, so the first pair is taken down before start runs again.
    destroyWindows();

    CardLayout mixer;
    mixer.selector = "mixer";
    mixer.recVolume = false;
    start({layoutCard(mixer)});
    EXPECT_EQ(session.muxIndex, -2);
    for (int s = 2; s <= 4; ++s)
        EXPECT_FALSE(rec->strip(s).mute->isVisibleTo(rec));
    EXPECT_FALSE(session.hasRecVolume);
    // poisson shows on strip 1 exactly when there is no recording volume, in place of the cursor
    // area and the edit.
    EXPECT_TRUE(rec->strip(1).poisson->isVisibleTo(rec));
    EXPECT_FALSE(rec->strip(1).cursorArea->isVisibleTo(rec)) << "no recording volume to move";
    EXPECT_FALSE(widget(rec, "MaskEdit1")->isVisibleTo(rec));
}

// Switches there and back, because the widgets hidden for a card without a recording volume must
// show again for one that has it.
TEST_F(Discovery, ARecordingVolumeFollowsTheCurrentCard)
{
    CardLayout without;
    without.name = "Without";
    without.recVolume = false;
    CardLayout with;
    with.name = "With";
    start({layoutCard(with), layoutCard(without)});
    EXPECT_TRUE(session.hasRecVolume);
    // Cards are numbered from 1 here, so 2 is the card named Without.
    rec->cardClick(2);
    EXPECT_FALSE(session.hasRecVolume);
    EXPECT_TRUE(rec->strip(1).poisson->isVisibleTo(rec));
    EXPECT_FALSE(rec->strip(1).cursorArea->isVisibleTo(rec));
    rec->cardClick(1);
    EXPECT_TRUE(session.hasRecVolume);
    EXPECT_FALSE(rec->strip(1).poisson->isVisibleTo(rec));
    EXPECT_TRUE(rec->strip(1).cursorArea->isVisibleTo(rec));
    EXPECT_TRUE(rec->strip(1).mainEdit->isVisibleTo(rec));
}

// Strips 2 to 5 of the playback window cover two stereo lines, a mono one and a uniform one. Only
// a volume with separate values for left and right gets the link panel.
TEST_F(Discovery, StereoAndMonoLayouts)
{
    start({R"({"name":"Layouts","destinations":[
      {"name":"Speakers","type":"speakers","controls":[{"type":"volume","name":"v","values":[1,1]}],"sources":[
        {"name":"S0","controls":[{"type":"volume","name":"v","values":[1,1]}]},
        {"name":"S1","controls":[{"type":"volume","name":"v","values":[1,1]}]},
        {"name":"Mono","channels":1,"controls":[{"type":"volume","name":"v","values":[1]}]},
        {"name":"Uniform","controls":[{"type":"volume","name":"v","uniform":true,"values":1}]}]},
      {"name":"Recording","type":"wavein","controls":[{"type":"volume","name":"v","values":[1,1]}],"sources":[
        {"name":"R0","channels":1,"controls":[{"type":"volume","name":"v","values":[1]}]},
        {"name":"R1","controls":[{"type":"volume","name":"v","values":[1,1]}]}]}]})"});
    EXPECT_FALSE(widget(Form1, "lr4")->isVisibleTo(Form1)) << "mono line on strip 4";
    EXPECT_EQ(widget(Form1, "MaskEdit12")->x(), 26);
    EXPECT_FALSE(widget(Form1, "lr5")->isVisibleTo(Form1)) << "a uniform volume is not stereo";
    EXPECT_TRUE(widget(Form1, "lr3")->isVisibleTo(Form1));
    EXPECT_EQ(widget(Form1, "MaskEdit36")->x(), 23);
    // Playback strips start linked, with one edit for both sides, while stereo recording strips
    // start split, shown by the other caption and the lowered bevel.
    EXPECT_EQ(widget<TPanel>(Form1, "lr3")->Caption(), "L+R");

    Strip &stereo = rec->strip(3);
    EXPECT_EQ(stereo.linked->Caption(), "L | R");
    EXPECT_EQ(stereo.linked->BevelInner(), TBevel::bvLowered);
    // A split strip shows both halves. mainEdit then serves as the left edit, as its hint says.
    for (QWidget *w : std::initializer_list<QWidget *>{stereo.leftPanel, stereo.rightPanel, stereo.mainEdit,
                                                       stereo.rightEdit, stereo.plus, stereo.minus,
                                                       stereo.rightPlus, stereo.rightMinus})
        EXPECT_TRUE(w->isVisibleTo(rec)) << qPrintable(w->objectName());
    EXPECT_EQ(stereo.mainEdit->toolTip(), "You can edit the left volume here... ");
    EXPECT_EQ(stereo.mainEdit->x(), 17);
    EXPECT_EQ(stereo.leftPanel->x(), 0);

    Strip &mono = rec->strip(2);
    EXPECT_FALSE(mono.linked->isVisibleTo(rec));
    EXPECT_FALSE(mono.rightEdit->isVisibleTo(rec));
    // The hidden right edit still carries the same text as the visible one.
    EXPECT_EQ(mono.rightEdit->text(), mono.mainEdit->text());
    EXPECT_EQ(mono.mute->x(), 21);
    EXPECT_EQ(mono.mainEdit->x(), 26);
}

// A look is checked through the names of the pictures the widgets hold. Strip 7 has no line on
// this card and so gets no picture.
TEST_F(Discovery, LooksGivePicturesToStripsInUseOnly)
{
    start({layoutCard({})});
    EXPECT_EQ(Form1->strip(2).gsl->Picture(), "silverg");
    EXPECT_EQ(Form1->strip(2).leftCursor->Picture(), "curseur");
    EXPECT_EQ(Form1->strip(2).leftGhost->Picture(), "curseur2");
    EXPECT_EQ(Form1->strip(2).leftTrack->Picture(), "leveln");
    EXPECT_EQ(Form1->strip(7).gsl->Picture(), "");
    EXPECT_EQ(Form1->gsleq->Picture(), "silverg");
    EXPECT_EQ(Form1->Color(), clBlack);
    EXPECT_EQ(Form1->frameTop->Picture(), "fondverth");
    EXPECT_EQ(rec->frameLeft->Picture(), "bordrv");

    // The look actions exclude each other, so choosing one must also clear the one that was
    // checked.
    rec->WhitePlay1->trigger();
    EXPECT_TRUE(rec->WhitePlay1->isChecked());
    EXPECT_FALSE(rec->BlackPlay1->isChecked());
    EXPECT_EQ(Form1->Color(), clWhite);
    EXPECT_EQ(Form1->strip(2).dsl->Picture(), "whited");
    EXPECT_EQ(rec->Color(), clBlack) << "the recording look is its own";

    // The border choice reaches both windows, unlike the strip look above, which each window has
    // for itself.
    rec->Silverborders1->trigger();
    EXPECT_TRUE(rec->Silverborders1->isChecked());
    EXPECT_FALSE(rec->GreenSilver1->isChecked());
    EXPECT_EQ(Form1->frameTop->Picture(), "fondgris");
    EXPECT_EQ(rec->frameRight->Picture(), "fondgrisv");
    // Choosing the card that is already current serves here to refresh the looks.
    rec->cardClick(1);
    EXPECT_EQ(Form2->frameTop->Picture(), "fondverth") << "the over-peak frame returns at the next look refresh";
    EXPECT_EQ(Form1->frameTop->Picture(), "fondgris");
}

} // namespace
