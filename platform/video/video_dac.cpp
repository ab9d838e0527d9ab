/*
 * Streams palette components through two separate cursors, one for writing and one for reading, so
 * that reading entries back leaves the write position alone.
 */
#include "platform/video/video_dac.h"

namespace pc {

uint8_t& VideoDac::component(DacEntry& entry, int which)
{
    return which == 0 ? entry.red : which == 1 ? entry.green : entry.blue;
}

void VideoDac::setWriteIndex(uint8_t index)
{
    writeIndex_ = index;
    writeComponent_ = 0;
}

void VideoDac::setReadIndex(uint8_t index)
{
    readIndex_ = index;
    readComponent_ = 0;
}

void VideoDac::writeData(uint8_t value)
{
    // Only the low six bits of a component exist.
    component(entries_[writeIndex_], writeComponent_) = value & 0x3F;
    if (++writeComponent_ == 3) {
        writeComponent_ = 0;
        // The 8-bit index wraps from 255 to 0, so it stays inside the 256 entries.
        ++writeIndex_;
    }
}

uint8_t VideoDac::readData()
{
    uint8_t value = component(entries_[readIndex_], readComponent_);
    if (++readComponent_ == 3) {
        readComponent_ = 0;
        ++readIndex_;
    }
    return value;
}

} // namespace pc
