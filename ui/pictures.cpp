/*
 * Draws the program's pictures with QPainter instead of loading them. A table built on first use
 * gives each name a natural size and a drawing function; get looks the name up, runs the function
 * on a transparent pixmap for the wanted size and pixel ratio, and keeps the result. The questions
 * about what differs between two pictures and whether one is opaque are answered by reading the
 * pixels get returns, and their answers are kept too. The caches are shared statics without a lock
 * and hold pixmaps, so calls belong on the GUI thread.
 */
#include "ui/pictures.h"

#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

namespace {

using Draw = std::function<void(QPainter &, QSizeF)>;

// One table row: the natural size in logical pixels, used when the caller gives none, and the
// function that draws. The function is handed the size really wanted, which may differ, so most
// shapes are worked out from that argument. Each picture gets a fresh painter, so a function may
// leave its pen and brush changed; functions combined in one picture set their own.
struct Entry
{
    QSize size;
    Draw draw;
};

// A band of metal across `along` (vertical bands are lit from the left).
void metalBand(QPainter &p, QSizeF s, bool vertical, QColor dark, QColor mid, QColor light)
{
    QLinearGradient g(0, 0, vertical ? s.width() : 0, vertical ? 0 : s.height());
    g.setColorAt(0.0, dark);
    g.setColorAt(0.25, light);
    g.setColorAt(0.55, mid);
    g.setColorAt(1.0, dark.darker(130));
    p.fillRect(QRectF(QPointF(0, 0), s), g);
}

// The metal band in shades of one colour, with faint lines running the same way. Vertical means
// that the band runs up and down: its shading goes from left to right and the lines are upright.
void frame(QPainter &p, QSizeF s, bool vertical, QColor base)
{
    metalBand(p, s, vertical, base.darker(220), base, base.lighter(150));
    // Fine brushed lines along the band.
    p.setPen(QPen(QColor(255, 255, 255, 28), 0.5));
    // The lines start half a step in and lie three pixels apart: a side of 20 gets seven, at 1.5,
    // 4.5 and so on to 19.5.
    for (qreal x = 1.5; x < (vertical ? s.width() : s.height()); x += 3.0) {
        if (vertical)
            p.drawLine(QPointF(x, 0), QPointF(x, s.height()));
        else
            p.drawLine(QPointF(0, x), QPointF(s.width(), x));
    }
}

// A side strip, shaded across its width. The right one mirrors the left one's gradient, so that
// the darker edge is at the outside on both.
void sideBar(QPainter &p, QSizeF s, bool left, bool white)
{
    const QColor edge = white ? QColor(0xd8, 0xd8, 0xd8) : QColor(0x6e, 0x6e, 0x6e);
    const QColor face = white ? QColor(0xff, 0xff, 0xff) : QColor(0xc8, 0xc8, 0xc8);
    const QColor shine = white ? QColor(0xff, 0xff, 0xff) : QColor(0xf0, 0xf0, 0xf0);
    QLinearGradient g(0, 0, s.width(), 0);
    // Left runs edge at 0, shine at 0.35, face at 1; right has the same colours at 1, 0.65 and 0.
    // QLinearGradient sorts its stops by position, so the order of these calls does not matter.
    g.setColorAt(left ? 0.0 : 1.0, edge);
    g.setColorAt(left ? 0.35 : 0.65, shine);
    g.setColorAt(left ? 1.0 : 0.0, face);
    p.fillRect(QRectF(QPointF(0, 0), s), g);
    // A groove near the outer edge.
    const qreal x = left ? 3.5 : s.width() - 3.5;
    p.setPen(QPen(white ? QColor(0xb0, 0xb0, 0xb0) : QColor(0x55, 0x55, 0x55), 1));
    p.drawLine(QPointF(x, 0), QPointF(x, s.height()));
    p.setPen(QPen(QColor(255, 255, 255, 160), 1));
    // The light line lies one pixel to the right of the dark one on both sides, as if lit from one
    // direction. At width 18 the dark line is at 3.5 or 14.5.
    p.drawLine(QPointF(x + 1, 0), QPointF(x + 1, s.height()));
}

void trackScale(QPainter &p, QSizeF s)
{
    // Scale marks on both sides of the slot, longer every fifth.
    for (int i = 0; i <= 20; ++i) {
        // Twenty equal steps between margins of three pixels. At height 57 a step is 51 / 20 =
        // 2.55, so the marks run from y = 3 to y = 54, and the long ones are numbers 0, 5, 10, 15
        // and 20.
        const qreal y = 3.0 + i * (s.height() - 6.0) / 20.0;
        const qreal len = i % 5 == 0 ? 4.0 : 2.0;
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), i % 5 == 0 ? 1.0 : 0.6));
        p.drawLine(QPointF(0.5, y), QPointF(0.5 + len, y));
        p.drawLine(QPointF(s.width() - 0.5 - len, y), QPointF(s.width() - 0.5, y));
    }
}

void trackSlot(QPainter &p, QSizeF s)
{
    // Three pixels wide and centred, with one pixel left free at the top and bottom. The corner
    // radius of 1.5 is half the width, which makes the ends round.
    const QRectF slot(s.width() / 2.0 - 1.5, 1.0, 3.0, s.height() - 2.0);
    QLinearGradient g(slot.left(), 0, slot.right(), 0);
    g.setColorAt(0, QColor(0x10, 0x10, 0x10));
    g.setColorAt(1, QColor(0x48, 0x48, 0x48));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(slot, 1.5, 1.5);
}

// The slider's knob, or its ghost: a translucent plate with a dashed outline, through which the
// picture below still shows. The ghost returns early and has no centre line.
void cursorCap(QPainter &p, QSizeF s, bool ghost)
{
    // Half a pixel in on each side, so that a one-pixel outline covers whole pixels and is not cut
    // off at the picture's border.
    const QRectF r(0.5, 0.5, s.width() - 1.0, s.height() - 1.0);
    if (ghost) {
        p.setPen(QPen(QColor(0x40, 0x40, 0x40, 150), 1, Qt::DashLine));
        p.setBrush(QColor(0xff, 0xff, 0xff, 60));
        p.drawRoundedRect(r, 2, 2);
        return;
    }
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0.0, QColor(0xff, 0xff, 0xff));
    g.setColorAt(0.45, QColor(0xb4, 0xb4, 0xb4));
    g.setColorAt(0.55, QColor(0x8c, 0x8c, 0x8c));
    g.setColorAt(1.0, QColor(0xd0, 0xd0, 0xd0));
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 2, 2);
    p.setPen(QPen(QColor(0x00, 0x00, 0x00), 1.2));
    p.drawLine(QPointF(2, s.height() / 2.0), QPointF(s.width() - 2, s.height() / 2.0));
}

// An analogue meter face with its needle at level 0..10.
void meterFace(QPainter &p, QSizeF s, int level, bool big)
{
    const QRectF r(0, 0, s.width(), s.height());
    QLinearGradient dial(0, 0, 0, s.height());
    dial.setColorAt(0, QColor(0xff, 0xfb, 0xd8));
    dial.setColorAt(1, QColor(0xe8, 0xdc, 0xa0));
    p.fillRect(r, dial);
    p.setPen(QPen(QColor(0x40, 0x30, 0x10), big ? 1.5 : 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.3, 0.3, -0.3, -0.3));

    // The pivot lies below the bottom edge, so only the upper part of the needle's circle is in
    // view. The big face at 173 by 98 has it at y = 102.9 with a radius of 76.4. Changing one
    // factor without the other moves the arc within the face.
    const QPointF pivot(s.width() / 2.0, s.height() * (big ? 1.05 : 1.15));
    const qreal radius = s.height() * (big ? 0.78 : 0.85);
    const qreal from = 140.0, to = 40.0; // degrees, left to right
    // Turns a position from 0 to 1 along the scale into a point at distance rr from the pivot. The
    // angle falls from 140 to 40 degrees, so 0.5 gives 90, straight up. The sine is negated
    // because y grows downward on the screen.
    auto at = [&](qreal t, qreal rr) {
        const qreal a = (from + (to - from) * t) * M_PI / 180.0;
        return pivot + QPointF(std::cos(a), -std::sin(a)) * rr;
    };
    // The arc: green, then yellow, then red.
    const qreal arcWidth = big ? 5.0 : 1.6;
    struct Seg { qreal a, b; QColor c; };
    // The segments share their ends, and the flat caps below keep one colour from running over the
    // next.
    const Seg segs[] = {{0.0, 0.6, QColor(0x10, 0xa0, 0x10)}, {0.6, 0.8, QColor(0xe0, 0xc0, 0x00)},
                        {0.8, 1.0, QColor(0xd0, 0x10, 0x10)}};
    for (const Seg &sg : segs) {
        QPainterPath path;
        const int steps = 20;
        for (int i = 0; i <= steps; ++i) {
            // Short straight pieces stand in for the curve. The green part spans 60 degrees, so
            // each of its 20 steps turns 3 degrees.
            const QPointF pt = at(sg.a + (sg.b - sg.a) * i / steps, radius);
            if (i == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        p.setPen(QPen(sg.c, arcWidth, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(path);
    }
    if (big) {
        // Scale marks and their dB values.
        const char *marks[] = {"-\u221e", "-13", "-7", "-4", "-1", "0"};
        // Paired with the marks by index, and the loop counts to six: a new mark needs an entry in
        // both arrays and a higher limit.
        const qreal pos[] = {0.0, 0.3, 0.5, 0.65, 0.82, 1.0};
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(11);
        p.setFont(f);
        for (int i = 0; i < 6; ++i) {
            p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.2));
            // The ticks begin outside the arc: it is 5 wide and so reaches 2.5 beyond the radius.
            // The labels are centred further out still, at 18.
            p.drawLine(at(pos[i], radius + 3), at(pos[i], radius + 9));
            const QPointF t = at(pos[i], radius + 18);
            p.drawText(QRectF(t.x() - 14, t.y() - 7, 28, 14), Qt::AlignCenter, QString::fromUtf8(marks[i]));
        }
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0x30, 0x20, 0x10));
        p.drawText(QRectF(0, s.height() * 0.52, s.width(), 18), Qt::AlignCenter, QStringLiteral("dB"));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x80, 0x00, 0x00));
        p.drawEllipse(QPointF(s.width() - 12, s.height() - 12), 4, 4);
    }
    // A level outside the range leaves the needle at the nearer end. Level 7 gives 0.7, an angle
    // of 70 degrees, a little right of upright.
    const qreal t = std::clamp(level, 0, 10) / 10.0;
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), big ? 2.0 : 0.8, Qt::SolidLine, Qt::RoundCap));
    const QPointF tip = at(t, radius * 1.02);
    // The needle starts 35 percent of the way from the pivot to the tip; the part nearer the pivot
    // is left out.
    const QPointF base = pivot + (tip - pivot) * 0.35;
    p.drawLine(base, tip);
}

// One lamp of the level bar: lighter above, darker below, with an outline darker than either. All
// shades come from the one colour passed in.
void led(QPainter &p, QSizeF s, QColor c)
{
    const QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, c.lighter(160));
    g.setColorAt(0.5, c);
    g.setColorAt(1, c.darker(160));
    p.setPen(QPen(c.darker(250), 0.6));
    p.setBrush(g);
    p.drawRoundedRect(r, 1.5, 1.5);
}

// Tray pictures: two small windows, a speaker, a microphone or a meter.
void trayBase(QPainter &p, QSizeF s, QColor tint)
{
    // The highlight's centre is up and to the left of the middle, which makes the plate look
    // domed.
    QRadialGradient g(QPointF(s.width() * 0.35, s.height() * 0.3), s.width() * 0.8);
    g.setColorAt(0, tint.lighter(170));
    g.setColorAt(1, tint.darker(160));
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, s.width() - 2, s.height() - 2), 6, 6);
}

// The body fills the left half of the rectangle. The right half tells the state: two sound waves,
// or a red cross in their place.
void speaker(QPainter &p, QRectF r, bool sounding)
{
    QPainterPath body;
    body.moveTo(r.left(), r.center().y() - r.height() * 0.18);
    body.lineTo(r.left() + r.width() * 0.25, r.center().y() - r.height() * 0.18);
    body.lineTo(r.left() + r.width() * 0.5, r.top() + r.height() * 0.1);
    body.lineTo(r.left() + r.width() * 0.5, r.bottom() - r.height() * 0.1);
    body.lineTo(r.left() + r.width() * 0.25, r.center().y() + r.height() * 0.18);
    body.lineTo(r.left(), r.center().y() + r.height() * 0.18);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x10, 0x10));
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    if (sounding) {
        p.setPen(QPen(QColor(0x10, 0x10, 0x10), r.width() * 0.07, Qt::SolidLine, Qt::RoundCap));
        for (int i = 1; i <= 2; ++i) {
            const qreal rr = r.width() * 0.17 * i;
            // Qt counts arc angles in sixteenths of a degree from three o'clock, so this runs from
            // -45 to +45 degrees and opens to the right. In a rectangle 22 wide the two radii are
            // 3.74 and 7.48.
            p.drawArc(QRectF(r.left() + r.width() * 0.5 - rr, r.center().y() - rr, 2 * rr, 2 * rr), -45 * 16, 90 * 16);
        }
    } else {
        p.setPen(QPen(QColor(0xd0, 0x00, 0x00), r.width() * 0.09, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.left() + r.width() * 0.62, r.top() + r.height() * 0.3),
                   QPointF(r.right() - r.width() * 0.05, r.bottom() - r.height() * 0.3));
        p.drawLine(QPointF(r.right() - r.width() * 0.05, r.top() + r.height() * 0.3),
                   QPointF(r.left() + r.width() * 0.62, r.bottom() - r.height() * 0.3));
    }
}

void microphone(QPainter &p, QRectF r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x10, 0x10));
    const QRectF head(r.center().x() - r.width() * 0.15, r.top(), r.width() * 0.3, r.height() * 0.55);
    // A corner radius of half the width turns the rectangle into a capsule.
    p.drawRoundedRect(head, head.width() / 2, head.width() / 2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), r.width() * 0.07, Qt::SolidLine, Qt::RoundCap));
    // Half a circle counterclockwise from nine o'clock, which is the lower half: the holder under
    // the capsule. Its box ends at 0.2 + 0.55 = 0.75 of the height, where the stem begins, so the
    // three numbers go together.
    p.drawArc(QRectF(r.center().x() - r.width() * 0.27, r.top() + r.height() * 0.2, r.width() * 0.54, r.height() * 0.55),
              180 * 16, 180 * 16);
    p.drawLine(QPointF(r.center().x(), r.top() + r.height() * 0.75), QPointF(r.center().x(), r.bottom()));
}

// A red cross over `r`: muted.
void crossOut(QPainter &p, QRectF r)
{
    p.setPen(QPen(QColor(0xd0, 0x00, 0x00), r.width() * 0.12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// A mark in the lower right corner: shown (a filled dot) or hidden (a ring).
void shownMark(QPainter &p, QSizeF s, bool shown)
{
    // Fixed in pixels, not scaled: on the 32 by 32 tray pictures the dot's box starts at (21, 21).
    // It is drawn last there, so that it lies over the rest.
    const QRectF dot(s.width() - 11, s.height() - 11, 8, 8);
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
    p.setBrush(shown ? QColor(0x00, 0xff, 0x00) : QColor(0x40, 0x40, 0x40));
    p.drawEllipse(dot);
}

// Two dark plates, one above the other, with light strokes for their sliders.
void twoWindows(QPainter &p, QSizeF s)
{
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawRect(QRectF(s.width() * 0.18, s.height() * 0.2, s.width() * 0.64, s.height() * 0.26));
    p.drawRect(QRectF(s.width() * 0.24, s.height() * 0.5, s.width() * 0.52, s.height() * 0.26));
    p.setPen(QPen(QColor(0xc0, 0xc0, 0xc0), 1));
    for (int i = 0; i < 4; ++i) {
        const qreal x = s.width() * (0.26 + i * 0.14);
        p.drawLine(QPointF(x, s.height() * 0.25), QPointF(x, s.height() * 0.41));
        // The lower plate is narrower and gets three strokes, shifted by 0.04 to 0.30, 0.44 and
        // 0.58 of the width; the upper one has four, from 0.26 to 0.68.
        if (i < 3)
            p.drawLine(QPointF(x + s.width() * 0.04, s.height() * 0.55), QPointF(x + s.width() * 0.04, s.height() * 0.71));
    }
}

// The name table, filled once on the first call and not changed afterwards, so iterators and
// references into it stay valid. A name that is not here has no picture.
const QHash<QString, Entry> &table()
{
    static const QHash<QString, Entry> t = [] {
        QHash<QString, Entry> h;
        const QColor green(0x10, 0xb0, 0x20), red(0x9a, 0x38, 0x38), silver(0xc8, 0xc8, 0xc8);
        // The colours are locals of this initialiser, and the drawing functions run long after it
        // has returned. They must therefore be captured by value; a reference would dangle.
        h.insert(QStringLiteral("fondverth"), {{20, 20}, [=](QPainter &p, QSizeF s) { frame(p, s, false, green); }});
        h.insert(QStringLiteral("fondvertv"), {{20, 20}, [=](QPainter &p, QSizeF s) { frame(p, s, true, green); }});
        h.insert(QStringLiteral("bordrh"), {{16, 16}, [=](QPainter &p, QSizeF s) { frame(p, s, false, red); }});
        h.insert(QStringLiteral("bordrv"), {{16, 16}, [=](QPainter &p, QSizeF s) { frame(p, s, true, red); }});
        h.insert(QStringLiteral("fondgris"), {{20, 12}, [=](QPainter &p, QSizeF s) { frame(p, s, false, silver); }});
        h.insert(QStringLiteral("fondgrisv"), {{12, 20}, [=](QPainter &p, QSizeF s) { frame(p, s, true, silver); }});
        h.insert(QStringLiteral("silverg"), {{18, 10}, [](QPainter &p, QSizeF s) { sideBar(p, s, true, false); }});
        h.insert(QStringLiteral("silverd"), {{18, 10}, [](QPainter &p, QSizeF s) { sideBar(p, s, false, false); }});
        h.insert(QStringLiteral("whiteg"), {{18, 10}, [](QPainter &p, QSizeF s) { sideBar(p, s, true, true); }});
        h.insert(QStringLiteral("whited"), {{18, 10}, [](QPainter &p, QSizeF s) { sideBar(p, s, false, true); }});
        h.insert(QStringLiteral("leveln"), {{15, 57}, [](QPainter &p, QSizeF s) { trackScale(p, s); }});
        h.insert(QStringLiteral("levelc"), {{15, 57}, [](QPainter &p, QSizeF s) { trackSlot(p, s); }});
        h.insert(QStringLiteral("curseur"), {{18, 13}, [](QPainter &p, QSizeF s) { cursorCap(p, s, false); }});
        h.insert(QStringLiteral("curseur2"), {{18, 13}, [](QPainter &p, QSizeF s) { cursorCap(p, s, true); }});
        h.insert(QStringLiteral("redd"), {{68, 16}, [](QPainter &p, QSizeF s) {
            QLinearGradient g(0, 0, 0, s.height());
            g.setColorAt(0, QColor(0xff, 0x60, 0x60));
            g.setColorAt(0.5, QColor(0xd0, 0x00, 0x00));
            g.setColorAt(1, QColor(0x70, 0x00, 0x00));
            p.fillRect(QRectF(QPointF(0, 0), s), g);
        }});
        h.insert(QStringLiteral("okmark"), {{16, 16}, [](QPainter &p, QSizeF s) {
            // The dialog's confirm button: a green tick.
            QPainterPath tick;
            tick.moveTo(s.width() * 0.15, s.height() * 0.55);
            tick.lineTo(s.width() * 0.42, s.height() * 0.8);
            tick.lineTo(s.width() * 0.88, s.height() * 0.2);
            // The tick is drawn twice, a wide dark stroke and a narrower bright one on top. What
            // remains of the first is a rim of (3.2 - 1.8) / 2 = 0.7 on each side.
            p.setPen(QPen(QColor(0x00, 0x50, 0x00), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(tick);
            p.setPen(QPen(QColor(0x20, 0xd0, 0x20), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(tick);
        }});
        h.insert(QStringLiteral("poisson"), {{35, 90}, [](QPainter &p, QSizeF s) {
            // A blank plate over the cursor area of a line without volume.
            QLinearGradient g(0, 0, s.width(), 0);
            g.setColorAt(0, QColor(0x9a, 0x9a, 0x9a));
            g.setColorAt(0.4, QColor(0xe6, 0xe6, 0xe6));
            g.setColorAt(1, QColor(0xa8, 0xa8, 0xa8));
            p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
            p.setBrush(g);
            p.drawRoundedRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1), 3, 3);
            QPainterPath fish;
            const qreal cx = s.width() / 2, cy = s.height() / 2;
            // The figure uses fixed distances from the centre, from 14 above to 18 below, so only
            // the plate behind it grows with the size asked for.
            fish.moveTo(cx, cy - 14);
            fish.cubicTo(cx + 9, cy - 6, cx + 9, cy + 6, cx, cy + 12);
            fish.cubicTo(cx - 9, cy + 6, cx - 9, cy - 6, cx, cy - 14);
            fish.moveTo(cx, cy + 10);
            fish.lineTo(cx + 6, cy + 18);
            fish.lineTo(cx - 6, cy + 18);
            fish.closeSubpath();
            p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1.2));
            p.setBrush(QColor(0xc8, 0xc8, 0xc8));
            p.drawPath(fish);
            p.setBrush(QColor(0x50, 0x50, 0x50));
            p.drawEllipse(QPointF(cx, cy - 7), 1.2, 1.2);
        }});
        for (int n = 0; n <= 10; ++n) {
            // Eleven needle positions, each a picture of its own in a small and a big size. The
            // level is captured by value, so every function keeps its own number. The upper limit
            // matches the clamp in meterFace.
            h.insert(QStringLiteral("vuf%1").arg(n), {{25, 12}, [n](QPainter &p, QSizeF s) { meterFace(p, s, n, false); }});
            h.insert(QStringLiteral("big/vuf%1").arg(n), {{173, 98}, [n](QPainter &p, QSizeF s) { meterFace(p, s, n, true); }});
        }
        h.insert(QStringLiteral("ledg"), {{18, 6}, [](QPainter &p, QSizeF s) { led(p, s, QColor(0x00, 0xe0, 0x00)); }});
        h.insert(QStringLiteral("ledy"), {{18, 6}, [](QPainter &p, QSizeF s) { led(p, s, QColor(0xf0, 0xd0, 0x00)); }});
        h.insert(QStringLiteral("ledr"), {{18, 6}, [](QPainter &p, QSizeF s) { led(p, s, QColor(0xf0, 0x10, 0x10)); }});
        h.insert(QStringLiteral("ledbg"), {{18, 70}, [](QPainter &p, QSizeF s) {
            p.fillRect(QRectF(QPointF(0, 0), s), QColor(0x14, 0x14, 0x14));
            p.setPen(QColor(0x30, 0x30, 0x30));
            // Ten empty lamp places counted from the bottom, each 7 high: a lamp of 6 and a gap of
            // 1, which fills the height of 70 exactly. The first starts at y = 63.5, the last at
            // 0.5, and the outline has the size led draws at 18 by 6.
            for (int i = 0; i < 10; ++i)
                p.drawRoundedRect(QRectF(0.5, s.height() - 7 * (i + 1) + 0.5, s.width() - 1, 6 - 1), 1.5, 1.5);
        }});
        h.insert(QStringLiteral("peaklr"), {{32, 32}, [](QPainter &p, QSizeF s) {
            QRadialGradient g(QPointF(s.width() / 2, s.height() / 2), s.width() / 2);
            g.setColorAt(0, QColor(0xff, 0x80, 0x80));
            g.setColorAt(0.6, QColor(0xe0, 0x00, 0x00));
            // The last colour has an alpha of zero, so the glow fades out toward the rim.
            g.setColorAt(1, QColor(0x60, 0x00, 0x00, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(QRectF(QPointF(0, 0), s));
            QFont f(QStringLiteral("Arial"));
            f.setPixelSize(20);
            f.setBold(true);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(QRectF(QPointF(0, 0), s), Qt::AlignCenter, QStringLiteral("!"));
        }});
        const QSize tray(32, 32);
        const QColor playTint(0x80, 0xff, 0x80), recTint(0xff, 0x80, 0x80), vuTint(0xff, 0xf0, 0xa0);
        // Where two pictures differ only in the corner mark, the name ending in "no" has the
        // bright one: recplayno, soundyesno, recino and vuino. Go by the flag here when choosing a
        // name. The silent speaker soundnoi and the two microphones of the on-screen display have
        // no mark.
        h.insert(QStringLiteral("recplay"), {tray, [=](QPainter &p, QSizeF s) {
            trayBase(p, s, QColor(0xc0, 0xc0, 0xc0)); twoWindows(p, s); shownMark(p, s, false); }});
        h.insert(QStringLiteral("recplayno"), {tray, [=](QPainter &p, QSizeF s) {
            trayBase(p, s, QColor(0xc0, 0xc0, 0xc0)); twoWindows(p, s); shownMark(p, s, true); }});
        h.insert(QStringLiteral("soundyesi"), {tray, [=](QPainter &p, QSizeF s) {
            trayBase(p, s, playTint); speaker(p, QRectF(5, 6, 22, 20), true); shownMark(p, s, false); }});
        h.insert(QStringLiteral("soundyesno"), {tray, [=](QPainter &p, QSizeF s) {
            trayBase(p, s, playTint); speaker(p, QRectF(5, 6, 22, 20), true); shownMark(p, s, true); }});
        h.insert(QStringLiteral("soundnoi"), {tray, [=](QPainter &p, QSizeF s) {
            trayBase(p, s, playTint); speaker(p, QRectF(5, 6, 22, 20), false); }});
        h.insert(QStringLiteral("reci"), {tray, [=](QPainter &p, QSizeF s) {
            trayBase(p, s, recTint); microphone(p, QRectF(8, 5, 16, 22)); shownMark(p, s, false); }});
        h.insert(QStringLiteral("recino"), {tray, [=](QPainter &p, QSizeF s) {
            trayBase(p, s, recTint); microphone(p, QRectF(8, 5, 16, 22)); shownMark(p, s, true); }});
        // The on-screen display's microphone, sounding or muted.
        h.insert(QStringLiteral("micyes"), {tray, [=](QPainter &p, QSizeF s) {
            trayBase(p, s, recTint); microphone(p, QRectF(8, 5, 16, 22)); }});
        h.insert(QStringLiteral("micno"), {tray, [=](QPainter &p, QSizeF s) {
            trayBase(p, s, recTint); microphone(p, QRectF(8, 5, 16, 22)); crossOut(p, QRectF(5, 5, 22, 22)); }});
        h.insert(QStringLiteral("vui"), {tray, [=](QPainter &p, QSizeF s) {
            // The small meter is drawn with a moved origin; restoring it first puts the corner
            // mark at the corner of the whole picture.
            trayBase(p, s, vuTint); p.save(); p.translate(4, 9); meterFace(p, QSizeF(24, 14), 7, false); p.restore();
            shownMark(p, s, false); }});
        h.insert(QStringLiteral("vuino"), {tray, [=](QPainter &p, QSizeF s) {
            trayBase(p, s, vuTint); p.save(); p.translate(4, 9); meterFace(p, QSizeF(24, 14), 7, false); p.restore();
            shownMark(p, s, true); }});
        return h;
    }();
    return t;
}

} // namespace

namespace Pictures {

namespace {

// A picture as drawn: its name, device pixel ratio (in hundredths) and
// size.  Painting asks for pictures all the time: the key is cheap to make.
struct Key
{
    QString name;
    int dpr;
    QSize size;
    bool operator==(const Key &) const = default;
};
struct KeyHash
{
    // Ratio and size are shifted apart before they are mixed in, so that pictures of one name in
    // several sizes spread over the buckets. Equal hashes do no harm, as equality compares every
    // field.
    std::size_t operator()(const Key &k) const
    {
        return qHash(k.name) ^ (std::size_t(k.dpr) << 1) ^ (std::size_t(k.size.width()) << 12)
            ^ (std::size_t(k.size.height()) << 24);
    }
};

} // namespace

// The empty size stands for the picture's natural one.
QPixmap get(const QString &name, qreal dpr)
{
    return get(name, dpr, QSize());
}

// Returns the picture at the given logical size, drawn on the first request and copied from the
// cache later. An unknown name gives a null pixmap and is not cached.
QPixmap get(const QString &name, qreal dpr, QSize size)
{
    const auto it = table().constFind(name);
    if (it == table().constEnd())
        return {};
    // Filled in before the key is made, so that asking without a size and asking for the natural
    // size share one entry. A size with only one side at zero or below counts as empty too.
    if (size.isEmpty())
        size = it->size;
    // Painting asks for a picture every time: keep the key cheap to make.
    static std::unordered_map<Key, QPixmap, KeyHash> cache;
    // The ratio is kept as a whole number, 1.25 as 125, because comparing floating-point values
    // exactly would be brittle.
    const Key key{name, qRound(dpr * 100), size};
    if (auto cached = cache.find(key); cached != cache.end())
        return cached->second;
    // The pixmap is measured in device pixels, rounded: 25 by 12 at 1.25 gives 31 by 15. Setting
    // the ratio afterwards lets the drawing functions work in logical units.
    QPixmap pix(size * dpr);
    pix.setDevicePixelRatio(dpr);
    // A new pixmap's contents are undefined, and many pictures leave parts uncovered.
    pix.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is copied into the cache and returned.
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        it->draw(p, QSizeF(size));
    }
    cache.emplace(key, pix);
    return pix;
}

// Finds the logical rectangle to repaint when one picture replaces another, by comparing their
// pixels. Identical pictures give an empty rectangle. If either is missing or their device sizes
// differ, the answer is the whole area of the new picture, or of the old one when there is no new
// one.
QRect changed(const QString &from, const QString &to, qreal dpr, QSize size)
{
    const QPixmap a = get(from, dpr, size);
    const QPixmap b = get(to, dpr, size);
    const QRect whole(QPoint(0, 0), (b.isNull() ? a : b).deviceIndependentSize().toSize());
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return whole;
    // The ratio and size inside the first key hold for both pictures. The order of the names
    // counts, so the way back is a separate entry.
    struct Change
    {
        Key from;
        QString to;
        bool operator==(const Change &) const = default;
    };
    struct ChangeHash
    {
        // The shift keeps two equal names from cancelling out and gives the two directions
        // different hashes as a rule.
        std::size_t operator()(const Change &c) const { return KeyHash()(c.from) ^ (qHash(c.to) << 5); }
    };
    static std::unordered_map<Change, QRect, ChangeHash> cache;
    const Change key{{from, qRound(dpr * 100), size}, to};
    if (auto cached = cache.find(key); cached != cache.end())
        return cached->second;
    // Both images are brought to the same 32-bit layout, so that a row can be read as QRgb values
    // and compared directly.
    const QImage ia = a.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage ib = b.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The box starts inside out: the first differing pixel sets all four sides, and right stays at
    // -1 if there is none.
    int left = ia.width(), right = -1, top = ia.height(), bottom = -1;
    for (int y = 0; y < ia.height(); ++y) {
        const auto *ra = reinterpret_cast<const QRgb *>(ia.constScanLine(y));
        const auto *rb = reinterpret_cast<const QRgb *>(ib.constScanLine(y));
        for (int x = 0; x < ia.width(); ++x) {
            if (ra[x] != rb[x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    QRect r;
    if (right >= 0) {
        // Device pixels to logical ones, outward.
        const qreal d = a.devicePixelRatio();
        // At a ratio of 1.5, device columns 4 to 10 become logical 2 to 7, which cover device
        // columns 3 to 12. Rounding outward can pass the edge: a picture 25 wide has 38 device
        // columns, and the last one gives logical column 25. The intersection cuts that back to
        // 24.
        r = QRect(QPoint(int(std::floor(left / d)), int(std::floor(top / d))),
                  QPoint(int(std::ceil((right + 1) / d)) - 1, int(std::ceil((bottom + 1) / d)) - 1))
                .intersected(whole);
    }
    cache.emplace(key, r);
    return r;
}

// True when every pixel is fully opaque, so that nothing behind the picture can show through. An
// unknown name gives false, and that answer is cached as well. The size goes into the key as
// given, so an empty one and the natural one are held separately.
bool opaque(const QString &name, qreal dpr, QSize size)
{
    static std::unordered_map<Key, bool, KeyHash> cache;
    const Key key{name, qRound(dpr * 100), size};
    if (auto cached = cache.find(key); cached != cache.end())
        return cached->second;
    const QImage image = get(name, dpr, size).toImage().convertToFormat(QImage::Format_ARGB32);
    bool covers = !image.isNull();
    // The flag is part of both loop conditions, so the scan ends at the first pixel that is not
    // opaque.
    for (int y = 0; covers && y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; covers && x < image.width(); ++x)
            covers = qAlpha(row[x]) == 255;
    }
    cache.emplace(key, covers);
    return covers;
}

// The natural size in logical pixels, read from the table without drawing anything; an invalid
// QSize for an unknown name.
QSize size(const QString &name)
{
    const auto it = table().constFind(name);
    return it == table().constEnd() ? QSize() : it->size;
}

QStringList names()
{
    QStringList list = table().keys();
    // A QHash has no fixed order, so sorting makes the list the same each time. It goes by
    // characters, which puts vuf10 before vuf2.
    list.sort();
    return list;
}

} // namespace Pictures
