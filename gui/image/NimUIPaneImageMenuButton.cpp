/*
 * Adds a popup menu to the push button. ClickAction either opens the menu at once or starts a
 * shared hold timer, which a hit or the mouse leaving stops again. ShowMenu uses the button's own
 * menu or has listeners fill a new one, then finishes the interrupted mouse press with a made-up
 * release before it announces the command. mShownMenu may be the same object as mMenu, so each
 * place that deletes one compares the two first.
 */
#include "gui/image/NimUIPaneImageMenuButton.h"

#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/image/NimUIClickAndHoldTimer.h"
#include "gui/image/NimUIImageComposer.h"
#include "gui/menu/NimUIPopupMenu.h"
#include "gui/resource/NimUIResourceManager.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIPaneImageMenuButton::NimUIPaneImageMenuButton(NimUIPane* superPane, uint32_t id, const std::string& name,
                                                   const std::string& group)
    : NimUIPaneImagePushButton(superPane, id, std::string(), group),
      mMenu(nullptr),
      mShownMenu(nullptr),
      mChosenCommand(0),
      mHoldPending(false),
      mOpensOnClick(false) {
  // Loaded here rather than by the push button, whose constructor cannot reach this class's
  // images.
  if (!name.empty()) SetImages(name, group);
}

NimUIPaneImageMenuButton::NimUIPaneImageMenuButton(NimUIPane* superPane, uint32_t id,
                                                   const NimUIDescriptionEntry* description)
    : NimUIPaneImagePushButton(superPane, id, description),
      mMenu(nullptr),
      mShownMenu(nullptr),
      mChosenCommand(0),
      mHoldPending(false),
      mOpensOnClick(false) {
  // The base constructor has read the description already, but its virtual LoadImages call stopped
  // at the push button's version. Reading again from here reaches this class's version and adds
  // the indicator.
  ReadDescriptionImages(description);
}

NimUIPaneImageMenuButton::~NimUIPaneImageMenuButton() {
  NimUIClickAndHoldTimer* timer = NimUIClickAndHoldTimer::Find();
  // The timer is shared and keeps a pointer to its button, which must not outlive this object.
  if (timer != nullptr && timer->GetButton() == this) {
    timer->Stop();
    timer->SetButton(nullptr);
  }
  if (mShownMenu != mMenu) delete mShownMenu;
  delete mMenu;
}

uint32_t NimUIPaneImageMenuButton::GetPaneKind() const { return FourCharCode("immb"); }

void NimUIPaneImageMenuButton::LoadImages(const std::string& name, const std::string& group) {
  NimUIPaneImagePushButton::LoadImages(name, group);
  NimUIResourceManager* resources = NimUIResourceManager::Get();
  NimUIDrawingImage* indicator = resources->GetImage("ForegroundMenuButton", "NimUI");
  // Without the indicator the plain push-button images loaded above stay in use, the disabled one
  // included.
  if (indicator == nullptr) return;
  struct State {
    NimUIDrawingImage** image;
    const char* suffix;
  };
  for (const State& state :
       {State{&mOff, "_MenuButton_Off"}, State{&mOver, "_MenuButton_Over"}, State{&mPressed, "_MenuButton_Pressed"}}) {
    // For the name "Save" the off image is looked up as "Save_MenuButton_Off". A picture found
    // there is used as it is, without laying the indicator over it.
    NimUIDrawingImage* own = resources->GetImage(name + state.suffix, group);
    if (own == nullptr && *state.image != nullptr) {
      NimUIDrawingImage* image = *state.image;
      // The indicator keeps two pixels clear at the bottom and right: one 7 wide and 5 high on a
      // 24 by 24 image goes to top 17, left 15.
      own = NimUIImageComposer::ComposeIndicator(image, indicator, image->GetHeight() - indicator->GetHeight() - 2,
                                                 image->GetWidth() - indicator->GetWidth() - 2);
      // Kept under the state's name, so the next load of this name and group finds it instead of
      // composing it again.
      resources->StoreImage(own, name + state.suffix, group);
    }
    *state.image = own;
  }
  // Follows the loop because mOff is by now the menu version, so a copy made from it shows the
  // indicator too.
  NimUIDrawingImage* disabled = resources->GetImage(name + "_MenuButton_DisabledOff", group);
  if (disabled == nullptr) {
    disabled = NimUIImageComposer::HalveAlpha(mOff);
    resources->StoreImage(disabled, name + "_MenuButton_DisabledOff", group);
  }
  mDisabled = disabled;
}

void NimUIPaneImageMenuButton::SetMenu(NimUIPopupMenu* menu) {
  if (menu == mMenu) return;
  // The shown menu may be the one about to be deleted; keeping the pointer would make the next
  // ShowMenu or the destructor delete it twice.
  if (mShownMenu == mMenu) mShownMenu = nullptr;
  delete mMenu;
  mChosenCommand = 0;
  mMenu = menu;
}

void NimUIPaneImageMenuButton::StopTimer() {
  NimUIClickAndHoldTimer* timer = NimUIClickAndHoldTimer::Find();
  if (timer != nullptr && timer->IsRunning()) timer->Stop();
}

void NimUIPaneImageMenuButton::ClickAction(const NimUIClickRecord&) {
  if (mOpensOnClick) {
    ShowMenu();
    return;
  }
  mHoldPending = true;
  NimUIClickAndHoldTimer* timer = NimUIClickAndHoldTimer::Get();
  // The one timer may still be running from an earlier press, perhaps for another button, so it is
  // stopped before it is given this one.
  if (timer->IsRunning()) timer->Stop();
  timer->SetButton(this);
  timer->StartOnce();
  mChosenCommand = 0;
}

void NimUIPaneImageMenuButton::HitAction(const NimUIHitRecord& hit) {
  // A release before the hold time is up is a plain click, and the menu must not open after it.
  StopTimer();
  NimUIPaneImagePushButton::HitAction(hit);
}

void NimUIPaneImageMenuButton::MouseExit(uint8_t buttonHeld, uint32_t modifiers) {
  StopTimer();
  NimUIPaneImagePushButton::MouseExit(buttonHeld, modifiers);
}

void NimUIPaneImageMenuButton::SetupMenu(NimUIPopupMenu* menu) {
  NimSys::BroadcastSingleParameter<NimUIPopupMenu*> parameter(menu);
  BroadcastMessage(FourCharCode("pops"), &parameter);
}

void NimUIPaneImageMenuButton::MenuCommandChosen(uint32_t command) {
  NimSys::BroadcastSingleParameter<uint32_t> parameter(command);
  BroadcastMessage(FourCharCode("pope"), &parameter);
}

void NimUIPaneImageMenuButton::ShowMenu() {
  mHoldPending = false;
  // A menu filled by listeners is kept until the next opening or the destructor, so it is still
  // there while its command is being announced.
  if (mShownMenu != mMenu) delete mShownMenu;
  mShownMenu = mMenu;
  if (mShownMenu == nullptr) {
    mShownMenu = new NimUIPopupMenu();
    SetupMenu(mShownMenu);
  }
  // An empty menu is not popped up, and no release is made up, so the press goes on as an ordinary
  // one.
  if (!mShownMenu->HasItems()) return;
  const NimUIRect& port = GetPortFrame();
  mChosenCommand = mShownMenu->PopupCommand(port.bottom, port.left);
  // The platform swallowed the release while the menu was up: the button's click is completed
  // by a release at its centre when a command was chosen, else ended by one outside it.
  NimUIMouseRecord release;
  release.pressed = 0;
  release.modifiers = 0;
  release.clickCount = 1;
  // Command 0 stands for a menu closed without a choice.
  const bool chosen = mChosenCommand != 0;
  // A 24 by 24 button gets (12, 12) for a choice and (-2, -2) otherwise.
  release.v = chosen ? GetFrame().Height() / 2.0 : -2.0;
  release.h = chosen ? GetFrame().Width() / 2.0 : -2.0;
  DispatchMouseButton(release, NimUIPoint{release.v, release.h});
  // Follows the release, so the button's own click is dealt with before listeners hear of the
  // command.
  if (chosen) MenuCommandChosen(mChosenCommand);
  Refresh();
}
