#include "OrbitView.h"

#include <algorithm>
#include <cmath>

#include "math/MathUtils.h"

namespace
{
const float degreesPerPixel = 0.4f;
const float steepestPitch = 80.0f;  // short of straight down, where the up direction fails
const float nearest = 5.0f;
const float farthest = 30.0f;
const float distancePerNotch = 0.9f;  // the factor each notch turned away from the user brings
}  // namespace

void OrbitView::follow(const Mouse& mouse)
{
    // The cursor (client pixels, y down) is tracked every frame; its travel
    // since the last frame turns the view only while the left button was down
    // at both polls, so a press or release in between moves nothing.
    const int x = mouse.getCursorX();
    const int y = mouse.getCursorY();
    if (mouse.isButtonDown(Mouse::LeftButton) && mouse.wasButtonDown(Mouse::LeftButton))
    {
        // Dragging right turns the scene to the right, dragging down tilts its top towards the viewer.
        yaw = std::fmod(yaw - degreesPerPixel * static_cast<float>(x - lastCursorX), 360.0f);
        pitch = std::clamp(pitch + degreesPerPixel * static_cast<float>(y - lastCursorY), -steepestPitch,
                           steepestPitch);
    }
    lastCursorX = x;
    lastCursorY = y;

    // getWheelDelta is in notches since the last poll, positive away from the user.
    distance = std::clamp(distance * std::pow(distancePerNotch, mouse.getWheelDelta()), nearest, farthest);
}

Matrix4 OrbitView::viewMatrix() const
{
    const double yawRadians = degreesToRadians(yaw);
    const double pitchRadians = degreesToRadians(pitch);
    const Vector3 eye(static_cast<float>(distance * std::sin(yawRadians) * std::cos(pitchRadians)),
                      static_cast<float>(distance * std::sin(pitchRadians)),
                      static_cast<float>(distance * std::cos(yawRadians) * std::cos(pitchRadians)));
    Matrix4 view;
    view.lookAt(eye, Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
    return view;
}
