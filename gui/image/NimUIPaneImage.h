#pragma once

#include <cstdint>
#include <string>

#include "gui/drawing/NimUIDrawingGeometry.h"
#include "gui/control/NimUIPaneCustom.h"

class NimUIDrawing;
class NimUIDrawingImage;

// A picture shown in a pane ('imag'), scaled and aligned by its fit mode: 0 scaled uniformly to fit
// the content and aligned, 1 stretched to fill it, 2 at its natural size as the pane's scrollable
// image, 3 at its natural size and aligned. Without a picture the pane draws a cross and its text,
// and is at least large enough for the text. The text is also its tooltip (unless it was given
// another one) and its name for assistive technology.
// Looked-up pictures stay the resource manager's; the pane deletes only one given with ownership.
// Like every custom pane, a click on it is a hit.
class NimUIPaneImage : public NimUIPaneCustom {
 public:
  // Alignment flags: horizontal 0x30 centre, 0x20 right, else left; vertical 0x3 centre, 0x2
  // bottom, else top.
  static constexpr uint32_t kAlignCentre = 0x33;
  static constexpr int32_t kFitInside = 0;
  static constexpr int32_t kFitStretch = 1;
  static constexpr int32_t kFitNatural = 2;
  static constexpr int32_t kFitNaturalAligned = 3;

  // The flags are the pane's binding flags.
  NimUIPaneImage(NimUIPane* superPane, uint32_t id, uint32_t flags = 0);
  // The image group from 'prfx' or 'prfs', the name from 'fnam' or 'fnms' (looked up at once), the
  // alignment from 'alig' and the fit from 'fit ' (2 when absent).
  NimUIPaneImage(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);
  ~NimUIPaneImage() override;

  uint32_t GetPaneKind() const override;
  void CalcMinimumSize(int32_t* width, int32_t* height) override;
  void DoLayout() override;
  bool ChangeText(const std::u16string& text) override;
  void GetTextInto(std::u16string* text) override;
  void Draw(const NimUIRect& updateRect) override;

  // A null image or one without pixels leaves the pane without one: false. A previous image the
  // pane owned is deleted.
  bool SetImage(NimUIDrawingImage* image, bool takeOwnership);
  bool SetImageByName(const std::string& name, const std::string& group);
  bool SetImageName(const std::string& name) { return SetImageByName(name, mImageGroup); }
  void SetImageGroup(const std::string& group) { mImageGroup = group; }
  void SetAlignment(uint32_t alignment, int32_t fit);

  NimUIDrawingImage* GetImage() const { return mImage; }
  const NimUITransform& GetTransform() const { return mTransform; }
  uint32_t GetAlignment() const { return mAlignment; }
  int32_t GetFit() const { return mFit; }
  const std::string& GetImageGroup() const { return mImageGroup; }

 private:
  static constexpr double kTextLeft = 10.0;
  static void SetTextFont(NimUIDrawing* drawing);
  void Construct();
  bool HasUsableImage() const;
  void ComputePlacement();

  NimUIDrawingImage* mImage;
  bool mOwnsImage;
  std::u16string mText;
  std::u16string mOwnToolTip;
  int32_t mImageWidth;
  int32_t mImageHeight;
  NimUITransform mTransform;
  uint32_t mAlignment;
  int32_t mFit;
  std::string mImageGroup;
  double mScaleX;
  double mScaleY;
};
