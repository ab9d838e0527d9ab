#pragma once
// The VGA DAC: 256 palette entries of three 6-bit components. A write index
// at port 3C8h and a read index at 3C7h; port 3C9h moves one component and
// the index advances after the third.

#include <array>
#include <cstdint>

namespace pc {

struct DacEntry {
    uint8_t red = 0, green = 0, blue = 0;
};

class VideoDac {
public:
    void setWriteIndex(uint8_t index);
    void setReadIndex(uint8_t index);
    void writeData(uint8_t value);
    uint8_t readData();

    const DacEntry& entry(int index) const { return entries_[index & 0xFF]; }

    // The 8-bit form of a 6-bit component, as the monitor sees it.
    static uint8_t toEightBits(uint8_t component)
    {
        return static_cast<uint8_t>((component << 2) | (component >> 4));
    }

private:
    static uint8_t& component(DacEntry& entry, int which);

    std::array<DacEntry, 256> entries_{};
    uint8_t writeIndex_ = 0, writeComponent_ = 0;
    uint8_t readIndex_ = 0, readComponent_ = 0;
};

} // namespace pc
