// The mixer windows from the keyboard.  The value edits and the tone knobs
// handle their own keys; what they leave comes up to the window.

#include "ui/mixerwindow.h"

#include "ui/outputs.h"
#include "ui/panel.h"
#include "ui/widgets.h"

#include <QKeyEvent>
#include <QMenu>

namespace {

bool takesKeyboard(QWidget *w)
{
    if (auto *panel = qobject_cast<TPanel *>(w))
        return panel->pressable();
    return qobject_cast<TMaskEdit *>(w) || qobject_cast<TRotaryKnob *>(w);
}

} // namespace

int TMixerWindow::rowIndexOf(const QWidget *w) const
{
    for (std::size_t i = 0; i < FRow.size(); ++i)
        if (FRow[i].panel == w || FRow[i].panel->isAncestorOf(w) || (FRow[i].name && FRow[i].name == w))
            return static_cast<int>(i);
    return -1;
}

bool TMixerWindow::reachable(QWidget *w) const
{
    if (w == this || w->window() != this || !takesKeyboard(w) || !w->isEnabled())
        return false;
    if (w->isVisibleTo(this))
        return true;
    // A strip scrolled out of view is hidden whole (its name with it); what
    // shows on it in view is reachable all the same.
    const int i = rowIndexOf(w);
    if (i < 0)
        return false;
    const RowItem &item = FRow[static_cast<std::size_t>(i)];
    return w == item.name || w->isVisibleTo(item.panel);
}

// Tab goes through every strip of the row, not only those in view: the
// row scrolls to the strip that takes the focus.
bool TMixerWindow::focusNextPrevChild(bool next)
{
    QWidget *start = focusWidget() ? focusWidget() : this;
    // Qt also asks here when the focused widget is disabled or hidden (an
    // arrow at the row's end): the focus then goes to what is in view, and
    // the row stays.
    const bool moved = start != this && (!start->isEnabled() || !start->isVisible());
    QWidget *w = start;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (moved ? w != this && w->window() == this && takesKeyboard(w) && w->isVisible() && w->isEnabled()
                  : reachable(w)) {
            const int i = rowIndexOf(w);
            if (i >= 0)
                scrollRowTo(i);
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (w != start);
    return true;
}

void TMixerWindow::openMenuFromKeyboard()
{
    if (!trayMenu)
        return;
    QWidget *at = focusWidget() ? focusWidget() : this;
    trayMenu->popup(at->mapToGlobal(QPoint(at->width() / 2, at->height() / 2)));
}

void TMixerWindow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        Panel108Click();
        return;
    }
    if ((e->key() == Qt::Key_Menu && e->modifiers() == Qt::NoModifier)
        || (e->key() == Qt::Key_F10 && e->modifiers() == Qt::ShiftModifier)) {
        // On an application's name, its outputs, as a right click there.
        if (QWidget *at = focusWidget())
            for (const Strip &s : strips)
                if (at == s.namePanel && s.inUse()
                    && openStreamMenu(this, s, at->mapToGlobal(QPoint(at->width() / 2, at->height()))))
                    return;
        openMenuFromKeyboard();
        return;
    }
    TSkinWindow::keyPressEvent(e);
}
