/*
 * Chooses the layout size by comparing the frame's aspect with 2:3, then derives both stretch
 * factors from it.
 */
#include "App/DesignResolution.h"

float DESIGN_W = 640.f;
float DESIGN_H = 960.f;
float SCALE_W = 1.f;
float SCALE_H = 1.f;

void computeDesignResolution(float width, float height)
{
    if (width <= 0.f || height <= 0.f) return;
    const float ratio = width / height;
    if (ratio > 0.6666667f) {
        // A 768 x 1024 frame gives 720 x 960 and SCALE_W 1.125.
        DESIGN_W = ratio * 960.f;
        DESIGN_H = 960.f;
    } else {
        DESIGN_W = 640.f;
        DESIGN_H = height / width * 640.f;
    }
    SCALE_W = DESIGN_W / 640.f;
    SCALE_H = DESIGN_H / 960.f;
}
