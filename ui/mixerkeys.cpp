// The mixer windows from the keyboard.  The value edits and the tone knobs
// handle their own keys; what they leave comes up to the window.

#include "ui/mixerwindow.h"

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

bool TMixerWindow::focusNextPrevChild(bool next)
{
    QWidget *start = focusWidget() ? focusWidget() : this;
    QWidget *w = start;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w != this && w->window() == this && takesKeyboard(w) && w->isVisibleTo(this) && w->isEnabled()) {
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
        openMenuFromKeyboard();
        return;
    }
    TSkinWindow::keyPressEvent(e);
}
