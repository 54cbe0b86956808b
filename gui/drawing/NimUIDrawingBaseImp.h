#pragma once

#include <cstdint>
#include <string>

#include "gui/core/NimUIGeometry.h"
#include "gui/drawing/NimUIDrawingGeometry.h"

class NimUIDrawingImage;
class NimUIThemeColor;

// The platform drawing context behind a drawing: a pane's double-buffered paint or an image's
// pixels. Points are (v, h) in the context's current transformation.
class NimUIDrawingBaseImp {
 public:
  NimUIDrawingBaseImp() = default;
  NimUIDrawingBaseImp(const NimUIDrawingBaseImp&) = delete;
  NimUIDrawingBaseImp& operator=(const NimUIDrawingBaseImp&) = delete;
  virtual ~NimUIDrawingBaseImp() = default;

  // Start and finish a paint; an image context needs neither.
  virtual void Begin() {}
  virtual void End() {}
  virtual void SaveState() = 0;
  virtual void RestoreState() = 0;
  virtual void SetTransform(const NimUITransform& transform) = 0;
  virtual NimUITransform GetTransform() const = 0;

  virtual void BeginPath() = 0;
  virtual void MoveTo(const NimUIPoint& point) = 0;
  virtual void LineTo(const NimUIPoint& point) = 0;
  // A cubic Bezier curve.
  virtual void CurveTo(const NimUIPoint& control1, const NimUIPoint& control2, const NimUIPoint& end) = 0;
  // A cubic Bezier curve whose second control point is the end point.
  virtual void CurveTo(const NimUIPoint& control, const NimUIPoint& end) = 0;
  // Angles in degrees.
  virtual void Arc(const NimUIPoint& centre, double radius, double startAngle, double sweepAngle) = 0;
  virtual void ClosePath() = 0;
  virtual void EndPath() = 0;

  virtual void SetFillColor(const NimUIThemeColor& color, double alpha) = 0;
  virtual void SetStrokeColor(const NimUIThemeColor& color, double alpha) = 0;
  virtual void SetLineWidth(double width) = 0;
  // A dotted pen of width 1 when on, solid otherwise.
  virtual void SetDashed(bool on) = 0;
  // 1 stroke; 2 fill (non-zero winding); 4 fill (even-odd); 3 and 5 fill that way and stroke.
  virtual void DrawPath(int32_t mode) = 0;
  virtual void StrokeRect(const NimUIDrawingRect& rect) = 0;
  virtual void FillRect(const NimUIDrawingRect& rect) = 0;
  virtual void SetClipRect(const NimUIDrawingRect& rect) = 0;
  virtual NimUIDrawingRect GetClipRect() const = 0;

  virtual void SetTextPosition(const NimUIPoint& point) = 0;
  virtual NimUIPoint GetTextPosition() const = 0;
  virtual void SetFontSize(double size) = 0;
  // Callers pass the rectangle a text is drawn in; no platform needs it so far.
  virtual void SetTextBox(const NimUIDrawingRect&) {}
  virtual void SetFontName(const std::string& name) = 0;
  // At the text position, on the baseline, the background untouched.
  virtual void DrawText(const std::u16string& text) = 0;
  virtual void DrawTextInRect(const std::u16string& text, const NimUIDrawingRect& rect, int32_t option1,
                              int32_t option2) = 0;
  // (0, 0, height, width) of the text.
  virtual NimUIDrawingRect MeasureText(const std::u16string& text) = 0;
  // At the image's natural size without a rectangle, else scaled into it.
  virtual void DrawImage(NimUIDrawingImage* image, const NimUIDrawingRect* rect) = 0;
};
