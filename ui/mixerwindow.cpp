#include "ui/mixerwindow.h"

#include "mixer/audiomixer.h"
#include "binding/session.h"
#include "ui/outputs.h"
#include "ui/form1.h"
#include "ui/rec.h"
#include "ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <vector>

TForm1 *TMixerWindow::playbackMixer()
{
    return static_cast<TForm1 *>(playback ? this : partner);
}

Trec *TMixerWindow::recordingMixer()
{
    return static_cast<Trec *>(playback ? partner : this);
}

TMixerWindow::TMixerWindow(const char *name, Session &session, bool playback, int repeatInterval)
    : TSkinWindow(name, session), playback(playback)
{
    Mixer = new TAudioMixer(this);
    Mixer->setObjectName(QStringLiteral("Mixer"));
    Timer4 = new QTimer(this);
    Timer4->setObjectName(QStringLiteral("Timer4"));
    Timer4->setInterval(repeatInterval);
    this->repeatInterval = repeatInterval;
    connect(Timer4, &QTimer::timeout, this, &TMixerWindow::Timer4Timer);
    streamMenu = new QMenu(this);
    streamMenu->setObjectName(QStringLiteral("streamMenu"));

    rowRepeat = new QTimer(this);
    connect(rowRepeat, &QTimer::timeout, this, [this] {
        rowRepeat->setInterval(this->repeatInterval);
        scrollRow(rowRepeatBy);
    });
    // The row's scroll arrows, in the style of the strips' small panels.
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(9);
    for (const bool left : {true, false}) {
        auto *arrow = new TPanel(this, left ? "scrollLeft" : "scrollRight");
        arrow->resize(26, 11);
        arrow->setCaption(left ? QStringLiteral("<") : QStringLiteral(">"));
        arrow->setBevelInner(TBevel::bvRaised);
        arrow->setFont(small);
        // At its end an arrow is greyed: its caption darker than the
        // panel's silver, not lost in it.
        QPalette greyed = arrow->palette();
        greyed.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
        arrow->setPalette(greyed);
        arrow->setToolTip(left ? QCoreApplication::translate("Mixer", "Click to see the channels on the left...")
                               : QCoreApplication::translate("Mixer", "Click to see the channels on the right..."));
        // Held, an arrow goes on scrolling as a step button goes on
        // stepping; from the keyboard, the key's own repeat does.
        arrow->OnMouseDown = [this, left](QMouseEvent *) {
            rowRepeatBy = left ? -1 : 1;
            scrollRow(rowRepeatBy);
            rowRepeat->start(style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, this));
        };
        arrow->OnMouseUp = [this](QMouseEvent *) { rowRepeat->stop(); };
        arrow->OnEvent = [this](QEvent *e) {
            if (e->type() == QEvent::Hide || e->type() == QEvent::EnabledChange)
                rowRepeat->stop();
            return false;
        };
        arrow->setPressable(true);
        arrow->RepeatsHeld = true;
        arrow->setAccessibleName(left ? QCoreApplication::translate("Mixer", "Scroll left")
                                      : QCoreApplication::translate("Mixer", "Scroll right"));
        arrow->hide();
        (left ? scrollLeft : scrollRight) = arrow;
    }
}

TMixerWindow::~TMixerWindow()
{
    // Hide and focus-out events reach the children while QWidget's
    // destructor takes them down, after this part of the window is gone.
    for (TPanel *arrow : {scrollLeft, scrollRight})
        if (arrow)
            arrow->OnEvent = nullptr;
    for (Strip &s : strips)
        if (s.namePanel)
            s.namePanel->OnEvent = nullptr;
}

void TMixerWindow::growStrips(int count)
{
    while (static_cast<int>(strips.size()) < count) {
        Strip &s = strips.emplace_back();
        buildStrip(s, this, static_cast<int>(strips.size()), playback);
        wireStrip(s);
        s.cha->Tag = 1;
        s.nameImage->setPicture(QStringLiteral("fondgris"));
    }
    // What lies over the strips stays over them.
    for (QWidget *w : {static_cast<QWidget *>(scrollLeft), static_cast<QWidget *>(scrollRight), offline})
        if (w)
            w->raise();
}

void TMixerWindow::wireStrip(Strip &s)
{
    Strip *sp = &s;
    const int n = s.number;
    connect(s.mainEdit, &QLineEdit::textChanged, this, [this, n] { editc(n); });
    connect(s.rightEdit, &QLineEdit::textChanged, this, [this, n] { editcRight(n); });

    for (const bool right : {false, true}) {
        // The channel panel takes the mouse for its cursor: the cursor
        // hides while it is dragged, and a hidden widget loses the
        // mouse, so the press, the moves and the release all go to the
        // panel, which stays.
        TPanel *panel = right ? s.rightPanel : s.leftPanel;
        TImage *cursor = right ? s.rightCursor : s.leftCursor;
        for (TImage *image : {cursor, right ? s.rightGhost : s.leftGhost, right ? s.rightTrack : s.leftTrack,
                              right ? s.rightTrackC : s.leftTrackC})
            image->setAttribute(Qt::WA_TransparentForMouseEvents);
        (right ? s.rightGhost : s.leftGhost)->hide();
        panel->setToolTip(cursor->toolTip());
        panel->setCursor(Qt::SizeVerCursor);
        // Moves with no button down tell a drag that its release was lost.
        panel->setMouseTracking(true);
        panel->OnMouseDown = [this, sp, right, panel, cursor](QMouseEvent *e) {
            if (!dragging() && cursor->isVisible() && cursor->geometry().contains(e->position().toPoint()))
                cursorPress(*sp, right, e);
        };
        panel->OnMouseMove = [this, sp, right](QMouseEvent *e) {
            if (isDragging(*sp, right))
                cursorMove(*sp, right, e);
        };
        panel->OnMouseUp = [this, sp, right](QMouseEvent *e) {
            if (isDragging(*sp, right))
                cursorRelease(*sp, right, e);
        };
        panel->OnEvent = [this, sp, right](QEvent *e) {
            // The mouse taken away mid-drag (a grab by another program or
            // a popup): the drag ends where the ghost is.
            if (e->type() == QEvent::UngrabMouse && isDragging(*sp, right))
                endDrag();
            return false;
        };
        panel->OnWheel = [this, sp, right](QWheelEvent *e) { wheelStep(*sp, right, e); };
    }
    s.cursorArea->OnWheel = [this, sp](QWheelEvent *e) { wheelStep(*sp, false, e); };

    wireStepButton(s.plus, n * 100 + 11);
    wireStepButton(s.minus, n * 100 + 12);
    wireStepButton(s.rightPlus, n * 100 + 21);
    wireStepButton(s.rightMinus, n * 100 + 22);

    s.mute->OnMouseDown = [this, n](QMouseEvent *) { muteMouseDown(n); };
    s.mute->OnMouseUp = [this](QMouseEvent *) { panelMouseUp(); };
    if (s.solo)
        s.solo->OnMouseDown = [this, n](QMouseEvent *) { soloMouseDown(n); };
    s.linked->OnMouseDown = [this, n](QMouseEvent *) { linkedMouseDown(n); };
    s.extra1->OnMouseDown = [this, n](QMouseEvent *) { extraMouseDown(n, 1); };
    s.extra2->OnMouseDown = [this, n](QMouseEvent *) { extraMouseDown(n, 2); };
    s.extra1->OnMouseUp = [this](QMouseEvent *) { panelMouseUp(); };
    s.extra2->OnMouseUp = [this](QMouseEvent *) { panelMouseUp(); };
    for (TImage *meter : {s.vul, s.vur}) {
        meter->OnMouseDown = [this, n](QMouseEvent *) { meterMouseDown(n); };
        meter->OnMouseUp = [this](QMouseEvent *) { meterMouseUp(); };
    }
    // The meter panel itself answers Space from the keyboard as its meters
    // answer a click.
    s.meterPanel->OnMouseDown = s.vul->OnMouseDown;
    s.meterPanel->OnMouseUp = s.vul->OnMouseUp;
    // The left button shows the whole name; the right one opens the menu
    // of outputs of an application's strip (eventFilter).
    s.nameLabel->OnMouseDown = [this, sp](QMouseEvent *e) {
        if (e->button() == Qt::LeftButton)
            nameMouseDown(*sp);
    };
    s.nameLabel->OnMouseUp = [this, sp](QMouseEvent *e) {
        if (e->button() == Qt::LeftButton)
            nameMouseUp(*sp);
    };
    s.nameLabel->installEventFilter(this);
    // Tab reaches the name too: it shows whole while it has the keyboard,
    // and there the Menu key opens an application's outputs.
    s.namePanel->setPressable(true);
    s.namePanel->OnEvent = [this, sp](QEvent *e) {
        if (e->type() == QEvent::FocusIn) {
            const Qt::FocusReason why = static_cast<QFocusEvent *>(e)->reason();
            if (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason)
                nameMouseDown(*sp);
        } else if (e->type() == QEvent::FocusOut) {
            nameMouseUp(*sp);
        }
        return false;
    };
}

bool TMixerWindow::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::ContextMenu)
        for (const Strip &s : strips)
            if (watched == s.nameLabel && s.inUse()
                && openStreamMenu(this, s, static_cast<QContextMenuEvent *>(e)->globalPos()))
                return true;
    return TSkinWindow::eventFilter(watched, e);
}

void TMixerWindow::wireStepButton(TSpeedButton *button, int code)
{
    // The press steps once; held past the platform's auto-repeat delay, the
    // button steps again on every tick, like a spin box's arrows.  Starting
    // the ticks at once made an ordinary click step two or three times.
    button->OnMouseDown = [this, code] {
        session.repeatCode = code;
        pressed.emplace();
        stepButton(code);
        Timer4->start(style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, this));
    };
    button->OnMouseUp = [this] {
        session.repeatCode = 0;
        Timer4->stop();
        pressed.reset();
    };
}

void TMixerWindow::buildTitleAndClose(const QString &titleHint, const QString &closeHint, const QString &topCaption)
{
    Label14 = makeLabel(this, "Label14", QCoreApplication::translate("Mixer", "<-- click here to move mixer -->"),
                        QRect(13, 1, 345, 16), 11, Qt::AlignLeft | Qt::AlignVCenter);
    Label14->setToolTip(titleHint);
    QPalette titlePalette = Label14->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    Label14->setPalette(titlePalette);

    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(9);
    Panel108 = new TPanel(this, "Panel108");
    Panel108->setGeometry(width() - 14, 0, 14, 20);
    Panel108->setCaption(topCaption);
    Panel107 = new TPanel(this, "Panel107");
    Panel107->setGeometry(width() - 14, height() - 14, 14, 14);
    Panel107->setCaption(QStringLiteral("X"));
    for (TPanel *p : {Panel108, Panel107}) {
        p->setToolTip(closeHint);
        p->setBevelInner(TBevel::bvRaised);
        p->setFont(small);
        p->OnMouseDown = [](QMouseEvent *) {};
        p->OnMouseUp = [this](QMouseEvent *) { Panel108Click(); };
    }
}

namespace {

// A dark veil that takes every click and wheel turn over the strips, and
// says why in its hint.
class TOfflineVeil : public QWidget
{
public:
    explicit TOfflineVeil(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("offline"));
        setToolTip(QCoreApplication::translate("Mixer",
                                               "Not connected: the sound device is gone. Nothing is changed until it "
                                               "comes back..."));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), QColor(0, 0, 0, 150));
    }
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *e) override { e->accept(); }
    void wheelEvent(QWheelEvent *e) override { e->accept(); }
};

// What the title says while the device is away.
QString notConnected()
{
    return QCoreApplication::translate("Mixer", " (not connected)");
}

} // namespace

void TMixerWindow::showConnected(bool connected)
{
    QString title = Label14->text();
    const QString away = notConnected();
    if (title.endsWith(away))
        title.chop(away.size());
    if (!connected)
        title += away;
    if (title != Label14->text())
        Label14->setText(title);

    // The strips in use and the tone panel: no key reaches them either.  The
    // veil covers those in view; one scrolled in later is covered then.
    std::vector<QWidget *> controls;
    for (const Strip &s : strips)
        if (s.inUse())
            controls.push_back(s.cha);
    if (QWidget *tone = findChild<QWidget *>(QStringLiteral("chatune"), Qt::FindDirectChildrenOnly))
        controls.push_back(tone);
    QRect covered;
    for (QWidget *w : controls) {
        w->setEnabled(connected);
        if (w->isVisibleTo(this))
            covered |= w->geometry();
    }
    for (const Strip &s : strips)
        if (s.inUse() && s.namePanel->isVisibleTo(this))
            covered |= s.namePanel->geometry();
    if (connected) {
        if (offline)
            offline->hide();
        return;
    }
    if (!offline)
        offline = new TOfflineVeil(this);
    offline->setGeometry(covered);
    offline->raise();
    offline->show();
}

void TMixerWindow::hideEvent(QHideEvent *e)
{
    endDrag();
    endRepeat();
    TSkinWindow::hideEvent(e);
    FormHide();
}

void TMixerWindow::changeEvent(QEvent *e)
{
    TSkinWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            FormActivate();
        else
            FormDeactivate();
    }
}
