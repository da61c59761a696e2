#include "ui/accessible.h"

#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/mixerwindow.h"
#include "ui/panel.h"
#include "ui/skinwindow.h"
#include "ui/widgets.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// What a widget is in its window's strips.
enum class Part { None, Panel, NamePanel, CursorArea, Meter, Mute, Select, Solo, Linked, Extra };

struct Place
{
    TMixerWindow *window = nullptr;
    const Strip *strip = nullptr;
    Part part = Part::None;
};

// Where `w` stands in the strips of its mixer window.  Looked up at each
// question rather than kept: Qt may make an interface while a strip is still
// being built, and the strips' parts never change once built.
Place placeOf(const QWidget *w)
{
    auto *window = qobject_cast<TMixerWindow *>(w->window());
    if (!window)
        return {};
    for (const Strip &s : window->strips) {
        const std::pair<const QWidget *, Part> parts[] = {
            {s.cha, Part::Panel},
            {s.namePanel, Part::NamePanel},
            {s.cursorArea, Part::CursorArea},
            {s.meterPanel, Part::Meter},
            {s.mute, !window->playback && s.number >= 2 ? Part::Select : Part::Mute},
            {s.solo, Part::Solo},
            {s.linked, Part::Linked},
            {s.extra1, Part::Extra},
            {s.extra2, Part::Extra},
        };
        for (const auto &[widget, part] : parts)
            if (widget && widget == w)
                return {window, &s, part};
    }
    return {window, nullptr, Part::None};
}

// Whether a reader is better without `w`: hidden (a strip scrolled out of
// view, a switch the line has not), a strip or name plate not in use, a bare
// picture, or the cursor track and the step arrows, whose volume and steps
// the strip's value edit gives as a slider.
bool leftOut(const QWidget *w)
{
    if (w->isWindow() || w->isHidden() || qobject_cast<const TSpeedButton *>(w))
        return true;
    // A picture says nothing; one that holds labels (the over-peak bar) is
    // only their background.
    if (qobject_cast<const TImage *>(w)) {
        const QList<QWidget *> held = w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        return std::all_of(held.begin(), held.end(), leftOut);
    }
    const Place place = placeOf(w);
    if (!place.strip)
        return false;
    if (place.part == Part::CursorArea)
        return true;
    return (place.part == Part::Panel || place.part == Part::NamePanel) && !place.strip->inUse();
}

// A widget whose children in the tree are those a reader is better with.
class TAccessibleWidget : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override { return static_cast<int>(shownChildren().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const std::vector<QWidget *> children = shownChildren();
        if (index < 0 || index >= static_cast<int>(children.size()))
            return nullptr;
        return QAccessible::queryAccessibleInterface(children[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const std::vector<QWidget *> children = shownChildren();
        const auto at = std::find(children.begin(), children.end(), child ? child->object() : nullptr);
        return at == children.end() ? -1 : static_cast<int>(at - children.begin());
    }

protected:
    virtual std::vector<QWidget *> shownChildren() const
    {
        std::vector<QWidget *> children;
        for (QObject *o : widget()->children())
            if (auto *w = qobject_cast<QWidget *>(o); w && !leftOut(w))
                children.push_back(w);
        return children;
    }
};

// A press of a panel as its click does it: a press and a release in its
// middle, to the handlers the window gave it.
void press(TPanel *panel)
{
    const QPointF centre(panel->width() / 2.0, panel->height() / 2.0);
    const QPointF global = panel->mapToGlobal(centre);
    QMouseEvent down(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    if (panel->OnMouseDown)
        panel->OnMouseDown(&down);
    if (panel->OnMouseUp)
        panel->OnMouseUp(&up);
}

// A level picture's step ("vuf7", "big/vuf7": 7), 0 for none.
int levelOf(const QString &picture)
{
    const qsizetype at = picture.lastIndexOf(QLatin1String("vuf"));
    return at < 0 ? 0 : picture.mid(at + 3).toInt();
}

// A panel: a strip's switches as toggle buttons, its meter as a level, the
// strip itself as a group named after its line and its name plate as that
// name (its hint tells the whole name and an application's output), other
// pressable panels as buttons, the rest as the containers they are.
class TAccessiblePanel : public TAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit TAccessiblePanel(TPanel *panel) : TAccessibleWidget(panel) {}
    TPanel *panel() const { return static_cast<TPanel *>(widget()); }

    enum class Kind { Container, Group, Name, Toggle, Button, Meter };
    Kind kind() const
    {
        switch (placeOf(panel()).part) {
        case Part::Panel: return Kind::Group;
        case Part::NamePanel: return Kind::Name;
        case Part::Meter: return Kind::Meter;
        case Part::Mute:
        case Part::Select:
        case Part::Solo:
        case Part::Linked:
        case Part::Extra: return Kind::Toggle;
        default: break;
        }
        if (swapPanel())
            return Kind::Toggle;
        return panel()->OnMouseDown ? Kind::Button : Kind::Container;
    }
    // The playback mixer's swap of left and right, a toggle of its own.
    bool swapPanel() const
    {
        auto *form1 = qobject_cast<TForm1 *>(panel()->window());
        return form1 && form1->lrrl == panel();
    }
    // Whether a toggle is on, as its colour or bevel shows it.
    bool on() const
    {
        const Place place = placeOf(panel());
        switch (place.part) {
        case Part::Mute:
        case Part::Select: return panel()->Color() == clRed;
        case Part::Solo:
        case Part::Extra: return panel()->Color() == clLime;
        // Pressed in, the channels are apart: "L+R" on is the channels
        // together.
        case Part::Linked: return panel()->BevelInner() != TBevel::bvLowered;
        default: return swapPanel() && panel()->BevelInner() == TBevel::bvLowered;
        }
    }

    QAccessible::Role role() const override
    {
        switch (kind()) {
        case Kind::Group: return QAccessible::Grouping;
        case Kind::Name: return QAccessible::StaticText;
        case Kind::Toggle:
        case Kind::Button: return QAccessible::Button;
        case Kind::Meter: return QAccessible::ProgressBar;
        case Kind::Container: break;
        }
        return QAccessible::Client;
    }
    QAccessible::State state() const override
    {
        QAccessible::State st = TAccessibleWidget::state();
        if (kind() == Kind::Toggle) {
            st.checkable = true;
            st.checked = on();
            st.pressed = on();
        }
        if (kind() == Kind::Meter || kind() == Kind::Name)
            st.readOnly = true;
        return st;
    }
    QString text(QAccessible::Text t) const override
    {
        QString said = TAccessibleWidget::text(t);
        if (t != QAccessible::Name || !said.isEmpty())
            return said;
        const Place place = placeOf(panel());
        if ((place.part == Part::Panel || place.part == Part::NamePanel) && place.strip->nameLabel)
            return place.strip->nameLabel->text().trimmed();
        // A button without a spoken name says what its caption or its hint
        // says ("<" alone says little).
        if (kind() == Kind::Button)
            return panel()->Caption().size() > 1 ? panel()->Caption() : panel()->toolTip();
        return said;
    }

    // A meter says nothing of the pictures it is drawn with; a name plate
    // is its name.
    std::vector<QWidget *> shownChildren() const override
    {
        if (kind() == Kind::Meter || kind() == Kind::Name)
            return {};
        return TAccessibleWidget::shownChildren();
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface && kind() == Kind::Meter)
            return static_cast<QAccessibleValueInterface *>(this);
        return TAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override
    {
        QStringList names = TAccessibleWidget::actionNames();
        const Kind k = kind();
        if (panel()->isEnabled() && (k == Kind::Toggle || k == Kind::Button || k == Kind::Meter)) {
            names.prepend(pressAction());
            if (k == Kind::Toggle)
                names.insert(1, toggleAction());
        }
        return names;
    }
    void doAction(const QString &name) override
    {
        const Kind k = kind();
        const bool presses = name == pressAction() && (k == Kind::Toggle || k == Kind::Button || k == Kind::Meter);
        if ((presses || (name == toggleAction() && k == Kind::Toggle)) && panel()->isEnabled())
            press(panel());
        else
            TAccessibleWidget::doAction(name);
    }

    // The meter's level: the step its louder channel shows, 0 to 10.
    QVariant currentValue() const override
    {
        const Place place = placeOf(panel());
        if (!place.strip)
            return 0;
        return std::max(levelOf(place.strip->vul->Picture()), levelOf(place.strip->vur->Picture()));
    }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return 10; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }
};

// A two-digit value edit as the slider it stands for (0 to 99, or to 150
// past 100 % where the option allows it), keeping the text it shows.  A
// value set through it is written as the same value typed would be.
class TAccessibleLevelEdit : public TAccessibleWidget,
                             public QAccessibleValueInterface,
                             public QAccessibleTextInterface
{
public:
    explicit TAccessibleLevelEdit(TMaskEdit *edit) : TAccessibleWidget(edit, QAccessible::Slider)
    {
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
            QAccessibleValueChangeEvent changed(edit, edit->number());
            QAccessible::updateAccessibility(&changed);
        });
    }
    TMaskEdit *edit() const { return static_cast<TMaskEdit *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return TAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State st = TAccessibleWidget::state();
        st.readOnly = edit()->isReadOnly();
        return st;
    }
    QString text(QAccessible::Text t) const override
    {
        // Past 99 the edit's "++" stands for a percent: that is read.
        if (t == QAccessible::Value)
            return edit()->number() > 99 ? QCoreApplication::translate("Strip", "%1 %").arg(edit()->number())
                                         : edit()->text().trimmed();
        return TAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return edit()->number(); }
    void setCurrentValue(const QVariant &value) override
    {
        if (!edit()->isEnabled() || edit()->isReadOnly())
            return;
        const int v = std::clamp(static_cast<int>(std::lround(value.toDouble())), 0, edit()->top());
        edit()->setNumber(v);
    }
    QVariant maximumValue() const override { return edit()->top(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

    // The text, read as the line edit's own interface reads it.
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        if (index == 0 && edit()->hasSelectedText()) {
            *start = edit()->selectionStart();
            *end = *start + static_cast<int>(edit()->selectedText().size());
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { edit()->deselect(); }
    void setSelection(int, int start, int end) override { edit()->setSelection(start, end - start); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int start, int end) const override { return edit()->text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return {};
    }
};

// A tone knob as a dial over its own range.
class TAccessibleKnob : public TAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit TAccessibleKnob(TRotaryKnob *knob) : TAccessibleWidget(knob, QAccessible::Dial) {}
    TRotaryKnob *knob() const { return static_cast<TRotaryKnob *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return TAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return knob()->Position(); }
    void setCurrentValue(const QVariant &value) override
    {
        if (knob()->isEnabled())
            knob()->setPosition(static_cast<int>(std::lround(value.toDouble())));
    }
    QVariant maximumValue() const override { return knob()->Max(); }
    QVariant minimumValue() const override { return knob()->Min(); }
    // A notch of the wheel.
    QVariant minimumStepSize() const override { return 655; }
};

// The over-peak window's labels: its count (Label17) as a read-only level
// named by its caption, the level numbers (Label11, Label15) as levels named
// by theirs, the others as the texts they show.  Qt asks for a label's
// interface as its text is first set, before it has its name, so which one
// it is is looked up at each question.
class TAccessibleOverPeakLabel : public TAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit TAccessibleOverPeakLabel(QLabel *label) : TAccessibleWidget(label) {}
    QLabel *label() const { return static_cast<QLabel *>(widget()); }
    TForm2 *overPeak() const { return qobject_cast<TForm2 *>(label()->window()); }

    // The label that names this one's value, or null for a plain text.
    QLabel *caption() const
    {
        TForm2 *w = overPeak();
        const QString name = label()->objectName();
        if (!w)
            return nullptr;
        if (name == QLatin1String("Label17"))
            return w->Label16;
        if (name == QLatin1String("Label11"))
            return w->Label6;
        if (name == QLatin1String("Label15"))
            return w->Label19;
        return nullptr;
    }
    bool isCount() const { return label()->objectName() == QLatin1String("Label17"); }

    QAccessible::Role role() const override
    {
        if (!caption())
            return QAccessible::StaticText;
        // An indicator has no role on the accessibility bus of Linux: the
        // count is a level as well.
        return QAccessible::ProgressBar;
    }
    QAccessible::State state() const override
    {
        QAccessible::State st = TAccessibleWidget::state();
        st.readOnly = true;
        return st;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface && caption())
            return static_cast<QAccessibleValueInterface *>(this);
        return TAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && label()->accessibleName().isEmpty()) {
            QLabel *named = caption();
            return named ? named->text() : label()->text();
        }
        if (t == QAccessible::Value && caption())
            return label()->text();
        return TAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return label()->text().toInt(); }
    void setCurrentValue(const QVariant &) override {}
    // Counting stops at a hundred; a level number at 40.
    QVariant maximumValue() const override { return isCount() ? 100 : 40; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }
};

QAccessibleInterface *sonvaneInterface(const QString &, QObject *object)
{
    if (auto *panel = qobject_cast<TPanel *>(object))
        return new TAccessiblePanel(panel);
    if (auto *edit = qobject_cast<TMaskEdit *>(object))
        return new TAccessibleLevelEdit(edit);
    if (auto *knob = qobject_cast<TRotaryKnob *>(object))
        return new TAccessibleKnob(knob);
    if (auto *window = qobject_cast<TSkinWindow *>(object))
        return new TAccessibleWidget(window, QAccessible::Window);
    // A picture that holds others (an LED column) leaves its hidden ones out.
    if (auto *image = qobject_cast<TImage *>(object))
        return new TAccessibleWidget(image);
    if (auto *label = qobject_cast<QLabel *>(object); label && qobject_cast<TForm2 *>(label->window()))
        return new TAccessibleOverPeakLabel(label);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(sonvaneInterface);
}
