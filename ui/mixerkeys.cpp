// The mixer windows from the keyboard.  The value edits and the tone knobs
// handle their own keys; what they leave comes up to the window.

#include "ui/mixerwindow.h"

#include <QKeyEvent>

void TMixerWindow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        Panel108Click();
        return;
    }
    TSkinWindow::keyPressEvent(e);
}
