/*
 * Turns mouse reports into button-like hits for panes that paint themselves, with mPressed
 * carrying a press over to its release.
 */
#include "gui/control/NimUIPaneCustom.h"

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneCustomImp.h"

NimUIPaneCustom::NimUIPaneCustom(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPane(superPane, id, description, NimUIControlImpFactory::Get()->CreateCustomImp(this)),
      mPressed(false),
      mCustomImp(NimUIImpCast<NimUIPaneCustomImp>(GetImp(), "NimUIPaneCustom")) {
  mCustomImp->Create(superPane, GetImpRect());
  CompleteConstruction();
  EnableMouseInput(true);
}

void NimUIPaneCustom::SetBestRect(const NimUIRect& rect) { mCustomImp->SetBestRect(rect); }

void NimUIPaneCustom::MouseButton(const NimUIMouseRecord& mouse) {
  // The point is relative to the pane's frame; the edges count as inside.
  const int32_t v = static_cast<int32_t>(mouse.v);
  const int32_t h = static_cast<int32_t>(mouse.h);
  const NimUIRect& frame = GetFrame();
  const bool inside = v >= 0 && v <= frame.Height() && h >= 0 && h <= frame.Width();
  if (!inside || !IsEnabled() || !IsVisible()) {
    // A report from outside, or while the pane is disabled or hidden, drops the pending press, so
    // a later release inside gives no hit.
    mPressed = false;
    return;
  }
  if (mouse.pressed != 0) {
    mPressed = true;
    return;
  }
  if (!mPressed) return;
  // Cleared before the hit goes out, so that code run from DoHitAction already finds IsPressed()
  // false.
  mPressed = false;
  NimUIHitRecord hit;
  hit.item = 0;
  hit.modifiers = mouse.modifiers;
  DoHitAction(hit);
}
