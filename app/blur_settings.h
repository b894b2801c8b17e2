// app/blur_settings.h -- the rules of the blur settings that key l steps, without OpenGL.
#pragma once

// The settings themselves are program-wide variables (app/globals.h).

int nextBlurCaptureRate(int rate);    // + 10 modulo 500
float nextBlurFactor(float factor);   // + 0.1, above 0.9 back to 0.1 (single precision)
// The capture decision: more than 1 / rate seconds since the last capture; rate 0 never.
bool blurCaptureDue(float now, float lastCapture, int rate);
// Side of the square that a capture renders and copies: textureSize when the window holds it,
// else the largest power of two that fits in both window sides; 0 when the window is empty.
int blurCaptureSide(int width, int height, int textureSize);
