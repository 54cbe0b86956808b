#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/control/NimUIPaneCustom.h"

class NimUIDrawingImage;

// A picture with text labels drawn over it (the splash screen's picture with its version text).
// It acts as a custom pane towards the mouse: a press and release inside give a hit.
class GauLabeledImage : public NimUIPaneCustom {
 public:
  struct Label {
    std::u16string text;
    // Pane pixels.
    int32_t left, top, right, bottom;
  };

  // Reads the PNG file at the path; the image is the pane's own. A file that cannot be read
  // leaves the pane without an image.
  GauLabeledImage(NimUIPane* superPane, uint32_t paneID, const std::string& path);
  // The image of that name in the image resources, which keep it.
  GauLabeledImage(NimUIPane* superPane, uint32_t paneID, const std::string& group, const std::string& name);
  GauLabeledImage(const GauLabeledImage&) = delete;
  GauLabeledImage& operator=(const GauLabeledImage&) = delete;
  ~GauLabeledImage() override;

  // The image is not taken over; an owned image held before is deleted.
  void SetImage(NimUIDrawingImage* image);
  void AddLabel(const std::u16string& text, int32_t left, int32_t top, int32_t right, int32_t bottom);

  NimUIDrawingImage* GetImage() const { return mImage; }
  const std::vector<Label>& GetLabels() const { return mLabels; }

  // The image's width by the larger of its height and every label's bottom.
  void CalcMinimumSize(int32_t* width, int32_t* height) override;
  void Draw(const NimUIRect& updateRect) override;

 private:
  void ReleaseOwnedImage();

  NimUIDrawingImage* mImage;
  int32_t mImageHeight;
  int32_t mImageWidth;
  std::vector<Label> mLabels;
  bool mOwnsImage;
};
