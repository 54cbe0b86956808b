/*
 * Shows one picture in a pane, or a cross and a text when there is no usable picture. SetImage
 * takes in the picture and its size, ComputePlacement turns size, frame, insets, fit and alignment
 * into a transform, and Draw paints through that transform. The placement is therefore worked out
 * again whenever the image, the alignment or the layout changes. The text is kept apart from the
 * picture and also feeds the platform control and the tooltip.
 */
#include "gui/image/NimUIPaneImage.h"

#include <algorithm>

#include "gui/drawing/NimUIDrawing.h"
#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/pane/NimUIPaneImp.h"
#include "gui/resource/NimUIResourceManager.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneImage::NimUIPaneImage(NimUIPane* superPane, uint32_t id, uint32_t flags)
    : NimUIPaneCustom(superPane, id, nullptr) {
  Construct();
  SetFlags(flags);
}

NimUIPaneImage::NimUIPaneImage(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPaneCustom(superPane, id, description) {
  Construct();
  const uint32_t owner = HasAssignedID() ? 0 : GetPaneID();
  NimUIWindow* window = GetWindow();
  std::string name;
  if (window != nullptr) {
    window->LookupDescriptionName(description, owner, FourCharCode("prfx"), FourCharCode("prfs"), &mImageGroup);
    window->LookupDescriptionName(description, owner, FourCharCode("fnam"), FourCharCode("fnms"), &name);
  }
  int32_t alignment = 0;
  NimUIDescription::FindIntegerProperty(owner, FourCharCode("alig"), &alignment, description);
  mAlignment = static_cast<uint32_t>(alignment);
  NimUIDescription::FindIntegerProperty(owner, FourCharCode("fit "), &mFit, description);
  // Comes last because setting the image computes the placement at once, which needs the group,
  // alignment and fit read above.
  if (!name.empty()) SetImageName(name);
}

void NimUIPaneImage::Construct() {
  mImage = nullptr;
  mOwnsImage = false;
  mImageWidth = 0;
  mImageHeight = 0;
  mAlignment = 0;
  mFit = kFitNatural;
  mScaleX = 1.0;
  mScaleY = 1.0;
}

NimUIPaneImage::~NimUIPaneImage() {
  if (mOwnsImage) delete mImage;
}

uint32_t NimUIPaneImage::GetPaneKind() const { return FourCharCode("imag"); }

bool NimUIPaneImage::HasUsableImage() const {
  return mImage != nullptr && mImage->HasImage() && mImageWidth > 0 && mImageHeight > 0;
}

bool NimUIPaneImage::SetImage(NimUIDrawingImage* image, bool takeOwnership) {
  // Handing in the image already held must not delete it. Its ownership is still set afresh below,
  // from this call's takeOwnership.
  if (mOwnsImage && mImage != image) delete mImage;
  mImage = nullptr;
  mOwnsImage = false;
  mImageWidth = 0;
  mImageHeight = 0;
  if (image == nullptr || !image->HasImage()) {
    // An image handed over with ownership is deleted even when it is refused, so after false the
    // caller must not touch it again.
    if (takeOwnership) delete image;
    Refresh();
    return false;
  }
  mImage = image;
  mOwnsImage = takeOwnership;
  mImageWidth = image->GetWidth();
  mImageHeight = image->GetHeight();
  ComputePlacement();
  Refresh();
  return true;
}

bool NimUIPaneImage::SetImageByName(const std::string& name, const std::string& group) {
  return SetImage(NimUIResourceManager::Get()->GetImage(name, group), false);
}

void NimUIPaneImage::SetAlignment(uint32_t alignment, int32_t fit) {
  mAlignment = alignment;
  mFit = fit;
  ComputePlacement();
  Refresh();
}

// Scale first, then offset, since the free space depends on the scaled size. With no insets, a 50
// by 50 image in a 200 by 100 content and kFitInside, the ratios are 4 and 2, so both scales
// become 2. The free space is then 100 by 0, and kAlignCentre gives the offset (50, 0). Without a
// usable image the old transform stays, which Draw then does not use.
void NimUIPaneImage::ComputePlacement() {
  if (!HasUsableImage()) return;
  // Only kFitNatural gives the pane an image size. This has to precede the end of the method,
  // where the same mode reads its offset back from GetImageRect.
  if (mFit == kFitNatural) {
    SetImageSize(mImageWidth, mImageHeight);
  } else {
    ResetImageSize();
  }
  NimUIRect insets;
  GetContentInsets(&insets);
  const double contentWidth = GetFrame().Width() - insets.left - insets.right;
  const double contentHeight = GetFrame().Height() - insets.top - insets.bottom;
  mScaleX = 1.0;
  mScaleY = 1.0;
  if (mFit == kFitInside || mFit == kFitStretch) {
    mScaleX = contentWidth / mImageWidth;
    mScaleY = contentHeight / mImageHeight;
    if (mFit == kFitInside) mScaleX = mScaleY = std::min(mScaleX, mScaleY);
  }
  double offsetX = 0.0;
  double offsetY = 0.0;
  if (mFit == kFitInside || mFit == kFitNaturalAligned) {
    const double freeWidth = contentWidth - mScaleX * mImageWidth;
    const double freeHeight = contentHeight - mScaleY * mImageHeight;
    // Each direction is a two-bit field compared as a whole: centre has both bits set, so testing
    // the 0x20 or 0x2 bit alone would take centre for right or bottom.
    const uint32_t horizontal = mAlignment & 0x30;
    const uint32_t vertical = mAlignment & 0x3;
    offsetX = horizontal == 0x30 ? freeWidth * 0.5 : (horizontal == 0x20 ? freeWidth : 0.0);
    offsetY = vertical == 0x3 ? freeHeight * 0.5 : (vertical == 0x2 ? freeHeight : 0.0);
    offsetX += insets.left;
    offsetY += insets.top;
  } else if (mFit == kFitNatural) {
    offsetX = GetImageRect().left;
    offsetY = GetImageRect().top;
  }
  mTransform = NimUITransform{mScaleX, 0.0, 0.0, mScaleY, offsetX, offsetY};
}

// The picture's natural size counts in every fit mode, also in those that scale it, and the result
// never goes below the floor. Either pointer may be null.
void NimUIPaneImage::CalcMinimumSize(int32_t* width, int32_t* height) {
  int32_t floorWidth = 0;
  int32_t floorHeight = 0;
  GetMinimumSizeFloor(&floorWidth, &floorHeight);
  const bool usable = HasUsableImage();
  int32_t neededWidth = usable ? mImageWidth : 0;
  int32_t neededHeight = usable ? mImageHeight : 0;
  if (!usable && !mText.empty()) {
    // Without its picture the pane still shows its text whole: as far right of the text as it
    // starts left of it, and a little above and below.
    NimUIDrawing drawing(this);
    drawing.Begin();
    // Must be the font Draw uses, or the measured size would not match the text drawn.
    SetTextFont(&drawing);
    const NimUIDrawingRect measured = drawing.MeasureText(mText);
    drawing.End();
    // A text measuring 80.6 by 12.6 needs 100 by 16: the width is cut to whole units after adding
    // the margins, the height before adding 4.
    neededWidth = static_cast<int32_t>(kTextLeft + (measured.right - measured.left) + kTextLeft);
    neededHeight = static_cast<int32_t>(measured.bottom - measured.top) + 4;
  }
  if (width != nullptr) *width = std::max(floorWidth, neededWidth);
  if (height != nullptr) *height = std::max(floorHeight, neededHeight);
}

void NimUIPaneImage::SetTextFont(NimUIDrawing* drawing) {
  drawing->SetFontSize(10.0);
  drawing->SetFontName("Helvetica");
}

void NimUIPaneImage::DoLayout() {
  // The frame may have changed size, and scale and offsets depend on it.
  ComputePlacement();
  NimUIPane::DoLayout();
}

bool NimUIPaneImage::ChangeText(const std::u16string& text) {
  if (text == mText) return false;
  mText = text;
  // The platform control carries the text too: it names the pane for assistive technology.
  GetImp()->SetText(text);
  // The text says what the picture shows; unless the program gave another tooltip, it is the
  // tooltip.
  const std::u16string current = GetToolTipText();
  // mOwnToolTip is the last tooltip set here, so a different current one came from elsewhere.
  // Texts "A" and then "B" each become the tooltip; once the program sets "Help", a text "C"
  // leaves it alone.
  if (current.empty() || current == mOwnToolTip) {
    SetToolTipText(text);
    mOwnToolTip = text;
  }
  // With a picture the text is not drawn, so nothing visible has changed.
  if (!HasUsableImage()) Refresh();
  return true;
}

void NimUIPaneImage::GetTextInto(std::u16string* text) { *text = mText; }

void NimUIPaneImage::Draw(const NimUIRect&) {
  NimUIDrawing drawing(this);
  drawing.Begin();
  if (HasUsableImage()) {
    drawing.SetTransform(mTransform);
    drawing.DrawImage(mImage);
  } else {
    const double width = GetFrame().Width();
    const double height = GetFrame().Height();
    drawing.SetLineWidth(1.0);
    // The half-unit inset puts the ends of the one-unit lines at the middle of the corner pixels
    // instead of on the frame's edge.
    drawing.MoveTo(0.5, 0.5);
    drawing.LineTo(width - 0.5, height - 0.5);
    drawing.MoveTo(width - 0.5, 0.5);
    drawing.LineTo(0.5, height - 0.5);
    drawing.DrawPath(1);
    NimUIRect insets;
    GetContentInsets(&insets);
    SetTextFont(&drawing);
    drawing.SetTextPosition(kTextLeft, insets.top + (height - insets.top - insets.bottom) / 2.0);
    drawing.DrawText(mText);
  }
  drawing.End();
}
