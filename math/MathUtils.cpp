/*
 * Converts angles between degrees and radians, scaling by PI over 180.
 */
#include "math/MathUtils.h"

float degreesToRadians(float degrees)
{
    return static_cast<float>(double(degrees) * double(PI) / 180.0);
}

float radiansToDegrees(float radians)
{
    return static_cast<float>(double(radians) * 180.0 / double(PI));
}
