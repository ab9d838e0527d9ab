// A small stand-in for the expanded-memory layer, linked only while gfx does
// not provide the real one: a 64 KB page frame and handles that count up.

#include <cstdint>

#include "gfx/ems.h"

namespace {
uint8_t standInFrame[4 * EMS_PAGE_BYTES];
int16_t nextHandle = 1;
} // namespace

int16_t emsPresent = 1;
uint8_t* emsFrame = standInFrame;
int16_t emsPageCount = 64;
int16_t emsPageCountValid = 1;

void initEms() {}
int16_t detectEms() { return 1; }
uint8_t* getEmsPageFrame() { return standInFrame; }
int16_t countEmsPages() { return emsPageCount; }
int16_t allocEmsPages(int16_t pages) { return pages <= emsPageCount ? nextHandle++ : 0; }
int16_t mapEmsPage(int16_t, int16_t physicalPage, int16_t)
{
    return physicalPage >= 0 && physicalPage < EMS_PHYSICAL_PAGES ? 1 : 0;
}
int16_t freeEmsPages(int16_t) { return 1; }
int16_t queryEmsStatus() { return 1; }
int16_t countFreeEmsPages() { return emsPageCount; }
