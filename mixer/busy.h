// Whether Sonvane is in the middle of a change of its own: while a set-up,
// a refresh or a strip's own write runs, or a press is held (a cursor, a
// step button, a mute), the device's notices of changes made elsewhere
// wait.  They are not dropped: whoever keeps them reads the controls they
// name once busy is back to idle (see Busy::setIdleHook).  Telling our own
// writes from changes made elsewhere is the drivers' part, not this one's:
// each announces only what it did not write itself.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

// 0 idle; 1 a set-up, a refresh or a strip's own change is running; 2 a
// volume cursor is being dragged.  Change notices wait unless 0.
extern uint8_t busyState;

// Marks the change its scope makes as ours, and gives back the earlier state
// on every way out, so a routine can call another without either losing
// the mark.  A press held across events keeps one in a std::optional until
// its release.
class Busy
{
public:
    enum State : uint8_t { Idle = 0, Routine = 1, Dragging = 2 };

    explicit Busy(State state = Routine) : earlier(busyState) { busyState = state; }
    ~Busy() { restore(earlier); }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

    // Sets the state, and runs the idle hook when that ends a busy spell:
    // the one moment the notices that waited can be read.
    static void restore(uint8_t state)
    {
        const bool ends = busyState != Idle && state == Idle;
        busyState = state;
        if (ends && idleHook())
            idleHook()();
    }
    // What runs each time busy goes back to idle (nothing by default).  It
    // runs inside the release of a guard, in the middle of whatever handler
    // held it, so it should only ask for work later, not do it there.
    static void setIdleHook(std::function<void()> hook) { idleHook() = std::move(hook); }

private:
    static std::function<void()> &idleHook()
    {
        static std::function<void()> hook;
        return hook;
    }
    uint8_t earlier;
};
