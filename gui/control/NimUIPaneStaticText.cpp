/*
 * Shows a text through a static control made by the back end and lets the pane's size follow from
 * it. The constructors create the control through CreateControl before they apply text, alignment,
 * truncation or wrapping, because the setters go straight to the imp. The wrap flag and the
 * truncation mode are also kept in the pane: the size methods read the flag to see whether the
 * height depends on the width, and ChangeText reads the mode to decide on a new layout.
 */
#include "gui/control/NimUIPaneStaticText.h"

#include <algorithm>
#include <stdexcept>

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIDescribedText.h"
#include "gui/control/NimUIPaneStaticTextImp.h"
#include "gui/core/NimUIDescription.h"
#include "gui/pane/NimUIPaneImp.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
NimUIPaneStaticTextImp* AsStaticTextImp(NimUIPaneImp* imp) {
  // NimUIPaneStaticTextImp has no base in common with NimUIPaneImp, so the cast has to be resolved
  // at run time. It gives null for a null imp as well as for one of another type, and both end in
  // the exception.
  auto* text = dynamic_cast<NimUIPaneStaticTextImp*>(imp);
  if (text == nullptr) throw std::logic_error("NimUIPaneStaticText: the back end's imp is not a static text");
  return text;
}
}  // namespace

NimUIPane* NimUIPaneStaticText::Create(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description) {
  return new NimUIPaneStaticText(superPane, id, description);
}

NimUIPaneStaticText::NimUIPaneStaticText(NimUIPane* superPane, uint32_t id, const std::u16string& text,
                                         int32_t alignment)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateStaticTextImp(this)),
      mFontWeight(0),
      mMultiLine(false),
      mStaticTextImp(AsStaticTextImp(GetImp())) {
  CreateControl(superPane);
  SetText(text);
  SetAlignment(alignment);
}

NimUIPaneStaticText::NimUIPaneStaticText(NimUIPane* superPane, uint32_t id)
    : NimUIPaneStaticText(superPane, id, std::u16string(), 0) {}

NimUIPaneStaticText::NimUIPaneStaticText(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPane(superPane, id, description, NimUIControlImpFactory::Get()->CreateStaticTextImp(this)),
      mFontWeight(0),
      mMultiLine(false),
      mStaticTextImp(AsStaticTextImp(GetImp())) {
  CreateControl(superPane);
  // A pane with an assigned id looks its properties up under 0, one with a given id under that id.
  const uint32_t owner = HasAssignedID() ? 0 : GetPaneID();
  std::u16string title;
  if (NimUIDescribedText::FindTitle(owner, description, GetWindow(), &title)) SetText(title);
  int32_t integer = 0;
  if (NimUIDescription::FindIntegerProperty(owner, FourCharCode("trnc"), &integer, description)) {
    SetTruncation(integer);
  }
  if (NimUIDescription::FindIntegerProperty(owner, FourCharCode("mlti"), &integer, description)) {
    SetWordWrap(integer != 0);
  }
}

void NimUIPaneStaticText::CreateControl(NimUIPane* superPane) {
  // The control must exist before it takes settings. Wrapping off matches mMultiLine, which the
  // constructors set to false.
  mStaticTextImp->Create(superPane, GetImpRect());
  mStaticTextImp->SetWordWrap(false);
  mStaticTextImp->SetAlignment(0);
  CompleteConstruction();
}

uint32_t NimUIPaneStaticText::GetPaneKind() const { return FourCharCode("text"); }

bool NimUIPaneStaticText::HasHeightForWidth() { return mMultiLine; }

int32_t NimUIPaneStaticText::HeightForWidth(int32_t width) { return mStaticTextImp->HeightForWidth(width); }

void NimUIPaneStaticText::CalcMinimumSize(int32_t* width, int32_t* height) {
  int32_t w = 0;
  int32_t h = 0;
  NimUIPane::CalcMinimumSize(&w, &h);
  if (mMultiLine) {
    int32_t floorWidth = 0;
    int32_t floorHeight = 0;
    GetMinimumSizeFloor(&floorWidth, &floorHeight);
    // The wrapped height replaces the pane's own, but not below the floor: if the text needs 48 at
    // width w, a floor of 20 gives 48 and a floor of 60 gives 60.
    h = std::max(mStaticTextImp->HeightForWidth(w), floorHeight);
  }
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
}

bool NimUIPaneStaticText::ChangeText(const std::u16string& text) {
  if (!NimUIPane::ChangeText(text)) return false;
  if (mTruncation == 0) LayOutGroupIfOutgrown();
  return true;
}

void NimUIPaneStaticText::SetTruncation(int32_t mode) {
  // Kept here too because ChangeText tests it.
  mTruncation = mode;
  mStaticTextImp->SetTruncation(mode);
}

void NimUIPaneStaticText::SetAlignment(int32_t alignment) { mStaticTextImp->SetAlignment(alignment); }

void NimUIPaneStaticText::SetWordWrap(bool wrap) {
  mMultiLine = wrap;
  mStaticTextImp->SetWordWrap(wrap);
}

void NimUIPaneStaticText::SetSelectable(bool selectable) { mStaticTextImp->SetSelectable(selectable); }

void NimUIPaneStaticText::SetFontWeight(int32_t weight) {
  // The weight starts at 0, so asking a new label for 0 reaches neither the imp nor Refresh.
  if (weight == mFontWeight) return;
  mFontWeight = weight;
  mStaticTextImp->SetFontWeight(weight);
  Refresh();
}
