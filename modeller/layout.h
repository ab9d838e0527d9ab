#pragma once
// Small helpers of the modeller's boxes and dialogs: positions from a box's
// corner, the full-screen clip, and the erasing of a label that is replaced.

#include <cstdint>

class ActiveArea;

// An integer half, as the layouts take them.
inline int16_t half(int16_t v)
{
    return static_cast<int16_t>(v / 2);
}
// A position `offset` pixels from `base`.
inline int16_t at(int16_t base, int offset)
{
    return static_cast<int16_t>(base + offset);
}

void restoreFullClip();
// Clears the area's rectangle, its edges included, with the pointer hidden,
// and leaves the full-screen clip and the pointer shown.
void eraseArea(const ActiveArea& area);
