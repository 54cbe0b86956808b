/*
 * Simulates mouse and key input on windows and the application. Click and ContextClick both find
 * their target through PaneAt and give up when it answers null, which also covers a null window.
 * Click then drives the pane's test imp, the focus, the window and the pane's click action, in
 * that order, while PressKey goes straight to the application.
 */
#include "gui/testing/NimUIClickDriver.h"

#include "gui/core/NimUIApplication.h"
#include "gui/core/NimUIInputRecords.h"
#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIPaneImp.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUITestImps.h"
#include "gui/window/NimUIWindow.h"

namespace NimUIClickDriver {
namespace {
NimUIPane* PaneAt(NimUIWindow* window, int32_t v, int32_t h) {
  if (window == nullptr || window->GetRootPane() == nullptr) return nullptr;
  const NimUIPoint content = window->GlobalToContent(NimUIPoint{static_cast<double>(v), static_cast<double>(h)});
  return window->GetRootPane()->FindSubPaneAt(content);
}
}  // namespace

NimUIPane* Click(NimUIWindow* window, int32_t v, int32_t h, uint32_t modifiers, int32_t clickCount) {
  NimUIPane* pane = PaneAt(window, v, h);
  if (pane == nullptr) return nullptr;
  auto* control = dynamic_cast<NimUITestPaneImp*>(pane->GetImp());
  // Runs before any dispatch, so a control's new state is in place when the press reaches the
  // window. Imps of another kind fail the cast and skip this step.
  if (control != nullptr) control->LeftPressed(modifiers);
  // A pane that already has the focus keeps it; otherwise a super-pane with kFocusOnClick could
  // pull it away.
  if (!pane->GetImp()->HasFocus()) {
    for (NimUIPane* walk = pane; walk != nullptr; walk = walk->GetSuperPane()) {
      if (walk->IsEnabled() && walk->IsVisible() && (walk->GetFocusFlags() & NimUIPane::kFocusOnClick) != 0) {
        walk->TakeFocus();
        break;
      }
    }
  }
  NimUIMouseRecord press;
  press.pressed = 1;
  press.v = v;
  press.h = h;
  press.modifiers = modifiers;
  press.button = 0;
  press.clickCount = clickCount;
  window->DispatchMouseButton(press);
  const NimUIPoint local = pane->RootToLocal(NimUIPoint{static_cast<double>(v), static_cast<double>(h)});
  NimUIClickRecord click;
  click.v = local.v;
  click.h = local.h;
  click.modifiers = modifiers;
  click.clickCount = clickCount;
  pane->DispatchClickAction(click);
  NimUIMouseRecord release = press;
  release.pressed = 0;
  window->DispatchMouseUp(release);
  return pane;
}

uint32_t ContextClick(NimUIWindow* window, int32_t v, int32_t h) {
  NimUIPane* pane = PaneAt(window, v, h);
  if (pane == nullptr) return 0;
  const NimUIPoint local = pane->RootToLocal(NimUIPoint{static_cast<double>(v), static_cast<double>(h)});
  return window->RunContextMenu(pane, local, v, h);
}

void LocalToScreen(NimUIPane* pane, double localV, double localH, int32_t* v, int32_t* h) {
  // The casts below cut toward zero, so a root coordinate of 10.9 becomes 10.
  const NimUIPoint root = pane->LocalToRoot(NimUIPoint{localV, localH});
  *v = static_cast<int32_t>(root.v);
  *h = static_cast<int32_t>(root.h);
}

bool PressKey(uint32_t keyCode, uint32_t modifiers) {
  NimUIApplication* application = NimUIApplication::Get();
  if (application == nullptr) return false;
  NimUIKeyRecord key;
  key.keyCode = keyCode;
  key.modifiers = modifiers;
  // The key up follows even when the key down was not taken; the answer tells of the key down
  // alone.
  const bool taken = application->HandleKeyDown(key);
  application->HandleKeyUp(key);
  return taken;
}
}  // namespace NimUIClickDriver
