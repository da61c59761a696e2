// What the two mixer windows share: their mixer, their strips and every
// strip operation (read, write, drag, steps, toggles).  The playback window
// and the recording window differ only where the strips say so.
#pragma once

#include "binding/session.h"
#include "binding/strip.h"
#include "mixer/busy.h"
#include "ui/skinwindow.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QMouseEvent;
class QTimer;
class QWheelEvent;
class TAudioMixer;
class TImage;
class TMaskEdit;
class TPanel;
class TSpeedButton;
class TForm1;
class TForm2;
class TForm4;
class Trec;

class TMixerWindow : public TSkinWindow
{
    Q_OBJECT
public:
    // Runs `fn` with each shown extra switch of the strip and the identifier
    // of the control it is bound to.
    void forEachExtraSwitch(const Strip &s, const std::function<void(TPanel *, uint32_t)> &fn) const;
    TMixerWindow(const char *name, Session &session, bool playback, int repeatInterval);
    // The children outlive this part of the window: their handlers that
    // reach into it go first.
    ~TMixerWindow() override;

    TAudioMixer *Mixer = nullptr; // follows session.cardIndex
    QTimer *Timer4 = nullptr;     // step button auto-repeat
    int repeatInterval = 0;       // its interval once repeating

    QLabel *Label14 = nullptr;  // title
    QMenu *streamMenu = nullptr; // the outputs an application's stream can go to
    std::function<void()> refillStreamMenu; // for the application it was opened on

    // Shows whether the device reaches what the strips show.  While it does
    // not, the strips are dimmed and take no input, their hint says why, and
    // the title says "not connected".
    void showConnected(bool connected);
    bool showsConnected() const { return !offline || offline->isHidden(); }
    TPanel *Panel108 = nullptr; // close panels, top and bottom right
    TPanel *Panel107 = nullptr;
    // The close panels' click: hides the window.
    virtual void Panel108Click() {}

    const bool playback;
    // The other mixer, the over-peak window and the visible-channels
    // dialog, set once all windows exist.
    TMixerWindow *partner = nullptr;
    TForm2 *overPeak = nullptr;
    TForm4 *channels = nullptr;
    // The two mixers, whichever this one is.
    TForm1 *playbackMixer();
    Trec *recordingMixer();
    // The destination the strips show: session.playDest or session.recDest.
    int destination() const;

    // The window's strips, strip s at strips[s - 1].  A window has its fixed
    // strips from the start and grows more for a destination with more
    // lines; none ever goes, and none moves in memory (a deque), so a
    // pointer to a strip stays good.
    std::deque<Strip> strips;
    Strip &strip(int s) { return strips[static_cast<std::size_t>(s - 1)]; }
    // Builds and wires strips until there are `count`; new ones start
    // unused.
    void growStrips(int count);

    // The row: the panels in use (the tone panel, then the strips) in slots
    // of 71 px from x 10.  `width` is the window's width as its rules give
    // it; the window takes it up to the width of its screen (never less than
    // `widestFixed`) and shows the row's slots that fit, scrolled by whole
    // slots.  A strip scrolled out of view is hidden and stays in use.
    struct RowItem
    {
        QWidget *panel;
        TPanel *name; // a strip's name panel, which lies on the window
    };
    void setRow(std::vector<RowItem> items, int width, int widestFixed);
    // With no sound device the row is empty: the window keeps the width to
    // read its title, and a notice where the strips would be says there is
    // no device.  `none` false takes the notice away; the row is then laid
    // out again for the device that came.
    void showNoDevice(bool none);
    // Scrolls the row by `by` slots (negative: to the left), as far as it
    // goes.
    void scrollRow(int by);
    TPanel *scrollLeft = nullptr;  // "<" and ">" at the row's ends, shown
    TPanel *scrollRight = nullptr; // while the row scrolls

    // getc1 ...: reads strip s from the card into its widgets.
    void getc(int s);
    // Shows a strip muted (a recording strip: selected) or not: its lamp,
    // and a recording strip's name plate.
    void showMute(Strip &s, bool muted);
    // Whether strip s shows control `id`: a control of its line, or the
    // destination's selection whose item is its lamp.
    bool stripShows(const Strip &s, uint32_t id) const;
    // The highest display value of a strip: 99, or the percent its line
    // goes to where the user allows volumes above 100 %.
    int stripTop(const Strip &s) const;
    // editc1 ...: writes strip s (main edit, mute, extra switches) to the card.
    void editc(int s);
    // editc12, editc22 ...: writes strip s driven by its right edit.
    void editcRight(int s);
    // One step of the step button whose repeat code is `code`.
    virtual void stepButton(int code);
    // Strip s has just been read from the card or written to it.
    virtual void stripUpdated(int s) { (void)s; }
    // The repeat timer: steps the held button again.
    void Timer4Timer();
    // A held step button is let go, or its window hides or loses activation:
    // the repeat stops.
    void endRepeat();

    // What the user set on each line of this mixer, kept in the session by
    // the line's identity.  Before the strips are laid out again,
    // keepLineStates() takes it from the strips in use; after,
    // restoreLineStates() gives it to the strips that show those lines now,
    // wherever they stand, and forgets the lines gone.
    LineStates &lineStates() { return playback ? session.playbackLines : session.recordingLines; }
    uint64_t rowFirstLine = 0; // the line first in view of a scrolled row
    void keepLineStates();
    void restoreLineStates();
    // Nothing is kept: another card's lines start as they are.
    void forgetLineStates();

    // Presses of the strip's toggles.
    void muteMouseDown(int s);
    void soloMouseDown(int s);
    void linkedMouseDown(int s);
    void extraMouseDown(int s, int which);
    void panelMouseUp(); // release of a mute, select or extra switch panel
    // A press on a strip's meter makes its line the metered one; the release
    // gives the over-peak window this window's frame.
    void meterMouseDown(int s);
    void meterMouseUp();

    // The window became active: the magnet starts docking.  Hidden or no
    // longer active: docking stops.
    void FormActivate();
    void FormHide();
    void FormDeactivate();

    // Mixers that have no place yet open docked, playback above recording:
    // both in the middle of the screen, or one to the other's saved place.
    void placeMixersDocked();
    void placeFirstTime() override { placeMixersDocked(); }

protected:
    // A right click on an application's name opens its menu of outputs.
    bool eventFilter(QObject *watched, QEvent *e) override;
    // Escape hides the window as its "X" does.
    void keyPressEvent(QKeyEvent *e) override;
    // Tab and Shift+Tab visit every control that shows: the value edits,
    // the knobs and the panels that work as buttons, though none of them
    // takes the focus with the window's activation.
    bool focusNextPrevChild(bool next) override;
    // The Menu key or Shift+F10 opens the tray menu at the focused control.
    void openMenuFromKeyboard();
    void hideEvent(QHideEvent *e) override;
    void changeEvent(QEvent *e) override;
    // The wheel over the name row scrolls the row one slot a notch.
    void wheelEvent(QWheelEvent *e) override;
    // The title label and the two close panels ("x" or "X" at the top).
    void buildTitleAndClose(const QString &titleHint, const QString &closeHint, const QString &topCaption);
    // A step button: pressed it repeats on Timer4, released it steps once.
    void wireStepButton(TSpeedButton *button, int code);
    // +1 does nothing at "99", -1 nothing at "0"; the edit's change does the rest.
    void stepEdit(TMaskEdit *edit, int direction);
    // Steps the edit once per wheel notch, up for positive notches.
    void stepNotches(TMaskEdit *edit, int notches);


    // A cursor drag under way ends where its ghost is, as if released there
    // (the window hides, loses activation or loses the mouse).
    void endDrag();
    bool dragging() const { return dragStrip != nullptr; }

private:
    QWidget *offline = nullptr; // the veil over the strips while not connected
    TPanel *noDevice = nullptr; // the notice of an empty row
    bool isDragging(const Strip &s, bool right) const { return dragStrip == &s && dragRight == right; }
    void finishDrag(Strip &s, bool right, int position);
    void cursorPress(Strip &s, bool right, QMouseEvent *e);
    void cursorMove(Strip &s, bool right, QMouseEvent *e);
    void cursorRelease(Strip &s, bool right, QMouseEvent *e);
    int dragPosition(Strip &s, bool right, QMouseEvent *e) const;
    void wheelStep(Strip &s, bool right, QWheelEvent *e);
    void setLinked(Strip &s);
    void setSeparate(Strip &s);
    void nameMouseDown(Strip &s);
    void nameMouseUp(Strip &s);
    void readExtraSwitches(Strip &s);
    void writeExtraSwitches(Strip &s);

    // Connects the widgets of a strip to the operations.
    void wireStrip(Strip &s);
    void layRow();

    std::vector<RowItem> FRow;
    // The row item a widget belongs to (its panel or its name), or -1.
    int rowIndexOf(const QWidget *w) const;
    // Scrolls the row as little as brings item `index` into view.
    void scrollRowTo(int index);
    // Whether `w` could take the keyboard once its row item is in view.
    bool reachable(QWidget *w) const;
    QTimer *rowRepeat = nullptr; // a held "<" or ">" scrolls again
    int rowRepeatBy = 0;
    int FRowStart = 0; // the first slot in view
    int FRowSlots = 0; // the slots in view
    int rowWheel = 0; // wheel turn toward the next notch
    int writingStrip = 0; // the strip whose write is under way
    int wheelRemainder = 0;
    Strip *dragStrip = nullptr; // the strip whose cursor is dragged, if any
    bool dragRight = false;
    // A press whose change stays ours until its release: a playback mute or
    // switch, a step button held down, a cursor dragged.
    std::optional<Busy> pressed;
};
