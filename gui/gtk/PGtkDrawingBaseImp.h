#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "gui/drawing/NimUIDrawingBaseImp.h"
#include "gui/drawing/NimUIDrawingGeometry.h"

// The drawing operations on cairo and pango, shared by pane and image painting. A path is made
// between BeginPath and EndPath and painted by DrawPath; lines and curves given outside of one are
// drawn at once with the pen. The subclass's
// Begin supplies the target context; its user space at that moment is the drawing's device space
// (the pane's widget or the image's pixels). Coordinates are truncated towards zero as they come,
// then taken through the world transform into device space, where paths are kept until they are
// painted, so a transform set half-way through a path applies to the points that follow. Fills
// and strokes share one opacity (the last colour's); below 1 a path's fill and stroke are painted
// together and blended onto the target at that opacity. Text goes at the text position, on the
// baseline, in the fill colour.
class PGtkDrawingBaseImp : public NimUIDrawingBaseImp {
 public:
  PGtkDrawingBaseImp();
  ~PGtkDrawingBaseImp() override;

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
  NimUIDrawingRect GetClipRect() const override;
  void SetTextPosition(const NimUIPoint& point) override { mTextPosition = point; }
  NimUIPoint GetTextPosition() const override { return mTextPosition; }
  void SetFontSize(double size) override;
  void SetFontName(const std::string& name) override;
  void DrawText(const std::u16string& text) override;
  void DrawTextInRect(const std::u16string& text, const NimUIDrawingRect& rect, int32_t alignment,
                      int32_t option2) override;
  NimUIDrawingRect MeasureText(const std::u16string& text) override;
  void DrawImage(NimUIDrawingImage* image, const NimUIDrawingRect* rect) override;

  // A colour of the framework as the platform takes it: each part x 255, truncated.
  static void ToBytes(const NimUIThemeColor& color, int* red, int* green, int* blue);
  // The font of the user interface (GTK's "gtk-font-name").
  static PangoFontDescription* NewInterfaceFont();

 protected:
  // Takes the target; its current user space becomes device space. Null ends the drawing.
  void SetTarget(cairo_t* cr);
  cairo_t* GetTarget() const { return mTarget; }
  // Paints an image's picture at a device rectangle (bottom above top mirrors it).
  void PaintImage(NimUIDrawingImage* image, double top, double left, double bottom, double right);

 private:
  struct PathOp {
    enum class Kind { kMove, kLine, kCurve, kClose } kind;
    double x[3];
    double y[3];
  };
  struct State {
    NimUITransform transform;
    bool hasClip;
    NimUIDrawingRect clip;
  };
  void ToDevice(const NimUIPoint& point, double* x, double* y) const;
  void AddOp(const PathOp& op);
  void Paint(bool stroke, bool fill, cairo_fill_rule_t rule, double opacity);
  void BuildPath(cairo_t* cr, double offset) const;
  void ApplyClip();
  int CurrentLineWidth() const;

  cairo_t* mTarget;
  cairo_matrix_t mDevice;
  NimUITransform mTransform;
  std::vector<State> mSaved;
  std::vector<PathOp> mPath;
  bool mPathOpen;
  double mCurrentX;
  double mCurrentY;
  GdkRGBA mFill;
  GdkRGBA mStroke;
  // Text takes the fill colour from the time it is set; black until then.
  GdkRGBA mText;
  double mOpacity;
  double mLineWidth;
  bool mDashed;
  bool mHasClip;
  NimUIDrawingRect mClip;
  NimUIPoint mTextPosition;
  PangoFontDescription* mFont;
};
