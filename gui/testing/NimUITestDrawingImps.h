#pragma once

#include <string>
#include <vector>

#include "gui/drawing/NimUIDrawingBaseImp.h"
#include "gui/drawing/NimUIDrawingImp.h"

class NimUIPane;

// A drawing context that records every call, one line each, in a log shared by all contexts (a
// pane draws with a context it makes and drops inside its Draw). Points are written v then h.
// It keeps the state a context keeps: the transformation with its save stack, the clip, the text
// position. Text is 7 pixels wide per character and 20 high.
class NimUITestDrawingImp : public NimUIDrawingBaseImp, public NimUIDrawingImp {
 public:
  // What it paints: "pane" or "image".
  explicit NimUITestDrawingImp(const std::string& target);
  ~NimUITestDrawingImp() override;

  void Begin() override;
  void End() override;
  void SaveState() override;
  void RestoreState() override;
  void SetTransform(const NimUITransform& transform) override;
  NimUITransform GetTransform() const override { return mTransform; }
  void BeginPath() override;
  void MoveTo(const NimUIPoint& point) override;
  void LineTo(const NimUIPoint& point) override;
  void CurveTo(const NimUIPoint& control1, const NimUIPoint& control2, const NimUIPoint& end) override;
  void CurveTo(const NimUIPoint& control, const NimUIPoint& end) override;
  void Arc(const NimUIPoint& centre, double radius, double startAngle, double sweepAngle) override;
  void ClosePath() override;
  void EndPath() override;
  void SetFillColor(const NimUIThemeColor& color, double alpha) override;
  void SetStrokeColor(const NimUIThemeColor& color, double alpha) override;
  void SetLineWidth(double width) override;
  void SetDashed(bool on) override;
  void DrawPath(int32_t mode) override;
  void StrokeRect(const NimUIDrawingRect& rect) override;
  void FillRect(const NimUIDrawingRect& rect) override;
  void SetClipRect(const NimUIDrawingRect& rect) override;
  NimUIDrawingRect GetClipRect() const override { return mClip; }
  void SetTextPosition(const NimUIPoint& point) override;
  NimUIPoint GetTextPosition() const override { return mTextPosition; }
  void SetFontSize(double size) override;
  void SetTextBox(const NimUIDrawingRect& rect) override;
  void SetFontName(const std::string& name) override;
  void DrawText(const std::u16string& text) override;
  void DrawTextInRect(const std::u16string& text, const NimUIDrawingRect& rect, int32_t option1,
                      int32_t option2) override;
  NimUIDrawingRect MeasureText(const std::u16string& text) override;
  void DrawImage(NimUIDrawingImage* image, const NimUIDrawingRect* rect) override;

  static const std::vector<std::string>& GetLog();
  static void ClearLog();

 private:
  void Record(const std::string& line);

  struct State {
    NimUITransform transform;
    NimUIDrawingRect clip;
  };
  NimUITransform mTransform;
  NimUIDrawingRect mClip;
  NimUIPoint mTextPosition;
  std::vector<State> mSaved;
};

namespace NimUITestDrawing {
// The icons asked of the back end: "standard <kind>" and "application".
const std::vector<std::string>& GetIconRequests();
// Whether the back end can read its icons (until Install, it can).
void SetIconsAvailable(bool available);
void Install();
void Uninstall();
}  // namespace NimUITestDrawing
