// The volume scale every strip operation uses.
//
// Raw volumes run 0..65535.  A display value 0..99 is raw / 655; a cursor
// position 0 (top, loudest) .. 50 (bottom, silent) is 50 - (raw / 655) / 2.
// All divisions truncate toward zero.
//
// A line can reach past full scale (a sound server amplifies up to 150 %):
// its volume control's maximum is then above 65535, 65535 still being
// 100 %.  Where the user allows it, such a strip's "top" is the percent it
// reaches (up to 150) instead of 99: display values above 99 are percents,
// shown as "++" in the two-digit edit, and the cursor's track spans 0 ..
// top evenly.  Everywhere else top is 99 and the scale is as above.
#pragma once

#include <QString>

#include <algorithm>
#include <cstdint>

namespace VolumeScale {

constexpr int Step = 655;
constexpr int Bottom = 50; // channel panel height 63 minus cursor height 13
constexpr int32_t Full = 65535;
constexpr int Top = 99;   // the highest display value up to full scale
constexpr int Most = 150; // the highest percent a strip goes to
// What the two-digit edit shows for a value above 99.
inline QString overText()
{
    return QStringLiteral("++");
}

inline int32_t percentRaw(int percent)
{
    return static_cast<int32_t>((int64_t{percent} * Full + 50) / 100);
}

inline int rawPercent(int32_t raw)
{
    return static_cast<int>((int64_t{raw} * 100 + Full / 2) / Full);
}

// The top of a strip whose line's volume goes up to `maximum`, where going
// past full scale is `allowed`.
inline int topFor(int32_t maximum, bool allowed)
{
    return allowed && maximum > Full ? std::min(Most, rawPercent(maximum)) : Top;
}

// The display value of `raw` on a strip with `top`; -1 (no value) is 0.
inline int rawToNumber(int32_t raw, int top = Top)
{
    if (raw < 0)
        return 0;
    if (top > Top && raw > Full)
        return std::min(top, rawPercent(raw));
    return std::min(Top, raw / Step);
}

// "99" from 99 x 655 up, else the display value; a raw of -1 (no value)
// shows as 0.
inline QString rawToText(int32_t raw, int top = Top)
{
    const int n = rawToNumber(raw, top);
    return n > Top ? overText() : QString::number(n);
}

inline int rawToPosition(int32_t raw, int top = Top)
{
    if (top > Top)
        return Bottom - rawToNumber(raw, top) * Bottom / top;
    return Bottom - ((raw < 0 ? 0 : std::min(raw, Full) / Step) / 2);
}

// The edited channel: "99" is full scale, a percent above it its level.
inline int32_t editedRaw(int n)
{
    return n > Top ? percentRaw(n) : n >= Top ? Full : (n <= 0 ? 0 : n * Step);
}

// The channel carried along in separate mode: "99" stays 64845.
inline int32_t carriedRaw(int n)
{
    return n > Top ? percentRaw(n) : n <= 0 ? 0 : n * Step;
}

inline int positionToNumber(int p, int top = Top)
{
    if (p >= Bottom)
        return 0;
    if (top > Top)
        return std::clamp((Bottom - p) * top / Bottom, 0, top);
    return 99 - 2 * p;
}

inline QString positionToText(int p)
{
    return QString::number(positionToNumber(p));
}

// `n` moved `by` steps within 0 .. top.  Past full scale 100 % is 99
// again: a step up from 99 goes to 101, a step down to 100 goes to 99.
inline int stepped(int n, int by, int top = Top)
{
    const int next = std::clamp(n + by, 0, std::max(top, Top));
    if (next == Top + 1 && top > Top)
        return by > 0 ? std::min(Top + 2, top) : Top;
    return next;
}

// The number an edit shows: its trimmed text, 0 when empty.
inline int editNumber(const QString &text)
{
    return text.trimmed().toInt();
}

} // namespace VolumeScale
