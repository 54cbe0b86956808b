#include "gui/image/NimUIPaneImageButton.h"

#include "gui/control/NimUIImpCast.h"
#include "gui/drawing/NimUIDrawing.h"
#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/image/NimUIImageImpFactory.h"
#include "gui/image/NimUIPaneImageButtonImp.h"
#include "gui/pane/NimUIPaneImp.h"

NimUIPaneImageButton::NimUIPaneImageButton(NimUIPane* superPane, uint32_t id, uint32_t flags)
    : NimUIPane(superPane, id, nullptr, NimUIImageImpFactory::Get()->CreateImageButtonImp(this)),
      mState(kNormal),
      mTracking(false),
      mHeight(0),
      mWidth(0),
      mButtonImp(NimUIImpCast<NimUIPaneImageButtonImp>(GetImp(), "NimUIPaneImageButton")) {
  SetFlags(flags);
  FinishConstruction(superPane);
}

NimUIPaneImageButton::NimUIPaneImageButton(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPane(superPane, id, description, NimUIImageImpFactory::Get()->CreateImageButtonImp(this)),
      mState(kNormal),
      mTracking(false),
      mHeight(0),
      mWidth(0),
      mButtonImp(NimUIImpCast<NimUIPaneImageButtonImp>(GetImp(), "NimUIPaneImageButton")) {
  FinishConstruction(superPane);
}

void NimUIPaneImageButton::FinishConstruction(NimUIPane* superPane) {
  mButtonImp->Create(superPane, GetImpRect());
  EnableMouseInput(true);
  CompleteConstruction();
}

void NimUIPaneImageButton::SetImages(const std::string& name, const std::string& group) {
  LoadImages(name, group);
  NimUIDrawingImage* off = GetOffImage();
  if (off != nullptr) {
    mWidth = off->GetWidth();
    mHeight = off->GetHeight();
  }
  Refresh();
}

void NimUIPaneImageButton::CalcMinimumSize(int32_t* width, int32_t* height) {
  if (width != nullptr) *width = mWidth;
  if (height != nullptr) *height = mHeight;
}

void NimUIPaneImageButton::SetState(int32_t state) {
  if (state == mState) return;
  mState = state;
  Refresh();
}

void NimUIPaneImageButton::Draw(const NimUIRect&) {
  NimUIDrawingImage* image = nullptr;
  if (IsEnabled()) {
    image = mState == kOver ? GetOverImage() : (mState == kPressed ? GetPressedImage() : GetOffImage());
  } else {
    image = GetDisabledImage();
  }
  NimUIDrawing drawing(this);
  drawing.Begin();
  if (image != nullptr && image->HasImage()) {
    drawing.DrawImage(image);
  } else {
    const double width = GetFrame().Width();
    const double height = GetFrame().Height();
    drawing.SetLineWidth(1.0);
    drawing.MoveTo(0.5, 0.5);
    drawing.LineTo(width - 0.5, height - 0.5);
    drawing.MoveTo(width - 0.5, 0.5);
    drawing.LineTo(0.5, height - 0.5);
    drawing.DrawPath(1);
  }
  drawing.End();
}

void NimUIPaneImageButton::MouseButton(const NimUIMouseRecord& mouse) {
  const NimUIRect& region = GetVisibleRect();
  const auto v = static_cast<int32_t>(mouse.v);
  const auto h = static_cast<int32_t>(mouse.h);
  const bool inside = region.top <= v && v <= region.bottom && region.left <= h && h <= region.right;
  if (inside && IsEnabled() && IsVisible()) {
    if (mouse.pressed != 0) {
      SetState(kPressed);
      mTracking = true;
      return;
    }
    if (mTracking) {
      mState = kOver;
      mTracking = false;
      NimUIHitRecord hit;
      hit.item = 0;
      hit.modifiers = mouse.modifiers;
      DoHitAction(hit);
      Refresh();
      return;
    }
  }
  mTracking = false;
}

void NimUIPaneImageButton::MouseEnter(uint8_t buttonHeld, uint32_t) {
  if (buttonHeld == 0 && mState == kPressed) {
    mState = kOver;
    mTracking = false;
    Refresh();
  }
  if (!GetEnabledFlag()) return;
  SetState(mTracking ? kPressed : kOver);
}

void NimUIPaneImageButton::MouseExit(uint8_t buttonHeld, uint32_t) {
  if (buttonHeld == 0 && mState == kPressed) {
    mState = kNormal;
    mTracking = false;
    Refresh();
  }
  if (!GetEnabledFlag()) {
    mState = kNormal;
    return;
  }
  SetState(kNormal);
}

void NimUIPaneImageButton::WindowActivated(bool) { Refresh(); }

void NimUIPaneImageButton::OnEnabled() { Refresh(); }

void NimUIPaneImageButton::OnDisabled() { Refresh(); }
