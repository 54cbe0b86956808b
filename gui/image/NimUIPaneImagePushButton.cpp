/*
 * Finds or makes the four state images of a button from one named picture. A ready-made image in
 * the group wins; otherwise the picture is composed over a framework background, or its alpha is
 * halved for the disabled state, and the result is stored with the resource manager for later
 * loads. The members only point at the images, and this class deletes none of them. A hit is
 * passed on as a broadcast.
 */
#include "gui/image/NimUIPaneImagePushButton.h"

#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/image/NimUIImageComposer.h"
#include "gui/resource/NimUIResourceManager.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
const char kFrameworkGroup[] = "NimUI";

// The group's own state image, else the base composed over the framework's background of that
// state and kept under the state image's name; null without such a background.
NimUIDrawingImage* StateImage(NimUIResourceManager* resources, NimUIDrawingImage* base, const std::string& name,
                              const std::string& group, const char* suffix, const char* background) {
  // For the name "Save" and the suffix "_Over" this asks for "Save_Over".
  NimUIDrawingImage* own = resources->GetImage(name + suffix, group);
  if (own != nullptr) return own;
  NimUIDrawingImage* under = resources->GetImage(background, kFrameworkGroup);
  // A state left null has no image to show, so the button draws its frame and title while in it.
  if (under == nullptr) return nullptr;
  NimUIDrawingImage* composed = NimUIImageComposer::ComposeOver(base, under);
  resources->StoreImage(composed, name + suffix, group);
  return composed;
}
}  // namespace

NimUIPaneImagePushButton::NimUIPaneImagePushButton(NimUIPane* superPane, uint32_t id, const std::string& name,
                                                   const std::string& group)
    : NimUIPaneImageButton(superPane, id, static_cast<uint32_t>(0)),
      mOff(nullptr),
      mOver(nullptr),
      mPressed(nullptr),
      mDisabled(nullptr) {
  // During construction this reaches this class's LoadImages even when a subclass object is being
  // built. A subclass with its own LoadImages passes an empty name and loads afterwards.
  if (!name.empty()) SetImages(name, group);
}

NimUIPaneImagePushButton::NimUIPaneImagePushButton(NimUIPane* superPane, uint32_t id,
                                                   const NimUIDescriptionEntry* description)
    : NimUIPaneImageButton(superPane, id, description),
      mOff(nullptr),
      mOver(nullptr),
      mPressed(nullptr),
      mDisabled(nullptr) {
  ReadDescriptionImages(description);
}

void NimUIPaneImagePushButton::ReadDescriptionImages(const NimUIDescriptionEntry* description) {
  NimUIWindow* window = GetWindow();
  // The names are looked up through the window, so without one no images are loaded.
  if (window == nullptr) return;
  const uint32_t owner = HasAssignedID() ? 0 : GetPaneID();
  std::string name;
  std::string group;
  window->LookupDescriptionName(description, owner, FourCharCode("imag"), FourCharCode("imas"), &name);
  window->LookupDescriptionName(description, owner, FourCharCode("prfx"), FourCharCode("prfs"), &group);
  if (!name.empty()) SetImages(name, group);
}

uint32_t NimUIPaneImagePushButton::GetPaneKind() const { return FourCharCode("impb"); }

void NimUIPaneImagePushButton::HitAction(const NimUIHitRecord&) { BroadcastMessage(FourCharCode("pvlu"), nullptr); }

void NimUIPaneImagePushButton::LoadImages(const std::string& name, const std::string& group) {
  // Comes before the lookup, so that a button whose picture is missing still gets a title from the
  // name.
  RememberImageName(name);
  NimUIResourceManager* resources = NimUIResourceManager::Get();
  NimUIDrawingImage* base = resources->GetImage(name, group);
  // The plain picture is required: without it, ready-made state images such as "Save_Off" are not
  // looked up either.
  if (base == nullptr) return;
  mOff = resources->GetImage(name + "_Off", group);
  if (mOff == nullptr) {
    // Unlike the other states, off falls back to the bare picture when there is no background,
    // since it also gives the button its size.
    mOff = resources->GetImage("BackgroundOff", kFrameworkGroup) != nullptr
               ? StateImage(resources, base, name, group, "_Off", "BackgroundOff")
               : base;
  }
  mOver = StateImage(resources, base, name, group, "_Over", "BackgroundOver");
  mPressed = StateImage(resources, base, name, group, "_Pressed", "BackgroundPressed");
  mDisabled = resources->GetImage(name + "_Disabled", group);
  if (mDisabled == nullptr) {
    // Needs mOff settled first. An opaque pixel's alpha of 255 becomes 127.
    mDisabled = NimUIImageComposer::HalveAlpha(mOff);
    resources->StoreImage(mDisabled, name + "_Disabled", group);
  }
}
