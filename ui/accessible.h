// What a screen reader finds in Sonvane's windows.  The strips are drawn by
// hand, their state kept in colours and bevels, so Qt's own description of
// them is a row of nameless fillers: these interfaces say what each part is
// (a toggle button, a slider, a meter, a dial), what state it shows, and
// let the reader work it as a click or a typed value would.  Strips not in
// use, and whatever is hidden, are left out of the tree.
#pragma once

// Registers the interfaces with Qt; a second call does nothing.  Call it
// before the windows are made: an interface Qt made already stays.
void installAccessibleInterfaces();
