#pragma once
// A fresh emulated expanded-memory manager for a test, with the layer's
// detection forgotten so that the next initEms finds the new manager.

#include "gfx/ems.h"
#include "platform/core/ems_manager.h"

// Installs a manager of `pages` pages (0: none) and clears what the layer
// detected before; the layer stays uninitialised.
inline void resetEms(int pages)
{
    emm::installManager(pages);
    emsPresent = 0;
    emsFrame = nullptr;
    emsPageCount = 0;
    emsPageCountValid = 0;
}

// resetEms, then the layer started over the new manager.
inline void startEms(int pages)
{
    resetEms(pages);
    initEms();
}
