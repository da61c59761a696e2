/*
 * Paints small custom controls and turns mouse, wheel and key input into state changes that owners
 * hear through optional callbacks or Qt signals. The pattern is the same in the pictures, buttons
 * and knob: a handler or setter stores the new state, asks for a repaint, and paintEvent() later
 * draws from that state alone. The value edit adds a second path, for values read from the card:
 * they are shown with signals blocked and remembered with their raw value, so showing them
 * triggers no write. Labels and check boxes measure their text against the room they have and
 * shorten only what is painted, leaving text() whole.
 */
#include "ui/widgets.h"

#include "strips/volumescale.h"
#include "ui/pictures.h"

#include <QCoreApplication>
#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// ------------------------------------------------------------------ TImage

TImage::TImage(QWidget *parent, const char *name, QRect geometry) : QWidget(parent)
{
    if (name)
        setObjectName(QLatin1String(name));
    if (!geometry.isNull())
        setGeometry(geometry);
}

void TImage::setPicture(const QString &name)
{
    // Setting the same name again ends here, so a caller may set the picture at every update
    // without causing repaints.
    if (name == FPicture)
        return;
    const QString before = FPicture;
    FPicture = name;
    // The opaque attribute has to match the new picture before it is painted. Left over from an
    // opaque picture, it would keep Qt from drawing the background under a transparent one, and
    // old pixels would show through.
    coverWhenOpaque();
    // A meter's needle moves over a small part of its face: only that part
    // is painted again and sent to the screen.
    if (before.isEmpty() || name.isEmpty() || !isVisible())
        update();
    else
        update(Pictures::changed(before, name, devicePixelRatioF(), Stretch ? size() : QSize()));
}

void TImage::coverWhenOpaque()
{
    // What a picture covers whole is not painted under it first.
    const QSize drawn = Stretch ? size() : Pictures::size(FPicture);
    // Qt skips the background under this attribute, so it may be set only when the picture fills
    // the widget. An unstretched 20x20 picture in a 30x20 widget fails the width test, and an
    // empty name fails at once because paintEvent() then draws nothing.
    setAttribute(Qt::WA_OpaquePaintEvent,
                 !FPicture.isEmpty() && drawn.width() >= width() && drawn.height() >= height()
                     && Pictures::opaque(FPicture, devicePixelRatioF(), Stretch ? size() : QSize()));
}

void TImage::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The answer depends on the size: a widget grown past its unstretched picture has an uncovered
    // border again and needs its background.
    coverWhenOpaque();
}

void TImage::paintEvent(QPaintEvent *)
{
    if (FPicture.isEmpty())
        return;
    QPainter p(this);
    // A stretched picture is drawn at the widget's size, once: scaling it at
    // every paint cost a smooth scale (run on a thread pool) each time.
    p.drawPixmap(0, 0, Stretch ? Pictures::get(FPicture, devicePixelRatioF(), size())
                               : Pictures::get(FPicture, devicePixelRatioF()));
}

void TImage::mousePressEvent(QMouseEvent *e)
{
    // An event left ignored goes on to the parent widget, so a picture without a handler does not
    // swallow presses. The move and release handlers do the same.
    if (OnMouseDown)
        OnMouseDown(e);
    else
        e->ignore();
}

void TImage::mouseMoveEvent(QMouseEvent *e)
{
    if (OnMouseMove)
        OnMouseMove(e);
    else
        e->ignore();
}

void TImage::mouseReleaseEvent(QMouseEvent *e)
{
    if (OnMouseUp)
        OnMouseUp(e);
    else
        e->ignore();
}

// --------------------------------------------------------------- TMaskEdit

TMaskEdit::TMaskEdit(QWidget *parent, const char *name, QRect geometry) : QLineEdit(parent)
{
    setObjectName(QLatin1String(name));
    setGeometry(geometry);
    setMaxLength(2);
    // The validator restricts what the user types, not setText(). That is how setNumber() can show
    // "++", which the pattern would refuse from the keyboard. Blanks and an empty field are
    // accepted too.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,2}")), this));
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setTextMargins(0, 0, 0, 0);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Focus comes with a click, not with the window's activation.
    setFocusPolicy(Qt::ClickFocus);
    // A number typed over "++" ends the value behind it, and its hint.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &t) {
        // setNumber() also emits textChanged while "++" stays in place; comparing the text keeps
        // FOver alive in that case and ends it only when something else is shown.
        if (FOver > 0 && t != VolumeScale::overText()) {
            FOver = 0;
            setToolTip(FHint);
        }
    });
}

void TMaskEdit::setText2(const QString &t)
{
    if (t != text())
        setText(t);
}

void TMaskEdit::showRead(const QString &t, int32_t raw)
{
    const QSignalBlocker quiet(this);
    setText2(t);
    FReadText = t;
    FReadRaw = raw;
}

void TMaskEdit::showReadNumber(int n, int32_t raw)
{
    // Blocking covers this object's own textChanged connection as well, so the cleanup done in the
    // constructor's lambda does not run here. setNumber() therefore clears FOver and the hint
    // itself.
    const QSignalBlocker quiet(this);
    setNumber(n);
    holds(raw);
}

// Takes a snapshot that readValue() compares with later. The value behind "++" is part of it
// because 101 and 150 show the same text. Call it after the text is set, since it records what is
// shown at that moment.
void TMaskEdit::holds(int32_t raw)
{
    FReadText = text();
    FReadOver = FOver;
    FReadRaw = raw;
}

std::optional<int32_t> TMaskEdit::readValue() const
{
    // A negative raw value means that nothing was read. Suppose 130 was read: the text is "++" and
    // FReadOver is 130. Moving to 131 leaves the text alone, yet FOver now differs and the raw
    // value no longer applies. Going back to 130 makes it valid again.
    if (FReadRaw < 0 || text() != FReadText || FOver != FReadOver)
        return std::nullopt;
    return FReadRaw;
}

int TMaskEdit::number() const
{
    // FOver counts only while "++" is still shown; with any other text the number comes from the
    // text itself.
    return FOver > 0 && text() == VolumeScale::overText() ? FOver : VolumeScale::editNumber(text());
}

void TMaskEdit::setNumber(int n)
{
    if (n <= VolumeScale::Top) {
        if (FOver > 0) {
            FOver = 0;
            setToolTip(FHint);
        }
        setText2(QString::number(n));
        return;
    }
    // The plain hint is saved only on the way from an ordinary number into "++". Saving it again
    // when going from 120 to 130 would store the "120 %" line as part of the hint, and the lines
    // would pile up.
    if (FOver == 0)
        FHint = toolTip();
    // Compared before FOver is overwritten, as afterwards the old value is gone.
    const bool same = FOver == n && text() == VolumeScale::overText();
    // Stored before the text changes, because listeners of textChanged may call number() and must
    // get the new value.
    FOver = n;
    const QString percent = QCoreApplication::translate("Strip", "%1 %").arg(n);
    setToolTip(FHint.isEmpty() ? percent : percent + QLatin1Char('\n') + FHint);
    // Three cases: from a number, setText() emits the change; from one value behind "++" to
    // another the text is identical, so QLineEdit would stay silent and the signal is sent by
    // hand; for the same value again nothing is sent.
    if (text() != VolumeScale::overText())
        setText(VolumeScale::overText());
    else if (!same)
        Q_EMIT textChanged(text());
}

void TMaskEdit::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    // Selecting waits for the event loop, because the mouse press that brought the focus is
    // handled after this event and would place the cursor, dropping a selection made here.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void TMaskEdit::stepBy(int delta)
{
    // Starting from number() lets a step continue from the value behind "++", such as 120, instead
    // of from the text.
    setNumber(VolumeScale::stepped(number(), delta, FTop));
}

void TMaskEdit::keyPressEvent(QKeyEvent *e)
{
    // Arrow keys on the numeric keypad carry KeypadModifier, so it is masked out and they step
    // too. With Shift, Ctrl or another modifier the key keeps its usual meaning in a line edit.
    if (e->modifiers() & ~Qt::KeypadModifier) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_Up: stepBy(1); break;
    case Qt::Key_Down: stepBy(-1); break;
    case Qt::Key_PageUp: stepBy(10); break;
    case Qt::Key_PageDown: stepBy(-10); break;
    case Qt::Key_Home: setText2(QStringLiteral("99")); break;
    case Qt::Key_End: setText2(QStringLiteral("0")); break;
    // Returns before the selectAll() below; otherwise the first typed digit would be selected and
    // the second would replace it.
    default: QLineEdit::keyPressEvent(e); return;
    }
    selectAll();
}

// ------------------------------------------------------------ TSpeedButton

TSpeedButton::TSpeedButton(QWidget *parent, const char *name, QRect geometry, Arrow arrow)
    : QWidget(parent), arrow(arrow)
{
    setObjectName(QLatin1String(name));
    setGeometry(geometry);
}

void TSpeedButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel puts the one-pixel outline on pixel centres, so antialiasing does not spread
    // it over two rows.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, down ? QColor(0x90, 0x90, 0x90) : QColor(0xf2, 0xf2, 0xf2));
    g.setColorAt(1, down ? QColor(0xb8, 0xb8, 0xb8) : QColor(0xa8, 0xa8, 0xa8));
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.setBrush(g);
    p.drawRoundedRect(r, 1.5, 1.5);
    const QColor ink = isEnabled() ? QColor(0x10, 0x10, 0x10) : QColor(0x80, 0x80, 0x80);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    const qreal cx = width() / 2.0, cy = height() / 2.0;
    QPolygonF tri;
    if (arrow == Arrow::Up)
        tri << QPointF(cx - 2.5, cy + 1.5) << QPointF(cx + 2.5, cy + 1.5) << QPointF(cx, cy - 1.5);
    else
        tri << QPointF(cx - 2.5, cy - 1.5) << QPointF(cx + 2.5, cy - 1.5) << QPointF(cx, cy + 1.5);
    p.drawPolygon(tri);
}

void TSpeedButton::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    down = true;
    update();
    if (OnMouseDown)
        OnMouseDown();
}

void TSpeedButton::mouseReleaseEvent(QMouseEvent *e)
{
    // A release counts only after a left press on this button, so OnMouseUp never runs without a
    // preceding press.
    if (e->button() != Qt::LeftButton || !down)
        return;
    down = false;
    update();
    // Runs even when the pointer has left the button, so whatever OnMouseDown began can be ended.
    // OnClick comes after it and needs the release to be inside.
    if (OnMouseUp)
        OnMouseUp();
    if (rect().contains(e->position().toPoint()) && OnClick)
        OnClick();
}

void TSpeedButton::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        update();
}

// ------------------------------------------------------------------ labels

void TLabel::paintEvent(QPaintEvent *e)
{
    // Only a label whose text keeps changing (a level's number, a count) is
    // drawn from pictures: a picture's text is smoothed in grey, where a
    // desktop may smooth the others' for its screen's subpixels.
    if (text() != lastPaintedText) {
        lastPaintedText = text();
        // Counts changes between paints, not distinct texts, and stops at 3. A label painted as
        // "5", "6" and "7" uses pictures from "7" on; one that keeps its caption stays at 1.
        textChanges = std::min(textChanges + 1, 3);
    }
    const bool selectable =
        textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable);
    // These are cases drawText() does not reproduce, such as markup, wrapping, pixmaps or a frame,
    // so QLabel paints them. The one exception is a text to be shortened, which is drawn below
    // without being cached.
    if (textChanges < 3 || selectable || text().isEmpty() || !pixmap().isNull() || movie() || textFormat() != Qt::PlainText
        || wordWrap() || indent() > 0 || frameShape() != QFrame::NoFrame) {
        const QRect area = contentsRect();
        const QString whole = text().trimmed();
        if (!ElideRight || fontMetrics().horizontalAdvance(whole) <= area.width()) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter p(this);
        drawText(p);
        return;
    }
    const Look look{size(), devicePixelRatioF(), font(), palette().color(foregroundRole()), isEnabled(), ElideRight,
                    alignment(), contentsMargins() + QMargins(margin(), margin(), margin(), margin())};
    // Look holds what the pixels depend on besides the text. When any of it differs, the stored
    // pictures are all outdated, so the whole cache goes.
    if (!(look == cachedLook)) {
        cachedTexts.clear();
        cachedLook = look;
    }
    auto it = cachedTexts.constFind(text());
    if (it == cachedTexts.constEnd()) {
        // Bounds the memory for labels with endlessly varying text: at 64 pictures the cache
        // starts afresh.
        if (cachedTexts.size() >= 64)
            cachedTexts.clear();
        // Allocated in device pixels: a 40x12 label at a ratio of 1.5 gets 60x18 pixels. With the
        // ratio set on the pixmap, drawing still uses the label's own coordinates.
        QPixmap drawn(size() * look.dpr);
        drawn.setDevicePixelRatio(look.dpr);
        drawn.fill(Qt::transparent);
        QPainter p(&drawn);
        // A painter on a pixmap does not start with the label's font, as one opened on the widget
        // does.
        p.setFont(font());
        drawText(p);
        // Painting has to end before the pixmap is copied into the hash, since it must not be
        // shared while a painter is active on it.
        p.end();
        it = cachedTexts.insert(text(), drawn);
    }
    QPainter p(this);
    p.drawPixmap(0, 0, *it);
}

// Used for both direct and cached painting, so the two look alike in layout. Expects the painter
// to have the label's font already.
void TLabel::drawText(QPainter &p)
{
    const QRect area = contentsRect();
    const QString whole = text().trimmed();
    if (!ElideRight || fontMetrics().horizontalAdvance(whole) <= area.width()) {
        // As a plain text label draws it.
        style()->drawItemText(&p, area.adjusted(margin(), margin(), -margin(), -margin()),
                              int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(), isEnabled(),
                              text(), foregroundRole());
        return;
    }
    p.setPen(palette().color(foregroundRole()));
    // A shortened text is aligned left whatever the label's alignment, so its beginning stays
    // visible.
    p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(whole, Qt::ElideRight, area.width()));
}

void TLabel::mousePressEvent(QMouseEvent *e)
{
    if (OnMouseDown)
        OnMouseDown(e);
    else
        QLabel::mousePressEvent(e);
}

void TLabel::mouseReleaseEvent(QMouseEvent *e)
{
    if (OnMouseUp)
        OnMouseUp(e);
    else
        QLabel::mouseReleaseEvent(e);
}

// The parent owns the label. It ignores the mouse as made here: for OnMouseDown or OnMouseUp to
// run, the caller must first clear WA_TransparentForMouseEvents. Plain text format is also one of
// the conditions for TLabel's cached painting.
TLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, QRect geometry, int pixelSize,
                  Qt::Alignment alignment, const QString &family)
{
    auto *label = new TLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    label->setTextFormat(Qt::PlainText);
    QFont f(family);
    f.setPixelSize(pixelSize);
    label->setFont(f);
    // Labels let the mouse through to the window, so they can drag it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// ------------------------------------------------------------- TRotaryKnob

TRotaryKnob::TRotaryKnob(QWidget *parent, const char *name, QRect geometry, int min, int max)
    : QWidget(parent), FMin(min), FMax(max), FPosition(std::clamp(32767, min, max))
{
    setObjectName(QLatin1String(name));
    setGeometry(geometry);
    // Focus comes with a click; the focused knob shows a ring.
    setFocusPolicy(Qt::ClickFocus);
}

// Dragging, wheel and keys all end up here, so clamping and notification live in one place.
// OnChange runs for calls from the program too. A handler that sets the same position again stops
// at the equality test and does not recurse. The range must have FMin no greater than FMax, as
// std::clamp requires.
void TRotaryKnob::setPosition(int position)
{
    position = std::clamp(position, FMin, FMax);
    if (position == FPosition)
        return;
    FPosition = position;
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent changed(this, FPosition);
        QAccessible::updateAccessibility(&changed);
    }
    if (OnChange)
        OnChange();
}

void TRotaryKnob::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The two pixels spared leave room for the scale dots, whose centres lie on the edge of this
    // square's circle.
    const qreal side = std::min(width(), height()) - 2.0;
    const QRectF face((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    const QPointF c = face.center();
    // Scale dots from 7 o'clock to 5 o'clock.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    for (int i = 0; i <= 10; ++i) {
        // Eleven dots, 27 degrees apart: i = 0 gives 225 degrees (lower left), i = 5 gives 90
        // (top) and i = 10 gives -45 (lower right). The sine is negated because y grows downwards
        // on the screen.
        const qreal a = (225.0 - i * 27.0) * M_PI / 180.0;
        p.drawEllipse(c + QPointF(std::cos(a), -std::sin(a)) * (side / 2.0), 0.7, 0.7);
    }
    const QRectF cap = face.adjusted(3, 3, -3, -3);
    QRadialGradient g(cap.center() - QPointF(cap.width() / 5, cap.height() / 5), cap.width());
    g.setColorAt(0, isEnabled() ? QColor(0xfa, 0xfa, 0xfa) : QColor(0xd8, 0xd8, 0xd8));
    g.setColorAt(0.6, QColor(0xa0, 0xa0, 0xa0));
    g.setColorAt(1, QColor(0x50, 0x50, 0x50));
    p.setBrush(g);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    p.drawEllipse(cap);
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x20, 0xc0, 0x20), 1, Qt::DotLine));
        p.drawEllipse(cap.adjusted(-1.5, -1.5, 1.5, 1.5));
    }
    // A range of a single value would divide by zero, so its pointer rests at the start. For 0 to
    // 65535, position 32767 gives about 0.5, and the angle 225 - 135 = 90 degrees points straight
    // up.
    const qreal span = FMax > FMin ? double(FPosition - FMin) / (FMax - FMin) : 0.0;
    const qreal a = (225.0 - span * 270.0) * M_PI / 180.0;
    const QPointF dir(std::cos(a), -std::sin(a));
    p.setPen(QPen(isEnabled() ? QColor(0xd0, 0x10, 0x10) : QColor(0x70, 0x70, 0x70), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + dir * (cap.width() * 0.12), c + dir * (cap.width() * 0.42));
}

void TRotaryKnob::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    dragging = true;
    dragStart = e->position().toPoint();
    dragStartPosition = FPosition;
}

void TRotaryKnob::mouseMoveEvent(QMouseEvent *e)
{
    if (!dragging)
        return;
    // 120 pixels of travel turn the knob from one end to the other.
    const QPoint d = e->position().toPoint() - dragStart;
    // Screen y falls when moving up, so subtracting it makes up and right both count as positive.
    const int travel = d.x() - d.y();
    // Reckoned from where the drag began, not from the last move, so rounding does not add up.
    // With a range of 0 to 65535, moving 10 right and 20 up is a travel of 30, a quarter turn of
    // the range: 16384 above the start.
    setPosition(dragStartPosition + static_cast<int>(std::lround(travel * (FMax - FMin) / 120.0)));
}

void TRotaryKnob::mouseReleaseEvent(QMouseEvent *)
{
    dragging = false;
}

void TRotaryKnob::wheelEvent(QWheelEvent *e)
{
    const int notches = e->angleDelta().y() / 120;
    if (notches)
        setPosition(FPosition + notches * 655);
    // Accepted even at the end of the range, so that the wheel over a knob does not scroll or
    // change something behind it.
    e->accept();
}

void TRotaryKnob::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Up)
        setPosition(FPosition + 655);
    else if (e->key() == Qt::Key_Down)
        setPosition(FPosition - 655);
    else
        QWidget::keyPressEvent(e);
}

void TRotaryKnob::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    update();
}

void TRotaryKnob::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    update();
}

void TRotaryKnob::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        update();
}

// --------------------------------------------------------------- TCheckBox

TCheckBox::TCheckBox(QWidget *parent, const char *name, const QString &caption, QRect geometry, TColor background)
    : QCheckBox(caption, parent), FBackground(toQColor(background))
{
    setObjectName(QLatin1String(name));
    setGeometry(geometry);
    // Checked from the start; this happens before anyone outside can connect to the box, so no
    // listener sees it as a toggle.
    setChecked(true);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    setFont(f);
}

// The style leaves the box's background to the window's palette, which is not
// the group's: the group's colour goes behind the box and its caption first.
void TCheckBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), FBackground);
    QStyleOptionButton option;
    initStyleOption(&option);
    const int room = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).width() - 4;
    // Measured as it appears: "R&&D" in text() is drawn as "R&D", and counting the doubled sign
    // would shorten captions that fit.
    const QString whole = shownCaption(text());
    const bool cut = option.fontMetrics.horizontalAdvance(whole) > room;
    // The ampersands are doubled again, or the style would take a single one as a shortcut marker
    // and underline the next letter. Only this local option is altered, not the box's text.
    if (cut)
        option.text = literalCaption(option.fontMetrics.elidedText(whole, Qt::ElideRight, room));
    style()->drawControl(QStyle::CE_CheckBox, &option, &p, this);
}

bool TCheckBox::event(QEvent *e)
{
    if (e->type() != QEvent::ToolTip)
        return QCheckBox::event(e);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The same measure as in paintEvent(); the two must change together, so that the hint appears
    // exactly when the caption is cut.
    const int room = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).width() - 4;
    const QString whole = shownCaption(text());
    if (option.fontMetrics.horizontalAdvance(whole) > room)
        QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), whole, this);
    else
        QToolTip::hideText();
    // The event ends here, so a text set with setToolTip() is not shown for this box.
    return true;
}

// --------------------------------------------------------------- TBannerMenu

TBannerMenu::TBannerMenu(QWidget *parent) : QMenu(parent)
{
    // The margin keeps the menu's items clear of the strip that paintEvent() fills.
    setContentsMargins(BannerWidth, 0, 0, 0);
}

void TBannerMenu::paintEvent(QPaintEvent *e)
{
    QMenu::paintEvent(e);
    QPainter p(this);
    const QRect banner(0, 0, BannerWidth, height());
    QLinearGradient g(banner.bottomLeft(), banner.topLeft());
    g.setColorAt(0, QColor(0x00, 0x80, 0x00));
    g.setColorAt(1, QColor(0x00, 0xff, 0x00));
    p.fillRect(banner, g);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // With the origin at the bottom left and a quarter turn back, x runs up the banner and y
    // across it. That is why the text's rectangle is height() wide and BannerWidth high: in a menu
    // 200 high, x = 200 is the top edge.
    p.translate(0, height());
    p.rotate(-90);
    p.drawText(QRect(0, 0, height(), BannerWidth), Qt::AlignCenter, QStringLiteral("Tarkel Brindlework"));
}

// --------------------------------------------------------- TBalloonHintStyle

void TBalloonHintStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                      const QWidget *widget) const
{
    if (element != PE_PanelTipLabel)
        return QProxyStyle::drawPrimitive(element, option, painter, widget);
    // The painter belongs to the caller, so its pen, brush and render hints are put back
    // afterwards.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(option->palette.toolTipBase());
    painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter->restore();
}

int TBalloonHintStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                 QStyleHintReturn *returnData) const
{
    // The balloon's corners show what lies behind it.
    if (hint == SH_ToolTip_Mask)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
