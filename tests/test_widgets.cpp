// The skin's pictures and the small widgets the strips are made of.

#include "helpers.h"
#include "ui/pictures.h"
#include "ui/widgets.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Checks the picture store and three small widgets against what a user would see. The picture
// tests ask for pixmaps by name, compare sizes in logical and device pixels, and replay a partial
// repaint in an image to compare it with a full one. The widget tests each build a bare window,
// show it before grabbing it or sending input, and then compare a label with a plain QLabel or
// read back the text or position that typing, setting or dragging left. No mixer or sound device
// is involved, and each test builds its own widgets.
TEST(Pictures, EveryPictureIsDrawnAtItsSizeAndPixelRatio)
{
    const QStringList needed = {"fondverth", "fondvertv", "bordrh", "bordrv", "fondgris", "fondgrisv", "silverg",
                                "silverd", "whiteg", "whited", "leveln", "levelc", "curseur", "curseur2", "redd",
                                "poisson", "recplay", "recplayno", "soundyesi", "soundyesno", "soundnoi", "reci",
                                "recino", "vui", "vuino", "peaklr", "ledg", "ledy", "ledr"};
    QStringList all = Pictures::names();
    // Only presence is required here, so a picture may be added to the store without touching this
    // list; the loop over all names below still checks it.
    for (const QString &name : needed)
        EXPECT_TRUE(all.contains(name)) << name.toStdString();
    for (int n = 0; n <= 10; ++n) {
        EXPECT_EQ(Pictures::size(QStringLiteral("vuf%1").arg(n)), QSize(25, 12));
        EXPECT_EQ(Pictures::size(QStringLiteral("big/vuf%1").arg(n)), QSize(173, 98));
    }
    EXPECT_EQ(Pictures::size("curseur"), QSize(18, 13));
    EXPECT_EQ(Pictures::size("leveln"), QSize(15, 57));
    EXPECT_TRUE(Pictures::get(QStringLiteral("rien")).isNull()) << "the empty picture";

    for (const QString &name : all) {
        SCOPED_TRACE(name.toStdString());
        const QPixmap crisp = Pictures::get(name, 2.0);
        EXPECT_EQ(crisp.size(), Pictures::size(name) * 2) << "drawn with twice the pixels";
        EXPECT_EQ(crisp.devicePixelRatio(), 2.0);
        // Something is drawn: not every pixel is transparent.
        const QImage image = crisp.toImage();
        // Both loop conditions test this flag, so the scan ends at the first pixel with any
        // opacity and reads the whole image only when it is blank.
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) != 0;
        EXPECT_TRUE(drawn);
    }
    // The needle moves with the level.
    EXPECT_NE(Pictures::get("big/vuf0").toImage(), Pictures::get("big/vuf10").toImage());
}

// A picture that changes repaints only where it differs from the one
// before: that place must hold every pixel that changed, at any pixel
// ratio, or the screen keeps a trace of the old needle.
TEST(Pictures, APictureThatChangesRepaintsAllItChangedAndLittleMore)
{
    for (const char *set : {"vuf%1", "big/vuf%1"}) {
        // 1.5 is the hard ratio: logical x = 1 falls at device 1.5, inside a pixel, so a rectangle
        // in whole logical units must reach outward to cover that pixel.
        for (const qreal dpr : {1.0, 1.5, 2.0}) {
            for (int from = 0; from <= 10; ++from) {
                for (int to = 0; to <= 10; ++to) {
                    const QString a = QString::fromLatin1(set).arg(from), b = QString::fromLatin1(set).arg(to);
                    SCOPED_TRACE((a + QLatin1String(" to ") + b + QLatin1String(" at ") + QString::number(dpr)).toStdString());
                    const QRect changed = Pictures::changed(a, b, dpr);
                    // This copy stands for the screen still showing the old picture. It keeps the
                    // pixmap's pixel ratio, so the clip and the drawing below are in logical
                    // units, like the changed rectangle.
                    QImage shown = Pictures::get(a, dpr).toImage();
                    {
                        QPainter p(&shown);
                        // Source mode replaces the alpha too. With the default blending, pixels
                        // transparent in the new picture would let the old needle show through and
                        // the comparison would fail.
                        p.setCompositionMode(QPainter::CompositionMode_Source);
                        p.setClipRect(changed);
                        p.drawPixmap(0, 0, Pictures::get(b, dpr));
                    }
                    // QImage equality also compares formats, so the expected image is brought to
                    // the format painted on.
                    EXPECT_EQ(shown, Pictures::get(b, dpr).toImage().convertToFormat(shown.format()));
                    if (from == to)
                        EXPECT_TRUE(changed.isEmpty());
                }
            }
        }
    }
    // A needle's step sends a part of the large face, not all of it.
    const QRect step = Pictures::changed("big/vuf4", "big/vuf5", 1.0);
    // The face has 173 * 98 = 16954 pixels, so one step must repaint fewer than 5651 of them.
    EXPECT_LT(step.width() * step.height(), 173 * 98 / 3) << step.width() << "x" << step.height();
    EXPECT_EQ(Pictures::changed("ledg", "rien", 1.0), QRect(0, 0, 18, 6)) << "to no picture: the whole place";
}

// A label whose text keeps changing draws each text it showed from a
// picture kept while its look stays: whatever changes, it shows what a
// plain label shows.
TEST(Widgets, ALabelDrawnFromPicturesShowsWhatAPlainLabelShows)
{
    QWidget window;
    window.resize(200, 60);
    TLabel *kept = makeLabel(&window, "kept", QStringLiteral("0"), QRect(0, 0, 60, 20), 11);
    QLabel plain(QStringLiteral("0"), &window);
    plain.setGeometry(0, 30, 60, 20);
    plain.setTextFormat(Qt::PlainText);
    // Font and alignment are copied from the tested label, so a difference in the grabs can come
    // only from how the text is drawn.
    plain.setFont(kept->font());
    plain.setAlignment(kept->alignment());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The changes add up, each applied on top of those before. "12" comes back after "7" so that a
    // text already shown is drawn again, and it then stays while colour, font and alignment
    // change, which would reveal a picture kept past its look.
    const std::vector<std::pair<const char *, std::function<void(QLabel *)>>> changes = {
        {"a first text", [](QLabel *l) { l->setText(QStringLiteral("12")); }},
        {"another", [](QLabel *l) { l->setText(QStringLiteral("7")); }},
        {"the first again", [](QLabel *l) { l->setText(QStringLiteral("12")); }},
        {"a colour", [](QLabel *l) {
             QPalette red = l->palette();
             red.setColor(QPalette::WindowText, Qt::red);
             l->setPalette(red);
         }},
        {"a font", [](QLabel *l) {
             QFont f = l->font();
             f.setBold(true);
             l->setFont(f);
         }},
        {"an alignment", [](QLabel *l) { l->setAlignment(Qt::AlignRight | Qt::AlignVCenter); }},
        {"disabled", [](QLabel *l) { l->setEnabled(false); }},
        {"a size", [](QLabel *l) { l->resize(40, 16); }},
    };
    for (const auto &[what, change] : changes) {
        SCOPED_TRACE(what);
        change(kept);
        change(&plain);
        EXPECT_EQ(kept->grab().toImage(), plain.grab().toImage());
    }
}

TEST(Widgets, TheValueEditTakesAtMostTwoDigitsAndNothingElse)
{
    QWidget window;
    window.resize(40, 30);
    // Declared after its parent window, the edit is destroyed first and leaves the window's child
    // list; in the other order the window would delete an object on the stack.
    TMaskEdit edit(&window, "MaskEdit1", QRect(0, 0, 16, 13));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    edit.setText(QString());
    UserInput::click(&edit);
    // The letters, the dash and the space are refused, 1 and 2 are taken, and 3 is refused as a
    // third digit.
    UserInput::type(&edit, "a1-b2 3x");
    EXPECT_EQ(edit.text(), "12");
    // Emptied first, because the edit already holds two digits and would refuse the 7.
    edit.setText(QString());
    UserInput::type(&edit, "7");
    EXPECT_EQ(edit.text(), "7");
}

TEST(Widgets, TheKnobKeepsToItsRangeAndReportsEveryChange)
{
    QWidget window;
    TRotaryKnob knob(&window, "RotaryKnob2", QRect(0, 0, 30, 30), 1, 65535);
    int changes = 0;
    knob.OnChange = [&] { ++changes; };
    EXPECT_EQ(knob.Position(), 32767);
    knob.setPosition(32767);
    EXPECT_EQ(changes, 0) << "no change, no report";
    // 0 lies below the minimum of 1 and is clamped to it. The position still moves from 32767 to
    // 1, so this counts as one change.
    knob.setPosition(0);
    EXPECT_EQ(knob.Position(), 1);
    EXPECT_EQ(changes, 1);
    knob.setPosition(70000);
    EXPECT_EQ(knob.Position(), 65535);

    window.resize(40, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    UserInput::press(&knob, QPoint(15, 15));
    // The drag starts from the maximum left by the clamped 70000 and ends 120 pixels lower, well
    // outside the 30-pixel knob, so the knob must go on following the pointer beyond its edge and
    // cross its whole range.
    UserInput::move(&knob, QPoint(15, 135));
    UserInput::release(&knob, QPoint(15, 135));
    EXPECT_EQ(knob.Position(), 1) << "dragging down turns it to its lowest";
}

} // namespace
