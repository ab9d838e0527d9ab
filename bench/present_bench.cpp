// What the window costs a render: renders the glass scene at 640 x 480 with
// its preview on the virtual screen, the SDL2 window and its input source
// in place as in LUMO (the render looks for input after every pixel), and
// reports the share of the render's time spent bringing the window up to
// date and the frames given to it. Needs a display: run it under xvfb-run.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench_scenes.h"
#include "gfx/drawing.h"
#include "gfx/svga.h"
#include "platform/core/host_settings.h"
#include "platform/input/input_source.h"
#include "platform/input/keyboard.h"
#include "platform/video/presenter.h"
#include "platform/video/video_services.h"
#include "tracer/render_work.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The screen of the virtual card; the render looks for a key after every
// pixel, as its status window's poll does.
class WindowRenderHost : public RenderHost {
public:
    uint8_t getPixel(int16_t x, int16_t y) override
    {
        return static_cast<uint8_t>(::getPixel(x, y));
    }
    void putPixel(int16_t x, int16_t y, uint8_t colour) override { ::putPixel(x, y, colour); }
    bool stopRequested() override
    {
        dos::keyAvailable();
        return false;
    }
};

} // namespace

int main()
{
    if (!host::environment("DISPLAY")) {
        std::puts("present_bench: no display; run it under xvfb-run");
        return 0;
    }
    setenv("LUMO_DISPLAY", "window", 1);
    unsetenv("LUMO_SCRIPT");
    prepareScene(BENCH_SCENES[0], 480);
    pc::installVideoCard(CHIP_VESA);
    setGraphicsMode(CHIP_VESA, 0x101);
    setRgbRampPalette();
    if (!host::windowPresenterActive()) {
        std::puts("present_bench: no window could be opened");
        return 1;
    }
    host::inputSource();

    double presenting = 0;
    long looks = 0;
    host::setFrameHook([&] {
        Clock::time_point start = Clock::now();
        host::presentScreen();
        presenting += secondsSince(start);
        ++looks;
    });

    const int16_t width = 640, height = 480;
    std::FILE* out = std::tmpfile();
    TraceImageFile file(out);
    file.writeHeader(width, height);
    WindowRenderHost screen;
    const RenderJob job{width, height, file, screen, previewGeometry(width, height, 640, 480),
                        true};
    long framesBefore = host::presentedFrames();
    Clock::time_point start = Clock::now();
    computeRows(RendererKind::Recursive, job);
    double total = secondsSince(start);
    std::fclose(out);
    long frames = host::presentedFrames() - framesBefore;

    std::printf("render of 640 x 480 (recursive, glass): %.2f s\n", total);
    std::printf("window brought up to date %ld times, %ld frames shown (%.1f a second)\n", looks,
                frames, frames / total);
    std::printf("time presenting: %.1f ms, %.2f %% of the render, %.2f ms a frame\n",
                presenting * 1000, 100 * presenting / total,
                frames ? presenting * 1000 / frames : 0.0);
    return 0;
}
