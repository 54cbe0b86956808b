#pragma once

#include <cstdint>
#include <string>

#include "gui/image/NimUIPaneImageButton.h"

// An image button ('impb') whose state images come from one image name: the group's own
// name_Off, name_Over, name_Pressed and name_Disabled images where it has them, else the base
// image laid over the framework's "BackgroundOff", "BackgroundOver" and "BackgroundPressed", and
// the off image at half its alpha for disabled. Composed images are kept in the resource cache
// under those names, so that every button of the same name shares them. A hit broadcasts 'pvlu'.
class NimUIPaneImagePushButton : public NimUIPaneImageButton {
 public:
  // An empty name sets no images.
  NimUIPaneImagePushButton(NimUIPane* superPane, uint32_t id, const std::string& name, const std::string& group);
  // The name from 'imag' or 'imas', the group from 'prfx' or 'prfs'.
  NimUIPaneImagePushButton(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

  uint32_t GetPaneKind() const override;
  void HitAction(const NimUIHitRecord& hit) override;
  void LoadImages(const std::string& name, const std::string& group) override;
  NimUIDrawingImage* GetOffImage() override { return mOff; }
  NimUIDrawingImage* GetPressedImage() override { return mPressed; }
  NimUIDrawingImage* GetOverImage() override { return mOver; }
  NimUIDrawingImage* GetDisabledImage() override { return mDisabled; }

 protected:
  // The names a description gives; a name found loads the images.
  void ReadDescriptionImages(const NimUIDescriptionEntry* description);

  // The state images that subclasses replace; they belong to the resource cache.
  NimUIDrawingImage* mOff;
  NimUIDrawingImage* mOver;
  NimUIDrawingImage* mPressed;
  NimUIDrawingImage* mDisabled;
};
