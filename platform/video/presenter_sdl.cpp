// The SDL2 window presenter: a window of the screen's size times the scale,
// drawn through the window system's own framebuffer (no GL driver, no render
// threads), only the rows that changed.
//
// A window whose display goes away ends the program at once: Xlib reports
// the lost connection to the handler installed here, which never returns, so
// nothing that runs later (exit handlers setting text mode) can wait on the
// dead connection.

#include "platform/core/host_settings.h"
#include "platform/core/termination.h"
#include "platform/video/presenter_host.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace host {
namespace {

[[noreturn]] int onLostDisplay(::Display* display)
{
    const char* name = display ? XDisplayString(display) : nullptr;
    if (!name || !*name)
        name = std::getenv("DISPLAY");
    std::fflush(stdout);
    std::string line = std::string(program_invocation_short_name) + ": lost the display " +
                       (name ? name : "") + "\n";
    endProcessNow(line.c_str());
}

// The display a window would open on, as the user named it.
std::string displayName()
{
    if (auto x = environment("DISPLAY"))
        return *x;
    return environment("WAYLAND_DISPLAY").value_or("");
}

// Lets SDL try only the displays that are set: it then neither tries one
// that is not there (whose client library complains on standard error) nor
// falls back to a stand-in window that nobody sees. SDL_VIDEODRIVER, when
// set, still decides. False with `failure` set when no display is set.
bool chooseVideoDrivers(std::string& failure)
{
    if (environment("SDL_VIDEODRIVER"))
        return true;
    const bool x11 = environment("DISPLAY").has_value();
    const bool wayland = environment("WAYLAND_DISPLAY").has_value();
    if (!x11 && !wayland) {
        failure = "no display could be opened: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
    return true;
}

// Why SDL could not start on the display: for an X display the reason its
// connection failed, which SDL does not tell ("x11 not available").
std::string whyNoDisplay(const std::string& sdlError)
{
    std::string reason = sdlError;
    if (environment("DISPLAY") && !environment("SDL_VIDEODRIVER")) {
        errno = 0;
        if (::Display* display = XOpenDisplay(nullptr))
            XCloseDisplay(display);
        else if (errno != 0)
            reason = std::strerror(errno);
        else
            reason = "the X server cannot be reached, or it refused the connection";
    }
    return "the display " + displayName() + " could not be opened: " + reason;
}

class SdlPresenter final : public Presenter {
public:
    explicit SdlPresenter(int scale) : scale_(scale) {}

    ~SdlPresenter() override
    {
        if (window_)
            SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // False with `failure` set when no window can be opened.
    bool open(const std::string& title, std::string& failure)
    {
        if (!chooseVideoDrivers(failure))
            return false;
        // The program ends its own way on SIGINT and SIGTERM; the window is
        // drawn by the window system's framebuffer, never through a GL
        // driver that starts its own threads.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            failure = whyNoDisplay(SDL_GetError());
            return false;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "x11") == 0)
            XSetIOErrorHandler(onLostDisplay);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   640 * scale_, 480 * scale_, SDL_WINDOW_HIDDEN);
        if (!window_) {
            failure =
                "no window could be opened on the display " + displayName() + ": " + SDL_GetError();
            return false;
        }
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
            refreshRate_ = mode.refresh_rate;
        return true;
    }

    void show(const pc::Frame& frame, int first, int end) override
    {
        SDL_PumpEvents();
        if (frame.empty()) {
            // Text mode: the program that has the terminal takes the keys,
            // and the person needs the pointer to reach it. The window keeps
            // what it shows.
            SDL_SetRelativeMouseMode(SDL_FALSE);
            SDL_PumpEvents();
            textMode_ = true;
            return;
        }
        if (textMode_) {
            // What was typed or clicked on the window meanwhile was not
            // meant for the program.
            textMode_ = false;
            SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
        }
        if (frame.width != width_ || frame.height != height_) {
            width_ = frame.width;
            height_ = frame.height;
            SDL_SetWindowSize(window_, width_ * scale_, height_ * scale_);
            first = 0;
            end = height_;
        }
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target)
            return;
        // The window system may have given the window another size.
        int rows = std::min(height_, target->h / scale_);
        first = std::min(first, rows);
        end = std::min(end, rows);
        if (first < end)
            draw(frame, first, end, target);
        if (!visible_) {
            SDL_ShowWindow(window_);
            visible_ = true;
            SDL_UpdateWindowSurface(window_);
        } else if (first < end) {
            SDL_Rect band{0, first * scale_, width_ * scale_, (end - first) * scale_};
            SDL_UpdateWindowSurfaceRects(window_, &band, 1);
        }
    }

    bool isWindow() const override { return true; }
    int scale() const override { return scale_; }
    int refreshRate() const override { return refreshRate_; }
    void setTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

private:
    // Rows `first` to `end` - 1 of `frame` into the window's framebuffer,
    // each pixel a square of scale x scale.
    void draw(const pc::Frame& frame, int first, int end, SDL_Surface* target)
    {
        const SDL_PixelFormat* format = target->format;
        int columns = std::min(width_, target->w / scale_);
        if (format->BytesPerPixel != 4) {
            drawThroughSdl(frame, first, end, columns, target);
            return;
        }
        if (SDL_MUSTLOCK(target))
            SDL_LockSurface(target);
        row_.resize(size_t(columns) * scale_);
        for (int y = first; y < end; ++y) {
            const uint8_t* in = frame.rgb.data() + size_t(y) * frame.width * 3;
            for (int x = 0; x < columns; ++x, in += 3) {
                uint32_t pixel = uint32_t(in[0]) << format->Rshift |
                                 uint32_t(in[1]) << format->Gshift |
                                 uint32_t(in[2]) << format->Bshift | format->Amask;
                std::fill_n(row_.begin() + x * scale_, scale_, pixel);
            }
            for (int copy = 0; copy < scale_; ++copy) {
                auto* out = static_cast<uint8_t*>(target->pixels) +
                            size_t(y * scale_ + copy) * target->pitch;
                std::memcpy(out, row_.data(), row_.size() * sizeof(uint32_t));
            }
        }
        if (SDL_MUSTLOCK(target))
            SDL_UnlockSurface(target);
    }

    // Framebuffers of other depths: SDL converts.
    void drawThroughSdl(const pc::Frame& frame, int first, int end, int columns,
                        SDL_Surface* target)
    {
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint8_t*>(frame.rgb.data()), frame.width, frame.height, 24, frame.width * 3,
            SDL_PIXELFORMAT_RGB24);
        if (!source)
            return;
        SDL_Rect from{0, first, columns, end - first};
        SDL_Rect to{0, first * scale_, columns * scale_, (end - first) * scale_};
        SDL_BlitScaled(source, &from, target, &to);
        SDL_FreeSurface(source);
    }

    int scale_;
    int refreshRate_ = 60;
    int width_ = 0, height_ = 0;
    bool visible_ = false;
    bool textMode_ = false;
    SDL_Window* window_ = nullptr;
    std::vector<uint32_t> row_;
};

} // namespace

std::unique_ptr<Presenter> makeWindowPresenter(int scale, const std::string& title,
                                               std::string& failure)
{
    auto presenter = std::make_unique<SdlPresenter>(scale);
    if (!presenter->open(title, failure))
        return nullptr;
    return presenter;
}

} // namespace host
