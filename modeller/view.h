#pragma once
// The view of the wire-frame preview: a 2.14 fixed-point rotation, the point
// it turns about and the eye's distance from it, in preview units; the
// painters of the preview and status windows, the frame painter of every
// window of the modeller, and the Move command that changes the view with the
// mouse.

#include <cstdint>

#include "scene/fixed_point.h"

constexpr int32_t DEFAULT_VIEW_DISTANCE = -100000;

// Rows: the view's right, up and forward axes in world directions.
extern FixedMatrix viewMatrix;
extern LongVector viewTarget;
// Signed position of the eye along the forward axis, from the target.
extern int32_t viewDistance;
// Set by a successful compile and after each render: the next preview paint
// clears the preview area first.
extern int16_t previewNeedsClear;

enum MoveMode : int16_t { SHIFT_MODE = 0, ROTATE_MODE = 1, ZOOM_MODE = 2 };
extern const char* const moveModeNames[3];
// The angle of one rotation unit, pi / 16384 radians.
constexpr double MOVE_ANGLE_UNIT = 3.14159265358979323846 / 16384;

// Identity axes, the origin as target, the default distance.
void initViewState();
// The eye of the preview: the target plus viewDistance along the forward axis.
LongVector viewEye();
// Changes the view by a drag of (dx, dy) mickeys in the given mode.
void applyMove(MoveMode mode, int16_t dx, int16_t dy);
// The next mode of the right button's cycle.
MoveMode nextMoveMode(MoveMode mode);

// Content painter of the preview window: erases the picture now shown and
// draws every preview chunk with the current view.
void drawPreview(int16_t x, int16_t y);
// Content painter of the status window: the world file and the counts.
void drawStatusPanel(int16_t x, int16_t y);
// Four lines: top and left in colour1, right and bottom in colour2.
void drawBevelRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour1,
                   int16_t colour2);
// The modeller's frame painter: a cleared rectangle with a triple bevel.
void drawWindowFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
// Clears the preview area of the main screen (pointer handling is the
// caller's).
void clearPreviewArea();

// Action of the menu item "Move".
void moveCommand();
