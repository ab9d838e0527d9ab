#include "tracer/renderers.h"

#include "gfx/areas.h"
#include "gfx/drawing.h"
#include "gfx/mouse.h"
#include "gfx/pointer.h"
#include "gfx/svga.h"
#include "gfx/window_system.h"
#include "gfx/windows.h"
#include "platform/core/host_settings.h"
#include "tracer/render_work.h"

Renderer renderers[RENDERER_COUNT] = {renderFirstHit, renderRecursive, renderSuperSample,
                                      renderIntelligent};
const char* rendererNames[RENDERER_COUNT + 1] = {"First hit ray-trace", "Recursive ray-trace",
                                                 "Super sample ray-trace", "Intelligent sample",
                                                 nullptr};
int16_t previewStep = 1;
int16_t ditherPicture = 1;

namespace {

// The screen and the status window behind the pixel work.
class ScreenRenderHost : public RenderHost {
public:
    explicit ScreenRenderHost(BasicWindow& status) : status(status) {}

    uint8_t getPixel(int16_t x, int16_t y) override
    {
        return static_cast<uint8_t>(::getPixel(x, y));
    }
    void putPixel(int16_t x, int16_t y, uint8_t colour) override { ::putPixel(x, y, colour); }
    // The status window's only area is its button: any choice stops.
    bool stopRequested() override { return status.poll() != -1; }

private:
    BasicWindow& status;
};

void clipToScreen()
{
    setClipRect(0, 0, screenWidth, screenHeight);
}

// Erases the CANCEL button and puts an OK button in its place.
void swapCancelForOk(Window& status, ActiveArea* cancel)
{
    hideMouseCursor();
    setClipRect(cancel->x1, cancel->y1, static_cast<int16_t>(cancel->x2 + 1),
                static_cast<int16_t>(cancel->y2 + 1));
    clearViewport();
    clipToScreen();
    showMouseCursor();
    const int16_t x = cancel->x1;
    const int16_t y = cancel->y1;
    status.removeArea(cancel);
    status.addArea(new Button(x, y, okIcon, doNothing));
}

// The render inside its windows; both windows go when it returns.
RenderOutcome renderInWindows(RendererKind kind, int16_t width, int16_t height,
                              TraceImageFile& file)
{
    const int16_t w = screenWidth;
    const int16_t h = screenHeight;

    // The status window along the bottom, with its CANCEL button
    SaveWindow status(static_cast<int16_t>(w / 2), static_cast<int16_t>(h - 45),
                      static_cast<int16_t>(w / 2 + 200), static_cast<int16_t>(h - 10), paintNothing,
                      defaultFramePainter);
    auto* cancel = new Button(static_cast<int16_t>(status.x1 + 70),
                              static_cast<int16_t>(status.y1 + 8), cancelIcon, doNothing);
    status.addArea(cancel);

    // The preview window, reduced by the preview step
    const PreviewGeometry preview = previewGeometry(width, height, w, h);
    previewStep = preview.step;
    Window previewWindow(preview.left, preview.top, preview.right, preview.bottom, paintNothing,
                         defaultFramePainter);

    // The pointer stays hidden for the whole render, so that its sprite
    // never draws into the picture; the button is reached from the keyboard.
    hideMouseCursor();
    clipToScreen();
    ScreenRenderHost host(status);
    const RenderJob job{
        width, height, file, host, preview, ditherPicture != 0, host::renderThreads()};
    const RenderOutcome outcome = computeRows(kind, job);
    // The picture is as whole as it gets: on disk now, not only once OK is
    // chosen, so that a run that ends while the window waits keeps it.
    file.finish();
    if (outcome == RenderOutcome::Stopped)
        return RenderOutcome::Stopped;

    showMouseCursor();
    swapCancelForOk(status, cancel);
    // Presses made while the pointer was hidden are no choice of OK.
    int16_t x = 0;
    int16_t y = 0;
    readMouseButtonPresses(LEFT_BUTTON, &x, &y);
    status.run();
    return RenderOutcome::Finished;
}

void render(RendererKind kind, int16_t width, int16_t height, TraceImageFile& file)
{
    // A picture without pixels shows and writes nothing.
    if (width < 1 || height < 1)
        return;
    // A stopped render gives the pointer back once the status window has
    // put back the screen under it.
    if (renderInWindows(kind, width, height, file) == RenderOutcome::Stopped)
        showMouseCursor();
}

} // namespace

void renderFirstHit(int16_t width, int16_t height, TraceImageFile& file)
{
    render(RendererKind::FirstHit, width, height, file);
}

void renderRecursive(int16_t width, int16_t height, TraceImageFile& file)
{
    render(RendererKind::Recursive, width, height, file);
}

void renderSuperSample(int16_t width, int16_t height, TraceImageFile& file)
{
    render(RendererKind::SuperSample, width, height, file);
}

void renderIntelligent(int16_t width, int16_t height, TraceImageFile& file)
{
    render(RendererKind::Intelligent, width, height, file);
}
