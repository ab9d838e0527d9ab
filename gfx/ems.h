#pragma once
// The expanded-memory layer: detection, the page frame, the page count,
// allocation, mapping and release of 16 KB pages through the manager. It knows
// nothing of what the pages hold; every user maps its own pages before access.

#include <cstdint>

extern int16_t emsPresent;        // 1 when a manager was detected
extern uint8_t* emsFrame;         // the 64 KB page frame; null without a manager
extern int16_t emsPageCount;      // total pages of the manager, cached
extern int16_t emsPageCountValid; // 1 once emsPageCount holds the total

constexpr int EMS_PAGE_BYTES = 0x4000;
constexpr int EMS_PHYSICAL_PAGES = 4;

void initEms();
int16_t detectEms();
uint8_t* getEmsPageFrame();
int16_t countEmsPages();
int16_t allocEmsPages(int16_t pages);
int16_t mapEmsPage(int16_t handle, int16_t physicalPage, int16_t logicalPage);
int16_t freeEmsPages(int16_t handle);
int16_t queryEmsStatus();
int16_t countFreeEmsPages();

// The pages in all that an allocation of `pages` needs now: those in use and
// `pages`. With no manager none are in use.
int16_t emsPagesNeeded(int16_t pages);

// `message` followed by that count, for the fatal exit of an allocation that
// failed: "Not enough Extended memory. At least 20 pages are needed." (a full
// stop is put after a message that has none). The text lasts for the rest of
// the run, as an error text must.
const char* emsShortfallMessage(const char* message, int16_t pages);
