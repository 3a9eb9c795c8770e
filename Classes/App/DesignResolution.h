#pragma once

// The design size every screen lays out in, fixed once at launch, and its stretch against the
// 640 x 960 reference layout of the UI files (positions from layouts are multiplied by SCALE_W on
// x and SCALE_H on y).
extern float DESIGN_W;
extern float DESIGN_H;
extern float SCALE_W;
extern float SCALE_H;

// Fits the design size to a frame of `width` x `height` pixels: a frame wider than 2:3 keeps the
// height at 960 and widens, any other keeps the width at 640 and grows taller. One of the two
// scales is always exactly 1.
void computeDesignResolution(float width, float height);
