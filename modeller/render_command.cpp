#include "modeller/render_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "gfx/boxes.h"
#include "gfx/drawing.h"
#include "gfx/font.h"
#include "gfx/pointer.h"
#include "gfx/svga.h"
#include "gfx/window_stack.h"
#include "gfx/window_system.h"
#include "gfx/windows.h"
#include "modeller/layout.h"
#include "modeller/view.h"
#include "platform/core/dos_file.h"
#include "platform/input/interrupts.h"
#include "scene/noise.h"
#include "tracer/camera.h"
#include "tracer/renderers.h"
#include "tracer/stored_sample.h"

int16_t currentRenderer = 0;

namespace {

// The picture size before scaling, and the number of the next default name.
int16_t pictureWidth = 100;
int16_t pictureHeight = 100;
int16_t pictureCounter = 0;

// The name field takes this much, so that ".bin" always fits its buffer.
constexpr int16_t PICTURE_NAME_LENGTH = 90;
constexpr size_t PICTURE_NAME_BUFFER = 100;

// A fixed-point axis as a unit vector of doubles. An axis that has drifted
// to nothing keeps its initial direction, so that the camera stays a frame.
Vector3 unitAxis(const FixedMatrix& m, int i, const Vector3& fallback)
{
    Vector3 v{m.m[i][0] / 16384.0, m.m[i][1] / 16384.0, m.m[i][2] / 16384.0};
    double len = length(v);
    if (len == 0.0)
        return fallback;
    return v / len;
}

std::string decimal(int value)
{
    return std::to_string(value);
}

// The name of the next default picture: "trace%03d.bin" with the counter,
// which then advances; names of files that are already there are passed
// over, so that no earlier picture is lost.
std::string nextDefaultPictureName()
{
    for (;;) {
        char name[32];
        std::snprintf(name, sizeof name, "trace%03d.bin", pictureCounter);
        ++pictureCounter;
        if (!dos::findPath(name))
            return name;
        // The counter has come round: give up skipping rather than loop.
        if (pictureCounter == 0)
            return name;
    }
}

// The picture file named in the dialog, after its defaults are applied.
std::string pictureFileName(const char* typed)
{
    std::string name = typed;
    if (name.empty())
        return nextDefaultPictureName();
    if (name.find('.') == std::string::npos)
        name += ".bin";
    return name;
}

void showWriteError()
{
    ErrorBox box(half(screenWidth), half(screenHeight), "Error writing to file.", 255);
}

// Renders into the picture file with the current renderer. An earlier
// picture of that name is replaced only by one whose rows so far were all
// written, also when the render is stopped early; the renderer puts it in
// place before its status window waits for OK.
void renderPicture(const std::string& name)
{
    const int16_t width = static_cast<int16_t>(pictureWidth * renderScale);
    const int16_t height = static_cast<int16_t>(pictureHeight * renderScale);
    const bool written = writeTraceImage(name, width, height, [&](TraceImageFile& file) {
        hideMouseCursor();
        clearPreviewArea();
        showMouseCursor();
        renderers[currentRenderer](width, height, file);
    });
    if (!written)
        showWriteError();
}

} // namespace

// The render camera from the view: the preview's centre of projection, which
// lies twice the screen height behind the preview eye.
void setCameraFromView()
{
    LongVector eye =
        viewTarget + transformTransposed(
                         {0, 0, saturate32(int64_t{viewDistance} - 2 * screenHeight)}, viewMatrix);
    cameraPosition = {eye.x / static_cast<double>(UNITS_PER_WORLD_UNIT),
                      eye.y / static_cast<double>(UNITS_PER_WORLD_UNIT),
                      eye.z / static_cast<double>(UNITS_PER_WORLD_UNIT)};
    cameraRight = unitAxis(viewMatrix, 0, {1.0, 0.0, 0.0});
    cameraUp = unitAxis(viewMatrix, 1, {0.0, 1.0, 0.0});
    cameraForward = unitAxis(viewMatrix, 2, {0.0, 0.0, 1.0});
}

void changeRendererCommand()
{
    int16_t n = 0;
    while (rendererNames[n])
        ++n;
    const int16_t w = screenWidth, h = screenHeight, cw = charWidth, ch = charHeight;
    SaveMenu menu(at(half(w), 10), at(half(h), -68), at(half(w), 22 * cw + 68),
                  at(half(h), -55 + n * (ch + 4)), defaultFramePainter);
    for (int16_t k = static_cast<int16_t>(n - 1); k >= 0; --k)
        menu.addArea(new Text(at(menu.x1, 8), at(menu.y1, 8 + k * (ch + 4)), rendererNames[k], 255,
                              doNothing));
    int16_t r = menu.run();
    if (r != -1)
        currentRenderer = static_cast<int16_t>(n - 1 - r);
}

void renderCommand()
{
    const int16_t w = screenWidth, h = screenHeight, cw = charWidth;
    // The lattice is made whether or not the render goes ahead, which
    // reseeds the run-time generator with 0.
    renderTurbulence = new EMSturbulence3D(0);

    hideMouseCursor();
    setCameraFromView();
    clearPreviewArea();
    showMouseCursor();

    std::vector<char> typedName(PICTURE_NAME_BUFFER, '\0');
    int16_t newWidth = 0, newHeight = 0;
    bool accepted;
    {
        SaveWindow dialog(at(half(w), -200), at(half(h), -150), at(half(w), 200), at(half(h), 150),
                          paintNothing, defaultFramePainter);
        auto place = [&](int x, int y) { return std::pair{at(dialog.x1, x), at(dialog.y1, y)}; };
        auto add = [&](ActiveArea* area) {
            dialog.addArea(area);
            return area;
        };
        const std::string heightText = decimal(pictureHeight);
        const std::string widthText = decimal(pictureWidth);
        auto [tx, ty] = place(181 - 10 * cw, 20);
        add(new Text(tx, ty, "Render current scene", 192, doNothing));
        auto [sx, sy] = place(30, 180);
        add(new IntegerField(sx, sy, "Enter Scale:", &renderScale, 255, 10, 4));
        auto [nx, ny] = place(30, 160);
        add(new TextField(nx, ny, "Enter picture's filename", typedName.data(), 255,
                          PICTURE_NAME_LENGTH, 30));
        auto [dx, dy] = place(50, 140);
        add(new CheckText(dx, dy, "Dither Picture", 255, &ditherPicture));
        auto [hx, hy] = place(40, 90);
        add(new Text(hx, hy, "Current Height:", 255, doNothing));
        auto [hvx, hvy] = place(72 + 16 * cw, 90);
        add(new Text(hvx, hvy, heightText.c_str(), 192, doNothing));
        auto [nhx, nhy] = place(25, 110);
        add(new IntegerField(nhx, nhy, "New Height", &newHeight, 255, 2048, 5));
        auto [wx, wy] = place(40, 40);
        add(new Text(wx, wy, "Current Width:", 255, doNothing));
        auto [wvx, wvy] = place(70 + 15 * cw, 40);
        add(new Text(wvx, wvy, widthText.c_str(), 192, doNothing));
        auto [nwx, nwy] = place(25, 60);
        add(new IntegerField(nwx, nwy, "New Width", &newWidth, 255, 2048, 5));
        auto [cx, cy] = place(210, 250);
        ActiveArea* cancel = add(new Button(cx, cy, cancelIcon, doNothing));
        auto [ox, oy] = place(130, 250);
        ActiveArea* ok = add(new Button(ox, oy, okIcon, doNothing));
        auto [rx, ry] = place(160, 40);
        add(new Text(rx, ry, "Current Render:", 255, doNothing));
        auto [rvx, rvy] = place(192 + 16 * cw, 40);
        ActiveArea* rendererLabel =
            add(new Text(rvx, rvy, rendererNames[currentRenderer], 192, doNothing));

        Menu rendererMenu(at(half(w), 10), at(half(h), -90), at(half(w), 15 * cw + 54),
                          at(half(h), -66), defaultFramePainter);
        rendererMenu.addArea(new Text(at(rendererMenu.x1, 8), at(rendererMenu.y1, 8),
                                      "Change Renderer", 255, changeRendererCommand));

        dialog.focusFirstField();
        int16_t result = -1;
        while (result != cancel->id && result != ok->id) {
            result = dialog.poll();
            int16_t menuResult = rendererMenu.poll();
            if (menuResult != -1) {
                eraseArea(*rendererLabel);
                dialog.removeArea(rendererLabel);
                rendererLabel =
                    add(new Text(rvx, rvy, rendererNames[currentRenderer], 192, doNothing));
            }
            // Nothing chosen: wait for the next event instead of spinning.
            if (result == -1 && menuResult == -1)
                dos::idle();
        }
        accepted = result == ok->id;
    }

    if (accepted) {
        // Sizes and scales of 0 or below count as not given.
        if (renderScale <= 0)
            renderScale = 1;
        if (newWidth > 0)
            pictureWidth = newWidth;
        if (newHeight > 0)
            pictureHeight = newHeight;
        renderPicture(pictureFileName(typedName.data()));
    }

    delete renderTurbulence;
    renderTurbulence = nullptr;
    previewNeedsClear = 1;
}
