/*
 * Runs a button as a small state machine whose state picks the image to paint. Mouse events move
 * mState between normal, over and pressed, while mTracking remembers that a press began on the
 * button, so that only a release following such a press makes a hit. Draw asks GetStateImage,
 * which asks the subclass for the picture, and falls back to a frame with the title. The title is
 * derived from the text or the image name and is passed on to the native control and the tooltip.
 */
#include "gui/image/NimUIPaneImageButton.h"

#include <algorithm>

#include "gui/control/NimUIImpCast.h"
#include "gui/drawing/NimUIDrawing.h"
#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/image/NimUIImageImpFactory.h"
#include "gui/image/NimUIPaneImageButtonImp.h"
#include "gui/pane/NimUIPaneImp.h"
#include "sysframework/core/NimSysConvert.h"

// The creator runs before the NimUIPane base is constructed, so an imp may keep the pane pointer
// there but must not call through it yet.
NimUIPaneImageButton::NimUIPaneImageButton(NimUIPane* superPane, uint32_t id, uint32_t flags)
    : NimUIPane(superPane, id, nullptr, NimUIImageImpFactory::Get()->CreateImageButtonImp(this)),
      mState(kNormal),
      mTracking(false),
      mButtonImp(NimUIImpCast<NimUIPaneImageButtonImp>(GetImp(), "NimUIPaneImageButton")) {
  SetFlags(flags);
  FinishConstruction(superPane);
}

NimUIPaneImageButton::NimUIPaneImageButton(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPane(superPane, id, description, NimUIImageImpFactory::Get()->CreateImageButtonImp(this)),
      mState(kNormal),
      mTracking(false),
      mButtonImp(NimUIImpCast<NimUIPaneImageButtonImp>(GetImp(), "NimUIPaneImageButton")) {
  FinishConstruction(superPane);
}

// Shared end of both constructors. The subclass part does not exist yet, so virtual calls from
// here do not reach it; subclasses load their images in their own constructors.
void NimUIPaneImageButton::FinishConstruction(NimUIPane* superPane) {
  mButtonImp->Create(superPane, GetImpRect());
  EnableMouseInput(true);
  CompleteConstruction();
}

void NimUIPaneImageButton::SetImages(const std::string& name, const std::string& group) {
  LoadImages(name, group);
  Refresh();
}

void NimUIPaneImageButton::RememberImageName(const std::string& name) {
  // The same name gives the same title, so the control, the tooltip and the screen are left alone.
  if (name == mImageName) return;
  mImageName = name;
  TitleChanged();
}

std::u16string NimUIPaneImageButton::GetTitle() {
  std::u16string title = GetText();
  if (!title.empty()) return title;
  // An image name reads as words: "unlock" as "Unlock", "ViewSpecialLog" as "View Special Log".
  const std::u16string name = NimSys::NarrowToWString(mImageName);
  for (size_t at = 0; at < name.size(); ++at) {
    char16_t letter = name[at];
    const bool lower = letter >= u'a' && letter <= u'z';
    const bool upper = letter >= u'A' && letter <= u'Z';
    if (at == 0 && lower) letter = static_cast<char16_t>(letter - u'a' + u'A');
    // A space goes only between a lower-case and an upper-case ASCII letter, so "USBPort" stays as
    // it is and "disk2Copy" becomes "Disk2Copy".
    if (at > 0 && upper && name[at - 1] >= u'a' && name[at - 1] <= u'z') title.push_back(u' ');
    title.push_back(letter);
  }
  return title;
}

void NimUIPaneImageButton::TitleChanged() {
  const std::u16string title = GetTitle();
  mButtonImp->SetTitle(title);
  const std::u16string current = GetToolTipText();
  if (current.empty() || current == mOwnToolTip) {
    SetToolTipText(title);
    mOwnToolTip = title;
  }
  Refresh();
}

bool NimUIPaneImageButton::ChangeText(const std::u16string& text) {
  if (!NimUIPane::ChangeText(text)) return false;
  TitleChanged();
  return true;
}

// Being disabled outranks mState. An image without pixels counts as none, which sends Draw to the
// frame and title.
NimUIDrawingImage* NimUIPaneImageButton::GetStateImage() {
  NimUIDrawingImage* image = nullptr;
  if (IsEnabled()) {
    image = mState == kOver ? GetOverImage() : (mState == kPressed ? GetPressedImage() : GetOffImage());
  } else {
    image = GetDisabledImage();
  }
  return image != nullptr && image->HasImage() ? image : nullptr;
}

// The off image decides whatever the current state, so the button does not change size as the
// mouse moves over it. Without one, a best rect of 60 by 18 gives 60 by 24.
void NimUIPaneImageButton::CalcMinimumSize(int32_t* width, int32_t* height) {
  NimUIDrawingImage* off = GetOffImage();
  int32_t neededWidth = 0;
  int32_t neededHeight = 0;
  if (off != nullptr && off->HasImage()) {
    neededWidth = off->GetWidth();
    neededHeight = off->GetHeight();
  } else {
    NimUIRect best;
    GetImp()->GetBestRect(&best);
    neededWidth = std::max(kStandardSize, best.Width());
    neededHeight = std::max(kStandardSize, best.Height());
  }
  if (width != nullptr) *width = neededWidth;
  if (height != nullptr) *height = neededHeight;
}

bool NimUIPaneImageButton::HandleKey(const NimUIKeyRecord& key) {
  if (!NimUIIsActivationKey(key)) return NimUIPane::HandleKey(key);
  // A button that is disabled or hidden reports the key as not handled instead of offering it to
  // the base class.
  if (!IsEnabled() || !IsVisible()) return false;
  NimUIHitRecord hit;
  hit.item = 0;
  hit.modifiers = key.modifiers;
  DoHitAction(hit);
  Refresh();
  return true;
}

void NimUIPaneImageButton::SetState(int32_t state) {
  if (state == mState) return;
  mState = state;
  Refresh();
}

void NimUIPaneImageButton::Draw(const NimUIRect&) {
  NimUIDrawingImage* image = GetStateImage();
  NimUIDrawing drawing(this);
  drawing.Begin();
  if (image != nullptr) {
    drawing.DrawImage(image);
  } else {
    // A frame with the title in it, sunk while pressed.
    const int32_t width = GetFrame().Width();
    const int32_t height = GetFrame().Height();
    drawing.SetLineWidth(1.0);
    // Rectangles are given as top, left, bottom, right, hence the height before the width.
    drawing.StrokeRect(NimUIRect{0, 0, height, width});
    const int32_t shift = mState == kPressed ? 1 : 0;
    const NimUIDrawingRect measured = drawing.MeasureText(GetTitle());
    const auto textHeight = static_cast<int32_t>(measured.bottom - measured.top);
    // With a height of 24 and a text height of 14 the text starts at 5, or at 6 while pressed.
    const int32_t top = (height - textHeight) / 2 + shift;
    drawing.DrawTextInRect(GetTitle(), NimUIRect{top, shift, top + textHeight, width + shift}, 1, 0);
  }
  drawing.End();
}

void NimUIPaneImageButton::MouseButton(const NimUIMouseRecord& mouse) {
  const NimUIRect& region = GetVisibleRect();
  const auto v = static_cast<int32_t>(mouse.v);
  const auto h = static_cast<int32_t>(mouse.h);
  // All four edges count as inside.
  const bool inside = region.top <= v && v <= region.bottom && region.left <= h && h <= region.right;
  if (inside && IsEnabled() && IsVisible()) {
    if (mouse.pressed != 0) {
      SetState(kPressed);
      mTracking = true;
      return;
    }
    if (mTracking) {
      // The state is settled before the hit goes out, so whoever handles it finds the button over
      // and no longer tracking. The button has to outlive its handlers, because Refresh follows.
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
  // Reached by a press or release that is outside or finds the button unusable, and by a release
  // without a tracked press. It ends the tracking without a hit and leaves mState to MouseEnter
  // and MouseExit.
  mTracking = false;
}

void NimUIPaneImageButton::MouseEnter(uint8_t buttonHeld, uint32_t) {
  // Pressed with no button held means that the release never arrived here, so the press is dropped
  // before the new state is chosen.
  if (buttonHeld == 0 && mState == kPressed) {
    mState = kOver;
    mTracking = false;
    Refresh();
  }
  if (!GetEnabledFlag()) return;
  // A press still held when the mouse went out has kept mTracking, so coming back shows the button
  // pressed again.
  SetState(mTracking ? kPressed : kOver);
}

void NimUIPaneImageButton::MouseExit(uint8_t buttonHeld, uint32_t) {
  if (buttonHeld == 0 && mState == kPressed) {
    mState = kNormal;
    mTracking = false;
    Refresh();
  }
  if (!GetEnabledFlag()) {
    // Recorded even while disabled, so that the button does not come back as over when it is
    // enabled after the mouse has left.
    mState = kNormal;
    return;
  }
  SetState(kNormal);
}

void NimUIPaneImageButton::WindowActivated(bool) { Refresh(); }

void NimUIPaneImageButton::OnEnabled() { Refresh(); }

void NimUIPaneImageButton::OnDisabled() { Refresh(); }
