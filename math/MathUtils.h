#pragma once

// One unit in the last place below the float nearest to pi (bit pattern 0x40490FDA).
const float PI = 3.1415925f;

// Angle conversions; each multiplies first, in double precision, and rounds to float.
float degreesToRadians(float degrees);
float radiansToDegrees(float radians);
