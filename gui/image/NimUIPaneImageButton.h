#pragma once

#include <cstdint>
#include <string>

#include "gui/pane/NimUIPane.h"

class NimUIDrawingImage;
class NimUIPaneImageButtonImp;

// A button drawn entirely from per-state images: off, over (the mouse is on it), pressed and
// disabled. A press on it and a release on it make a hit; a press held while the mouse goes out
// and back in stays pressed, and a release outside makes none; Space or Enter on the focused
// button hit it too. Subclasses find the images. A button whose images are missing stays usable:
// it is at least a standard button's size and shows its title (its own text, else the name of
// its images) in their place; the title is also its tooltip unless it was given one.
class NimUIPaneImageButton : public NimUIPane {
 public:
  static constexpr int32_t kNormal = 0;
  static constexpr int32_t kOver = 1;
  static constexpr int32_t kPressed = 2;

  // The flags are the pane's binding flags.
  NimUIPaneImageButton(NimUIPane* superPane, uint32_t id, uint32_t flags = 0);
  NimUIPaneImageButton(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

  virtual void LoadImages(const std::string& name, const std::string& group) = 0;
  virtual NimUIDrawingImage* GetOffImage() = 0;
  virtual NimUIDrawingImage* GetPressedImage() = 0;
  virtual NimUIDrawingImage* GetOverImage() = 0;
  virtual NimUIDrawingImage* GetDisabledImage() = 0;

  // The side of a button without images, at the least.
  static constexpr int32_t kStandardSize = 24;

  // Loads the images; the button takes the size of its off image.
  void SetImages(const std::string& name, const std::string& group);
  // The name the images were asked under, also when none was found.
  const std::string& GetImageName() const { return mImageName; }
  std::u16string GetTitle();
  // The image for the current state; null when there is none to show.
  NimUIDrawingImage* GetStateImage();

  void CalcMinimumSize(int32_t* width, int32_t* height) override;
  bool ChangeText(const std::u16string& text) override;
  bool HandleKey(const NimUIKeyRecord& key) override;
  void Draw(const NimUIRect& updateRect) override;
  void MouseButton(const NimUIMouseRecord& mouse) override;
  void MouseEnter(uint8_t buttonHeld, uint32_t modifiers) override;
  void MouseExit(uint8_t buttonHeld, uint32_t modifiers) override;
  void WindowActivated(bool active) override;
  void OnEnabled() override;
  void OnDisabled() override;

  int32_t GetState() const { return mState; }
  bool IsTracking() const { return mTracking; }

 protected:
  // Every LoadImages tells the name it looks the images up under.
  void RememberImageName(const std::string& name);

 private:
  void FinishConstruction(NimUIPane* superPane);
  void SetState(int32_t state);
  void TitleChanged();

  int32_t mState;
  bool mTracking;
  std::string mImageName;
  // The tooltip the button gave itself from its title; one given by the program stays.
  std::u16string mOwnToolTip;
  NimUIPaneImageButtonImp* mButtonImp;
};
