#pragma once

// A colour of three components from 0 to 1: red, green, blue.
class NimUIThemeColor {
 public:
  NimUIThemeColor() = default;
  NimUIThemeColor(float red, float green, float blue) : mRed(red), mGreen(green), mBlue(blue) {}

  void Set(float red, float green, float blue) {
    mRed = red;
    mGreen = green;
    mBlue = blue;
  }
  float GetRed() const { return mRed; }
  float GetGreen() const { return mGreen; }
  float GetBlue() const { return mBlue; }

 private:
  float mRed = 0.0f;
  float mGreen = 0.0f;
  float mBlue = 0.0f;
};
