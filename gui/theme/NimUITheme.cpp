/*
 * Keeps a registry of live themes, answers lookups by id and forwards drawing questions to each
 * theme's imp. Constructing a theme enters it in the registry and destroying it takes it out,
 * after the panes of listed windows have let go of it. The built-in themes are owned separately
 * and made by the first lookup.
 */
#include "gui/theme/NimUITheme.h"

#include <algorithm>
#include <vector>

#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/theme/NimUIBuiltInThemes.h"
#include "gui/theme/NimUIThemeImp.h"
#include "gui/window/NimUIWindow.h"
#include "gui/window/NimUIWindowList.h"

namespace {
std::vector<NimUITheme*>& Registry() {
  static std::vector<NimUITheme*> registry;
  return registry;
}

std::vector<std::unique_ptr<NimUITheme>>& BuiltIns() {
  static std::vector<std::unique_ptr<NimUITheme>> builtIns;
  return builtIns;
}

bool gBuiltInsMade = false;
}  // namespace

NimUITheme::NimUITheme(uint32_t id, NimUIThemeImp* imp) : mID(id), mImp(imp) { Registry().push_back(this); }

NimUITheme::~NimUITheme() {
  // Runs while the theme is still registered and its imp still exists, so panes are detached from
  // a complete theme. Windows without a root pane are passed over.
  for (NimUIWindow* window : NimUIWindowList::GetWindows()) {
    if (window->GetRootPane() != nullptr) ReapplyTheme(window->GetRootPane(), mID, nullptr);
  }
  auto& registry = Registry();
  registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
  mImp.reset();
}

int32_t NimUITheme::GetMetric(int32_t index) { return mImp != nullptr ? mImp->GetMetric(index) : 17; }

NimUIThemeColor NimUITheme::GetColor(int32_t index) {
  return mImp != nullptr ? mImp->GetColor(index) : NimUIThemeColor(1.0f, 0.0f, 0.0f);
}

void NimUITheme::ApplyTo(NimUIPane* pane) {
  if (mImp != nullptr) mImp->PaintBackground(pane);
}

void NimUITheme::SetImp(NimUIThemeImp* imp) { mImp.reset(imp); }

void NimUITheme::AttachToPane(NimUIPane* pane) {
  if (mImp != nullptr) mImp->AttachToPane(pane);
}

NimUITheme* NimUITheme::FindTheme(uint32_t id) {
  if (!gBuiltInsMade) {
    gBuiltInsMade = true;
    auto& builtIns = BuiltIns();
    builtIns.emplace_back(new NimUIThemeDialog());
    builtIns.emplace_back(new NimUIThemeItemList());
    builtIns.emplace_back(new NimUIThemeSourceList());
    builtIns.emplace_back(new NimUIThemeDocumentWindow());
    builtIns.emplace_back(new NimUIFileBrowserTheme());
    builtIns.emplace_back(new NimUIThemeFilter());
  }
  // Registration order decides between equal ids: a theme registered as 'dlog' before the first
  // lookup hides the built-in one.
  for (NimUITheme* theme : Registry()) {
    if (theme->mID == id) return theme;
  }
  return nullptr;
}

void NimUITheme::ReapplyTheme(NimUIPane* pane, uint32_t id, NimUITheme* theme) {
  if (pane == nullptr) return;
  if (pane->GetThemeID() == id) {
    if (theme != nullptr) {
      pane->SetTheme(id, theme);
    } else {
      pane->SetTheme(0, nullptr);
    }
  }
  // The walk goes on below panes with another id, since a match may sit at any depth.
  for (int32_t index = 0; index < pane->CountSubPanes(); ++index) ReapplyTheme(pane->GetSubPane(index), id, theme);
}

void NimUITheme::DeleteBuiltInThemes() {
  // Clearing runs the destructors, which also unregister the themes and strip their ids from
  // panes.
  BuiltIns().clear();
  gBuiltInsMade = false;
}
