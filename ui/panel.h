// A flat panel with a colour, a caption, an inner bevel and an integer Tag.
//
// Strip state lives in these panels (in-use flags and control positions in
// Tag, on/off states in the colour and the bevel), so the colour is kept as
// a 0x00BBGGRR colour value: red is 255, lime 0x00FF00, silver 0xC0C0C0.
#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

using TColor = int;
constexpr TColor clBlack = 0x000000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clWhite = 0xFFFFFF;

// The screen colour of a 0x00BBGGRR value.
inline QColor toQColor(TColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

enum class TBevel { bvNone, bvLowered, bvRaised };

class TPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Tag MEMBER Tag)
public:
    explicit TPanel(QWidget *parent = nullptr, const char *name = nullptr);

    int Tag = 0;
    // Corner radius in pixels: 0 for a square panel.
    int Radius = 0;

    TColor Color() const { return FColor; }
    void setColor(TColor color);
    QString Caption() const { return FCaption; }
    void setCaption(const QString &caption);
    TBevel BevelInner() const { return FBevelInner; }
    void setBevelInner(TBevel bevel);

    // Mouse handlers the windows attach.  A panel keeps the mouse to itself
    // whether or not it has a handler: a press on it never reaches the
    // window underneath, so it never starts moving the window.
    std::function<void(QMouseEvent *)> OnMouseDown;
    std::function<void(QMouseEvent *)> OnMouseMove;
    std::function<void(QMouseEvent *)> OnMouseUp;
    std::function<void(QWheelEvent *)> OnWheel;
    // Anything else the panel is told (hide, lost mouse grab, hint request);
    // returns true when it handled the event.
    std::function<bool(QEvent *)> OnEvent;

    // A panel that works as a button from the keyboard too: Tab reaches it,
    // Space or Enter presses and releases it, and the focus shows as a
    // dotted frame while it came from the keyboard.
    void setPressable(bool pressable);
    bool pressable() const { return FPressable; }
    // A held key presses again and again (the row's arrows); other panels
    // take one press per key stroke, so a held Space never toggles a mute
    // on and off, nor the panel the focus goes to next.
    bool RepeatsHeld = false;

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    bool FPressable = false;
    bool keyboardFocus = false;
    TColor FColor = clSilver;
    QString FCaption;
    TBevel FBevelInner = TBevel::bvNone;
};
