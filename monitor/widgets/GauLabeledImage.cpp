/*
 * Draws an image with text labels on top and tracks whether the image belongs to the pane. Both
 * constructors go through SetImage, which lets go of an owned image, takes the new one's size and
 * refreshes. Only the constructor that reads a file marks its image as owned, and
 * ReleaseOwnedImage deletes nothing without that mark. The labels are measured anew at each Draw.
 */
#include "monitor/widgets/GauLabeledImage.h"

#include <algorithm>
#include <cmath>

#include "gui/drawing/NimUIDrawing.h"
#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/resource/NimUIPngReader.h"
#include "gui/resource/NimUIResourceManager.h"
#include "sysframework/file/NoxFileSpec.h"

namespace {
constexpr double kLabelFontSize = 12.0;
constexpr int32_t kAlignLeft = 0;
}  // namespace

GauLabeledImage::GauLabeledImage(NimUIPane* superPane, uint32_t paneID, const std::string& path)
    : NimUIPaneCustom(superPane, paneID, nullptr), mImage(nullptr), mImageHeight(0), mImageWidth(0), mOwnsImage(false) {
  NimUIPngReader reader(NimSys::NoxFileSpec(path.c_str()));
  // On either early return the pane keeps a null image of size 0 by 0, which CalcMinimumSize and
  // Draw both accept.
  if (!reader.IsOK()) return;
  auto* image = new NimUIDrawingImage();
  const std::vector<uint8_t>& pixels = reader.GetPixels();
  if (!image->SetPixels(pixels.data(), pixels.size(), NimUIDrawingImage::kFormatARGB, reader.GetWidth(),
                        reader.GetHeight())) {
    delete image;
    return;
  }
  SetImage(image);
  // Marked only after SetImage, because the release inside SetImage clears the flag; set earlier,
  // it would be lost and the image would never be deleted.
  mOwnsImage = true;
}

GauLabeledImage::GauLabeledImage(NimUIPane* superPane, uint32_t paneID, const std::string& group,
                                 const std::string& name)
    : NimUIPaneCustom(superPane, paneID, nullptr), mImage(nullptr), mImageHeight(0), mImageWidth(0), mOwnsImage(false) {
  SetImage(NimUIResourceManager::Get()->GetImage(name, group));
}

GauLabeledImage::~GauLabeledImage() { ReleaseOwnedImage(); }

// Leaves mImage as it was, so it suits only callers that replace the pointer at once or are being
// destroyed.
void GauLabeledImage::ReleaseOwnedImage() {
  if (mOwnsImage && mImage != nullptr) {
    mImage->Release();
    delete mImage;
  }
  mOwnsImage = false;
}

void GauLabeledImage::SetImage(NimUIDrawingImage* image) {
  // Passing the image already held keeps it and its ownership and just reads its size again.
  if (image != mImage) ReleaseOwnedImage();
  mImage = image;
  mImageWidth = image != nullptr ? image->GetWidth() : 0;
  mImageHeight = image != nullptr ? image->GetHeight() : 0;
  Refresh();
}

void GauLabeledImage::AddLabel(const std::u16string& text, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  mLabels.push_back(Label{text, left, top, right, bottom});
}

void GauLabeledImage::CalcMinimumSize(int32_t* width, int32_t* height) {
  int32_t tallest = mImageHeight;
  for (const Label& label : mLabels) tallest = std::max(tallest, label.bottom);
  *width = mImageWidth;
  *height = tallest;
}

void GauLabeledImage::Draw(const NimUIRect&) {
  NimUIDrawing drawing(this);
  drawing.Begin();
  if (mImage != nullptr && mImage->HasImage()) drawing.DrawImage(mImage);
  if (!mLabels.empty()) {
    // Set before the loop, so that the labels are measured in the font they are drawn in.
    drawing.SetFontSize(kLabelFontSize);
    drawing.SetFontName("Helvetica");
    // A label's rectangle was chosen for the text of one language and one font: a longer text (a
    // version with its build, a translation, a larger font) would be cut at its right edge. The
    // rectangle grows to the text as measured, as far as the pane reaches.
    const int32_t paneRight = std::max(GetFrame().Width(), mImageWidth);
    for (const Label& label : mLabels) {
      const NimUIDrawingRect text = drawing.MeasureText(label.text);
      // Rounded up, as a width of 99.2 cut to 99 would be too narrow for the text.
      const auto textWidth = static_cast<int32_t>(std::ceil(text.right - text.left));
      const auto textHeight = static_cast<int32_t>(std::ceil(text.bottom - text.top));
      // For a label from 10 to 60 with a text 100 wide, a pane reaching to 300 gives 110 and one
      // reaching to 90 gives 90. The result is never less than the label's own right edge, even
      // where that lies beyond the pane.
      const int32_t right = std::max(label.right, std::min(label.left + textWidth, std::max(label.right, paneRight)));
      const int32_t bottom = std::max(label.bottom, label.top + textHeight);
      // NimUIRect takes top before left and bottom before right, unlike Label.
      drawing.DrawTextInRect(label.text, NimUIRect{label.top, label.left, bottom, right}, kAlignLeft, 0);
    }
  }
  drawing.End();
}
