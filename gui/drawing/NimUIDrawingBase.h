#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/core/NimUIGeometry.h"
#include "gui/drawing/NimUIDrawingGeometry.h"

class NimUIDrawingBaseImp;
class NimUIDrawingImage;
class NimUIThemeColor;

// A drawing context: the current 2-D transformation over a base transformation fixed when the
// context is made, and a platform context that every call goes to. Points are given h first, as
// the callers think of them, and passed on as (v, h). Without a platform context the calls do
// nothing.
class NimUIDrawingBase {
 public:
  // Takes the platform context over.
  NimUIDrawingBase(const NimUITransform& base, NimUIDrawingBaseImp* imp);
  NimUIDrawingBase(const NimUIDrawingBase&) = delete;
  NimUIDrawingBase& operator=(const NimUIDrawingBase&) = delete;
  virtual ~NimUIDrawingBase();

  void Begin();
  void End();
  void SaveState();
  void RestoreState();
  // The transformation m is applied in the base's space: current becomes current . base^-1 . m .
  // base, which the platform context then uses.
  void SetTransform(const NimUITransform& m);
  // Restores the platform context's saved state and takes its transformation as the current one.
  void SyncTransform();
  void MoveTo(double h, double v);
  void LineTo(double h, double v);
  void SetFillColor(const NimUIThemeColor& color, double alpha);
  void SetStrokeColor(const NimUIThemeColor& color, double alpha);
  void SetLineWidth(double width);
  void DrawPath(int32_t mode);
  void FillRect(const NimUIRect& rect);
  void StrokeRect(const NimUIRect& rect);
  void SetTextPosition(double h, double v);
  void SetFontSize(double size);
  void SetFontName(const std::string& name);
  void SetTextBox(const NimUIRect& rect);
  void DrawText(const std::u16string& text);
  void DrawTextInRect(const std::u16string& text, const NimUIRect& rect, int32_t option1, int32_t option2);
  NimUIDrawingRect MeasureText(const std::u16string& text);
  // At the natural size; nothing for an image without a platform image.
  void DrawImage(NimUIDrawingImage* image);
  // Scaled into the rectangle; nothing for an image without a platform image.
  void DrawImageInRect(NimUIDrawingImage* image, const NimUIRect& rect);

  const NimUITransform& GetTransform() const { return mCurrent; }
  const NimUITransform& GetBaseTransform() const { return mBase; }
  NimUIDrawingBaseImp* GetImp() const { return mImp.get(); }

 private:
  NimUITransform mCurrent;
  NimUITransform mBase;
  std::unique_ptr<NimUIDrawingBaseImp> mImp;
};
