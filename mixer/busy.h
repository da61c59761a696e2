// Whether a change of the device is Sonvane's own: while a set-up, a refresh
// or a strip's own write runs, or a volume cursor is dragged, the device's
// notices of the change start no refresh of their own.
#pragma once

#include <cstdint>

// 0 idle; 1 a set-up, a refresh or a strip's own change is running; 2 a
// volume cursor is being dragged.  Change notices are ignored unless 0.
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
    ~Busy() { busyState = earlier; }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    uint8_t earlier;
};
