// Small widgets of the mixer windows: pictures, masked edits, flat step
// buttons, labels and the rotary knob.  Each keeps the state the program
// reads back (a picture's name, a Tag, a knob's position).
#pragma once

#include "ui/panel.h"

#include <QCheckBox>
#include <QHash>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

// An image that shows one picture of the picture store by name, or none.
class TImage : public QWidget
{
    Q_OBJECT
public:
    explicit TImage(QWidget *parent, const char *name, QRect geometry = {});

    QString Picture() const { return FPicture; }
    void setPicture(const QString &name); // empty: no picture
    bool Stretch = false;

    std::function<void(QMouseEvent *)> OnMouseDown;
    std::function<void(QMouseEvent *)> OnMouseMove;
    std::function<void(QMouseEvent *)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QString FPicture;
    void coverWhenOpaque();
};

// A two-digit value edit: at most two digits, nothing else accepted.
class TMaskEdit : public QLineEdit
{
    Q_OBJECT
public:
    TMaskEdit(QWidget *parent, const char *name, QRect geometry);

    // Sets the text; setting the text it already shows is no change.
    void setText2(const QString &t);
    // Sets the value `delta` higher, kept within 0 ... top().
    void stepBy(int delta);
    // The value it shows: its number, or above 99 (where the top allows) the
    // value behind its "++".
    int number() const;
    // Shows `n`: above 99 as "++" with the percent in the hint.  A change of
    // the value behind "++" is a change of the text as well.
    void setNumber(int n);
    // The highest value it goes to: 99, or up to 150 on a line that can go
    // past 100 % where the user allows it.
    int top() const { return FTop; }
    void setTop(int t) { FTop = t; }
    // Shows a value read from the card as `t` without running the write
    // path: showing a value changes nothing on the card.
    void showRead(const QString &t, int32_t raw);
    void showReadNumber(int n, int32_t raw);
    // The card's exact value while the edit still shows what was read from
    // it (so writing an untouched channel leaves it as it is), else none.
    std::optional<int32_t> readValue() const;
    // The value just written for the text it shows: a write carrying this
    // channel along keeps it exactly, as it keeps a value read.
    void holds(int32_t raw);

protected:
    // A click into the small edit selects its value, so typing replaces it.
    void focusInEvent(QFocusEvent *e) override;
    // Up and Down step the value by one, Page Up and Page Down by ten, Home
    // and End set 99 and 0: every change of the text is written at once.
    void keyPressEvent(QKeyEvent *e) override;

private:
    QString FReadText;
    int32_t FReadRaw = -1;
    int FTop = 99;
    int FOver = 0; // the value behind "++", 0 when it shows a number
    int FReadOver = 0;
    QString FHint; // the hint without the percent
};

// A small flat button with an arrow (step buttons).
class TSpeedButton : public QWidget
{
    Q_OBJECT
public:
    enum class Arrow { Up, Down };
    TSpeedButton(QWidget *parent, const char *name, QRect geometry, Arrow arrow);

    std::function<void()> OnClick;
    std::function<void()> OnMouseDown;
    std::function<void()> OnMouseUp;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    Arrow arrow;
    bool down = false;
};

// A label that reports presses (the strips' name labels).
class TLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    std::function<void(QMouseEvent *)> OnMouseDown;
    std::function<void(QMouseEvent *)> OnMouseUp;
    // A text too wide keeps its start and ends with an ellipsis, instead of
    // losing both ends to a centred clip.  text() stays whole.
    bool ElideRight = false;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void drawText(QPainter &p);
    // Each text it showed, as drawn, while nothing else of its look
    // changed: a number that follows the level is shaped once per value,
    // not at every change.  Kept from its third text on.
    struct Look
    {
        QSize size;
        qreal dpr = 0;
        QFont font;
        QColor color;
        bool enabled = true, elide = false;
        Qt::Alignment alignment;
        QMargins margins;
        bool operator==(const Look &) const = default;
    };
    Look cachedLook;
    QHash<QString, QPixmap> cachedTexts;
    QString lastPaintedText;
    int textChanges = 0; // texts painted, up to 3
};

// Buttons, check boxes and menu items read "&" as a shortcut marker; card
// and line names carry it literally ("R&D").  literalCaption() gives the
// text to set for a name, shownCaption() the name back from such a text.
inline QString literalCaption(QString name)
{
    return name.replace(QLatin1Char('&'), QLatin1String("&&"));
}
inline QString shownCaption(QString text)
{
    return text.replace(QLatin1String("&&"), QLatin1String("&"));
}

// A label with a name, font size in pixels and alignment.  Its text shows
// as it is, never as markup.
TLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, QRect geometry,
                  int pixelSize = 11, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
                  const QString &family = QStringLiteral("Arial"));

// A rotary knob: drag up or right, or turn the wheel, to raise it.  It
// reports every change of its position within its range.
class TRotaryKnob : public QWidget
{
    Q_OBJECT
public:
    TRotaryKnob(QWidget *parent, const char *name, QRect geometry, int min, int max);

    int Tag = 0;
    int Position() const { return FPosition; }
    void setPosition(int position); // kept within the range; runs OnChange on a change
    int Min() const { return FMin; }
    int Max() const { return FMax; }

    std::function<void()> OnChange;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void changeEvent(QEvent *e) override;
    // Up and Down turn the focused knob a notch, as the wheel does.
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    int FMin, FMax;
    int FPosition;
    QPoint dragStart;
    int dragStartPosition = 0;
    bool dragging = false;
};

// The tray menu: a vertical banner down its left side, green to lime, with
// the author's name.
class TBannerMenu : public QMenu
{
    Q_OBJECT
public:
    explicit TBannerMenu(QWidget *parent = nullptr);
    static constexpr int BannerWidth = 20;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// The application's style with hints drawn as rounded balloons with a black
// border on the tool tip colour.
class TBalloonHintStyle : public QProxyStyle
{
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};

// A check box on a coloured background (the visible-channels dialog).
class TCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    TCheckBox(QWidget *parent, const char *name, const QString &caption, QRect geometry, TColor background);
    // A caption too long for the box ends with an ellipsis, and its hint
    // gives it whole; text() stays whole.
    bool event(QEvent *e) override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QColor FBackground;
};
