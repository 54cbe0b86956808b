#include "gui/pane/NimUIPaneContaining.h"

#include <stdexcept>

#include "gui/core/NimUIDescription.h"
#include "gui/pane/NimUIButtonRole.h"
#include "gui/window/NimUIWindow.h"

#include "gui/core/NimUIImpFactory.h"
#include "gui/pane/NimUIPaneImp.h"
#include "gui/theme/NimUITheme.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
NimUIPaneContainingImp* AsContainingImp(NimUIPaneImp* imp) {
  auto* containing = dynamic_cast<NimUIPaneContainingImp*>(imp);
  if (containing == nullptr) throw std::logic_error("NimUIPaneContaining: the back end's imp is not a container");
  return containing;
}
}  // namespace

NimUIPane* NimUIPaneContaining::Create(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description) {
  return new NimUIPaneContaining(superPane, id, description);
}

NimUIPaneContaining::NimUIPaneContaining(NimUIPane* superPane, const NimUIRect& frame)
    : NimUIPane(superPane, frame, NimUIImpFactory::Get()->CreateContainingImp(this)),
      mBorderStyle(0),
      mContainingImp(AsContainingImp(GetImp())) {
  mContainingImp->Create(superPane, GetImpRect());
  CompleteConstruction();
}

NimUIPaneContaining::NimUIPaneContaining(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPane(superPane, id, description, NimUIImpFactory::Get()->CreateContainingImp(this)),
      mBorderStyle(0),
      mContainingImp(AsContainingImp(GetImp())) {
  mContainingImp->Create(superPane, GetImpRect());
  CompleteConstruction();
  BuildOwnList(description);
}

NimUIPaneContaining::NimUIPaneContaining(const NimUIRect& frame, NimUIPaneImp* imp)
    : NimUIPane(frame, imp), mBorderStyle(0), mContainingImp(AsContainingImp(GetImp())) {}

uint32_t NimUIPaneContaining::GetPaneKind() const { return FourCharCode("cont"); }

void NimUIPaneContaining::OnEnabled() { Refresh(); }

void NimUIPaneContaining::OnDisabled() { Refresh(); }

void NimUIPaneContaining::Draw(const NimUIRect&) {
  if (GetTheme() != nullptr) GetTheme()->ApplyTo(this);
}

void NimUIPaneContaining::SetBorderStyle(int32_t style) {
  if (style == mBorderStyle) return;
  mBorderStyle = style;
  mContainingImp->SetBorderStyle(style);
  DoLayout();
}

void NimUIPaneContaining::BuildOwnList(const NimUIDescriptionEntry* description) {
  intptr_t value = 0;
  const uint32_t id = HasAssignedID() ? 0 : GetPaneID();
  if (!NimUIDescription::FindProperty(id, FourCharCode("pane"), &value, description)) return;
  const auto* list = reinterpret_cast<const NimUIDescriptionEntry*>(value);
  // A container inside a window aligns its sub-panes to its own edges; until the edge groups are
  // applied, the window spacing stands in for their offsets.
  const int32_t spacing = GetWindow() != nullptr ? GetWindow()->GetSpacing() : 5;
  BuildFromDescription(list, 0, false, 0, spacing, 0, spacing, 0, -spacing, 0, -spacing);
}

void NimUIPaneContaining::BuildFromDescription(const NimUIDescriptionEntry* list, uint32_t idOffset, bool adjust,
                                               int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  using NimUIDescription::IsEndEntry;
  using NimUIDescription::NextEntry;
  NimUIWindow* window = GetWindow();
  if (list == nullptr || window == nullptr) return;

  // Pass 1 works on a copy: descriptions are static tables, and the ids it fills in must stay
  // readable while the panes are created from them.
  const NimUIDescriptionEntry* end = list;
  while (!IsEndEntry(end)) end = NextEntry(end);
  auto copy = std::make_unique<std::vector<NimUIDescriptionEntry>>(list, end + 1);
  std::vector<NimUIDescriptionEntry>& entries = *copy;
  const uint32_t clsf = FourCharCode("clsf");
  const uint32_t clas = FourCharCode("clas");
  uint32_t nextAutomatic = window->GetAutomaticPaneID() - idOffset;
  uint32_t currentObject = 0;
  bool haveObject = false;
  for (size_t index = 0; !IsEndEntry(&entries[index]);
       index = static_cast<size_t>(NextEntry(&entries[index]) - entries.data())) {
    NimUIDescriptionEntry& entry = entries[index];
    if (entry.key == FourCharCode("auto")) {
      if (entry.id != 0) nextAutomatic = entry.id;
      continue;
    }
    if (entry.key == clsf || entry.key == clas) {
      if (entry.id == 0) entry.id = nextAutomatic++;
      currentObject = entry.id;
      haveObject = true;
    } else if (entry.id == 0 && haveObject) {
      entry.id = currentObject;
    }
  }
  window->SetAutomaticPaneID(nextAutomatic + idOffset);

  // Pass 2: the panes, in list order.
  const NimUIDescriptionEntry* rewritten = entries.data();
  std::vector<NimUIPane*> created;
  for (const NimUIDescriptionEntry* entry = rewritten; !IsEndEntry(entry); entry = NextEntry(entry)) {
    NimUIPaneCreator creator = nullptr;
    if (entry->key == clsf) {
      creator = reinterpret_cast<NimUIPaneCreator>(entry->value);
    } else if (entry->key == clas) {
      creator = NimUIDescription::FindPaneClass(static_cast<uint32_t>(entry->value));
    }
    if (creator == nullptr) continue;
    const uint32_t id = entry->id;

    NimUIPane* super = this;
    int32_t parentID = 0;
    if (NimUIDescription::FindIntegerProperty(id, FourCharCode("prnt"), &parentID, rewritten)) {
      const uint32_t wanted = static_cast<uint32_t>(parentID) + idOffset;
      NimUIPane* parent = nullptr;
      for (NimUIPane* pane : created) {
        if (pane->GetPaneID() == wanted) parent = pane;
      }
      if (parent == nullptr) parent = FindPaneByID(wanted);
      if (parent != nullptr) super = parent;
    }

    NimUIPane* pane = NimUIDescription::CallRegisteredCreator(creator, super, id, rewritten);
    if (pane == nullptr) pane = creator(super, id, rewritten);
    if (pane == nullptr) continue;
    created.push_back(pane);

    // Description coordinates are the container's, whichever pane the new one lies in.
    if (super != this) {
      int32_t dh = 0;
      int32_t dv = 0;
      for (NimUIPane* walk = super; walk != nullptr && walk != this; walk = walk->GetSuperPane()) {
        dh += walk->GetFrame().left;
        dv += walk->GetFrame().top;
      }
      pane->MoveBy(-dh, -dv);
    }
    if (idOffset != 0 && id != 0) pane->SetPaneID(id + idOffset);
    pane->AddListener(window);
    auto* role = dynamic_cast<NimUIButtonRole*>(pane);
    if (role != nullptr) {
      if (window->GetDefaultButtonID() != 0 && window->GetDefaultButtonID() == pane->GetPaneID()) {
        role->SetDefault(true);
      } else if (window->GetCancelButtonID() != 0 && window->GetCancelButtonID() == pane->GetPaneID()) {
        role->SetCancel(true);
      }
    }
    for (const NimUIDescriptionEntry* call = rewritten; !IsEndEntry(call); call = NextEntry(call)) {
      if (call->id != id || call->key != FourCharCode("call") || call->value == 0) continue;
      reinterpret_cast<NimUIDescriptionCallback*>(call->value)->SetTarget(pane);
    }
    pane->BroadcastMessage(FourCharCode("pscs"), nullptr);
  }
  mBuiltLists.push_back(std::move(copy));
  if (adjust) AdjustToMinimumSize();
}
