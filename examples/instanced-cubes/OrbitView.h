#pragma once

#include "framework/Mouse.h"
#include "math/Matrix4.h"

// A camera on a sphere about the origin, looking at it. Dragging with the
// left mouse button turns it about the scene; the wheel brings it nearer
// (turned away from the user) or farther.
class OrbitView
{
public:
    // Once a frame, after the framework has polled the mouse.
    void follow(const Mouse& mouse);

    Matrix4 viewMatrix() const;

private:
    float yaw = 30.0f;    // degrees about the vertical axis, from +z towards +x
    float pitch = 25.0f;  // degrees above the horizontal plane
    float distance = 12.0f;
    int lastCursorX = 0;
    int lastCursorY = 0;
};
