#pragma once

#include <cstdint>
#include <string>

#include "gui/pane/NimUIPane.h"

class NimUIDrawingImage;
class NimUIPaneImageButtonImp;

// A button drawn entirely from per-state images: off, over (the mouse is on it), pressed and
// disabled. A press on it and a release on it make a hit; a press held while the mouse goes out
// and back in stays pressed, and a release outside makes none. Subclasses find the images.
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

  // Loads the images; the button takes the size of its off image.
  void SetImages(const std::string& name, const std::string& group);

  void CalcMinimumSize(int32_t* width, int32_t* height) override;
  void Draw(const NimUIRect& updateRect) override;
  void MouseButton(const NimUIMouseRecord& mouse) override;
  void MouseEnter(uint8_t buttonHeld, uint32_t modifiers) override;
  void MouseExit(uint8_t buttonHeld, uint32_t modifiers) override;
  void WindowActivated(bool active) override;
  void OnEnabled() override;
  void OnDisabled() override;

  int32_t GetState() const { return mState; }
  bool IsTracking() const { return mTracking; }
  NimUIPaneImageButtonImp* GetImageButtonImp() const { return mButtonImp; }

 private:
  void FinishConstruction(NimUIPane* superPane);
  void SetState(int32_t state);

  int32_t mState;
  bool mTracking;
  int32_t mHeight;
  int32_t mWidth;
  NimUIPaneImageButtonImp* mButtonImp;
};
