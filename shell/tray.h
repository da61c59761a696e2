// Showing and hiding the windows from the tray and their close buttons.
#pragma once

class TSkinWindow;

// Shows or hides a window with the fade the looks give it.
void showAnimated(TSkinWindow *w);
void hideAnimated(TSkinWindow *w);

// Without a notification area nothing could bring a hidden mixer back:
// closing the last one ends Sonvane as the quit command does.
void quitWithoutMixers();
