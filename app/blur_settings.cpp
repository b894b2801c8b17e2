// app/blur_settings.cpp -- the rules of the blur settings that key l steps and of the capture, without OpenGL.
#include "app/blur_settings.h"

namespace {

constexpr int captureRateStep = 10;
constexpr int captureRateLimit = 500;  // 490 + 10 wraps to 0: no more captures
constexpr float blurFactorStep = 0.1f;
// 0.8f + 0.1f rounds above 0.9f, so 0.9 itself is never reached: 0.1 ... 0.8, then 0.1.
constexpr float blurFactorLargest = 0.9f;
constexpr float blurFactorSmallest = 0.1f;

}  // namespace

int nextBlurCaptureRate(int rate) { return (rate + captureRateStep) % captureRateLimit; }

float nextBlurFactor(float factor) {
    const float next = factor + blurFactorStep;
    return next > blurFactorLargest ? blurFactorSmallest : next;
}

bool blurCaptureDue(float now, float lastCapture, int rate) {
    // A rate of 0 (or below) is an endless interval.
    if (rate <= 0)
        return false;
    const float interval = 1.0f / static_cast<float>(rate);
    return now - lastCapture > interval;
}

int blurCaptureSide(int width, int height, int textureSize) {
    if (textureSize < 1)
        return 0;
    const int fits = width < height ? width : height;
    if (fits >= textureSize)
        return textureSize;
    if (fits < 1)
        return 0;
    int side = 1;
    while (side <= fits / 2)
        side *= 2;
    return side;
}
