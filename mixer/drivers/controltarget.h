// Where a control of a driver built on the virtual driver's tables keeps its
// value.  Each such driver has a kind of its own; the tables only carry it,
// and only the driver that made it looks inside.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

// An ALSA simple mixer element's side.
enum class AlsaDir { Playback, Capture };
enum class AlsaBinding { Volume = 1, Mute, Switch, Enum, CaptureSwitches };

struct AlsaTarget
{
    AlsaBinding binding;
    AlsaDir dir;
    std::vector<int> elements; // one, or a capture switch per item
};

// What a sound-server line shows, and which of its values a control is.
enum class PulseObject { Sink = 1, Stream, Source };
enum class PulseBinding { Volume = 1, Mute, Select, Peak };

struct PulseTarget
{
    PulseBinding binding;
    PulseObject object;
    std::vector<uint32_t> indices; // the object's server index, or an input per item
};

using ControlTarget = std::variant<std::monostate, AlsaTarget, PulseTarget>;
