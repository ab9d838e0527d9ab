#pragma once
// The presenter interface behind presenter.h; the SDL2 window lives in
// presenter_sdl.cpp, the only file of platform/video that includes SDL (the
// window's events are read by platform/input/sdl_source.cpp, the other one).

#include "platform/video/scan_out.h"

#include <memory>

namespace host {

class Presenter {
public:
    virtual ~Presenter() = default;
    // Shows `frame`, or hides the window when the frame is empty.
    virtual void show(const pc::Frame& frame) = 0;
    virtual bool isWindow() const = 0;
    virtual int scale() const = 0;
};

// Null when no window can be opened (no display, SDL refuses).
std::unique_ptr<Presenter> makeWindowPresenter(int scale);

} // namespace host
