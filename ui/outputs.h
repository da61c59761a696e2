// Where the sound goes: the device's outputs and inputs as check items of
// the tray menu, and a menu of outputs on an application's name panel.
#pragma once

#include <QPoint>

#include <vector>

class QAction;
class QMenu;
class TAudioMixer;
class TMixerWindow;
struct Strip;

// Puts the outputs and inputs of the shown card (`mixer`, the playback
// mixer's) into `menu` before `before`, replacing the items put there the
// last time (kept in `items`).  A card without a choice of either gets no
// items.
void fillEndpointItems(TAudioMixer *mixer, QMenu *menu, QAction *before, std::vector<QAction *> &items);

// Opens the menu of outputs for the application the strip shows, at `at`.
// False when the strip's line cannot be sent elsewhere.
bool openStreamMenu(TMixerWindow *window, const Strip &s, QPoint at);

// Fills the open menus of both mixers (`window` and its partner) again:
// outputs came or went, or the lines changed.
void refreshOpenMenus(TMixerWindow &window);

// Gives every name panel its whole name as its hint, with the output an
// application plays on, on both mixers (`window` and its partner).
void showWholeNames(TMixerWindow &window);
