/*
 * Keeps what is to be shown in a handful of fields and paints the panel from them. Both entry
 * points, one for a value and one for a device, set the whole set of fields and then go through
 * showNow(), which places the panel, asks for a repaint and restarts the hide timer. An empty
 * title marks a value and a filled one a device; text() and paintEvent() both branch on that.
 */
#include "ui/osd.h"

#include "ui/pictures.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int Leds = 20;
constexpr int Border = 8;
} // namespace

TOsd::TOsd(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                          | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
{
    setObjectName(QStringLiteral("osd"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(260, 72);
    hideTimer = new QTimer(this);
    hideTimer->setSingleShot(true);
    hideTimer->setInterval(1500);
    // The timer is single-shot, so the panel hides once and stays hidden until the next showNow().
    connect(hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

QString TOsd::valueText(int v)
{
    // 99 gives "99", while 100 gives "100 %".
    return v > 99 ? QCoreApplication::translate("OSD", "%1 %").arg(v) : QString::number(v);
}

QString TOsd::text() const
{
    if (!title.isEmpty())
        return name;
    return muted ? QStringLiteral("%1: %2, muted").arg(name, valueText(value))
                 : QStringLiteral("%1: %2").arg(name, valueText(value));
}

QString TOsd::picture() const
{
    if (microphone)
        return muted ? QStringLiteral("micno") : QStringLiteral("micyes");
    return muted ? QStringLiteral("soundnoi") : QStringLiteral("soundyesno");
}

void TOsd::showValue(const QString &n, int v, bool m, bool mic, bool b, bool c)
{
    name = n;
    // Clearing the title switches text() and paintEvent() back to a value after a device was
    // shown.
    title.clear();
    value = std::clamp(v, 0, 150);
    muted = m;
    microphone = mic;
    black = b;
    colored = c;
    showNow();
}

void TOsd::showDevice(const QString &n, const QString &t, bool mic, bool b, bool c)
{
    name = n;
    title = t;
    // A device has no level, and muted must be reset too, or picture() would keep the muted icon
    // of an earlier value.
    value = 0;
    muted = false;
    microphone = mic;
    black = b;
    colored = c;
    showNow();
}

void TOsd::showNow()
{
    setToolTip(text());
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    // screenAt() gives null when the pointer lies on no screen; the primary screen stands in.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // Centred across, an eighth of the usable height above its bottom edge. An area of 1920 x
        // 1040 at the origin puts the 260 x 72 panel at x 830, y 1040 - 72 - 130 = 838.
        move(area.x() + (area.width() - width()) / 2, area.y() + area.height() - height() - area.height() / 8);
    }
    update();
    show();
    raise();
    // Starting a running timer restarts it, so a quick run of changes keeps the panel up until 1.5
    // s after the last one.
    hideTimer->start();
}

void TOsd::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const qreal dpr = devicePixelRatioF();
    const QColor ground = black ? Qt::black : Qt::white;
    const QColor ink = black ? Qt::white : Qt::black;
    p.fillRect(rect(), ground);

    // The frame of the looks: coloured or silver bars.
    const QString across = colored ? QStringLiteral("fondverth") : QStringLiteral("fondgris");
    const QString down = colored ? QStringLiteral("fondvertv") : QStringLiteral("fondgrisv");
    p.drawPixmap(0, 0, Pictures::get(across, dpr, QSize(width(), Border)));
    p.drawPixmap(0, height() - Border, Pictures::get(across, dpr, QSize(width(), Border)));
    // Drawn after the horizontal bars, so the vertical ones cover the corners.
    p.drawPixmap(0, 0, Pictures::get(down, dpr, QSize(Border, height())));
    p.drawPixmap(width() - Border, 0, Pictures::get(down, dpr, QSize(Border, height())));

    // The speaker or the microphone, sounding or muted.
    const QPixmap icon = Pictures::get(picture(), dpr, QSize(32, 32));
    p.drawPixmap(Border + 6, (height() - 32) / 2, icon);

    // The name and the value.
    const int left = Border + 6 + 32 + 8;
    const int right = width() - Border - 6;
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.setPen(ink);
    if (!title.isEmpty()) {
        // A device: what it is above, its name large below.
        p.drawText(QRect(left, Border + 4, right - left, 18), Qt::AlignLeft | Qt::AlignVCenter, title);
        f.setPixelSize(15);
        p.setFont(f);
        // Measured after the larger font is set, so the name is shortened to the size it is drawn
        // in.
        p.drawText(QRect(left, Border + 24, right - left, 28), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(name, Qt::ElideRight, right - left));
        return;
    }
    const QString caption = muted ? QCoreApplication::translate("OSD", "mute") : valueText(value);
    // The name gives up 40 px on the right, where the caption stands on the same row.
    p.drawText(QRect(left, Border + 4, right - left, 18), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(name, Qt::ElideRight, right - left - 40));
    p.drawText(QRect(left, Border + 4, right - left, 18), Qt::AlignRight | Qt::AlignVCenter, caption);

    // The value as a row of the meters' lamps: green, then yellow, then red.
    const int ledWidth = (right - left) / Leds;
    // Rounds up, so 1 already lights a lamp and 0 lights none: 50 gives 1098 / 99 = 11. Values
    // from 95 up light all 20, and the cap holds those past 99 to that.
    const int lit = muted ? 0 : std::min(Leds, (value * Leds + 98) / 99);
    for (int i = 0; i < Leds; ++i) {
        // Lamps 0 to 13 are green, 14 to 17 yellow, 18 and 19 red. Unlit ones are drawn in their
        // own colour, only fainter.
        const QString lamp = i < Leds * 7 / 10 ? QStringLiteral("ledg")
                             : i < Leds * 9 / 10 ? QStringLiteral("ledy")
                                                 : QStringLiteral("ledr");
        p.setOpacity(i < lit ? 1.0 : 0.2);
        p.drawPixmap(left + i * ledWidth, height() - Border - 20, Pictures::get(lamp, dpr, QSize(ledWidth - 2, 10)));
    }
}
