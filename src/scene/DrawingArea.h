#pragma once
// The drawing area's size at the window's design size, in pixels; the scene
// puts the ground line 30 pixels above its bottom (500 at this height).
constexpr int DesignImageWidth = 679;
constexpr int DesignImageHeight = 530;
