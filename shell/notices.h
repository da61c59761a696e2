// The card's change notices that come while Sonvane is busy (a press held,
// a routine running) wait, and the controls they name are read once busy
// is back to idle: a change made elsewhere meanwhile is never lost.  So does
// a change of the devices themselves.
#pragma once

// A change of the set of devices that came while busy: the devices are
// taken up again once busy is back to idle.
void keepDevicesChange();

// Starts afresh for a new set of windows: nothing waits, and the end of
// every busy spell reads what came meanwhile.
void watchHeldNotices();
