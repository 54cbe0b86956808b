/*
 * Opens a link's target on a click or an activation key. The key path builds a hit and sends it
 * through DoHitAction, while HitAction asks the imp to open what it was given in the constructor.
 */
#include "gui/control/NimUIPaneHyperlink.h"

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneHyperlinkImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
constexpr int32_t kHandCursor = 10;
}  // namespace

NimUIPaneHyperlink::NimUIPaneHyperlink(NimUIPane* superPane, uint32_t id, const std::u16string& text,
                                       const std::u16string& target)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateHyperlinkImp(this)),
      mHyperlinkImp(NimUIImpCast<NimUIPaneHyperlinkImp>(GetImp(), "NimUIPaneHyperlink")) {
  mHyperlinkImp->Create(superPane, GetImpRect());
  CompleteConstruction();
  SetCursorID(kHandCursor);
  SetText(text);
  mTarget = target;
  mHyperlinkImp->SetTarget(target);
}

uint32_t NimUIPaneHyperlink::GetPaneKind() const { return FourCharCode("hype"); }

void NimUIPaneHyperlink::HitAction(const NimUIHitRecord&) { mHyperlinkImp->Open(); }

bool NimUIPaneHyperlink::HandleKey(const NimUIKeyRecord& key) {
  if (!NimUIIsActivationKey(key)) return NimUIPane::HandleKey(key);
  // The key opens the link as a click does, through the hit its listeners hear as well.
  if (!IsEnabled() || !IsVisible()) return false;
  NimUIHitRecord hit;
  // Only the modifiers are taken from the key; the hit's other fields stay as its constructor
  // leaves them.
  hit.modifiers = key.modifiers;
  DoHitAction(hit);
  return true;
}

void NimUIPaneHyperlink::SetLinkColor(const NimUIThemeColor* color) {
  // The colour is copied, so the caller keeps its own object. The copy is made before reset frees
  // the old one, which lets the pointer from GetLinkColor be passed back in.
  mLinkColor.reset(color != nullptr ? new NimUIThemeColor(*color) : nullptr);
  mHyperlinkImp->Redraw();
}

NimUIThemeColor NimUIPaneHyperlink::GetTextColor() const {
  if (mLinkColor != nullptr) return *mLinkColor;
  return NimUIThemeColor(0.0f, 0.0f, 192.0f / 255.0f);
}
