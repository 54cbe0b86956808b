/*
 * Shows a strip of images as tabs and keeps two indexes, the selected tab and the tab under the
 * mouse. The constructor makes one image per selected name and listens to each; ListenToMessage
 * turns their hits and mouse messages into new indexes, and ShowImages then derives every tab's
 * picture from the two. Code that changes either index has to call ShowImages afterwards, or the
 * pictures stay as they were.
 */
#include "monitor/widgets/GauImageTabs.h"

#include "gui/control/NimUIPaneLabel.h"
#include "gui/image/NimUIPaneImage.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUILayout.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
// An index past the end of a list gives an empty name. The string is static because the result is
// a reference, which must outlive the call.
const std::string& NameAt(const std::vector<std::string>& names, size_t index) {
  static const std::string none;
  return index < names.size() ? names[index] : none;
}
}  // namespace

GauImageTabs::GauImageTabs(NimUIPane* superPane, int32_t, int32_t orientation, const std::string& imageGroup,
                           const std::vector<std::string>& selectedNames, const std::vector<std::string>& normalNames,
                           const std::vector<std::string>& hoverNames, const std::string& fillerName)
    : NimUIPaneContaining(superPane, 0, nullptr),
      mSelectedNames(selectedNames),
      mNormalNames(normalNames),
      mHoverNames(hoverNames),
      mImageGroup(imageGroup),
      mSelectedIndex(0),
      mHoverIndex(-1) {
  for (size_t i = 0; i < mSelectedNames.size(); ++i) {
    auto* image = new NimUIPaneImage(this, 0);
    image->SetImageGroup(mImageGroup);
    image->SetAlignment(0, NimUIPaneImage::kFitStretch);
    image->AddListener(this);
    mImages.push_back(image);
  }
  // The images must all be in mImages by now, as ShowImages walks that list. Tab 0 starts as the
  // selected one, without a broadcast.
  ShowImages();
  auto* box = new NimUIBoxLayout(orientation, 0, 0);
  for (NimUIPaneImage* image : mImages) box->AddPane(image, 0, NimUILayout::kAlignFill, NimUILayout::kAlignCentreMinimum);
  NimUIPane* filler = nullptr;
  if (!fillerName.empty()) {
    auto* image = new NimUIPaneImage(this, 0);
    image->SetImageByName(fillerName, mImageGroup);
    filler = image;
  } else {
    filler = new NimUIPaneLabel(this, 0, std::u16string());
  }
  box->AddPane(filler, 1, NimUILayout::kAlignFill, NimUILayout::kAlignFill);
  SetLayout(box);
}

int32_t GauImageTabs::IndexOf(const NimSys::Broadcaster* sender) const {
  for (size_t i = 0; i < mImages.size(); ++i) {
    // The sender arrives as a Broadcaster, so each image is converted to that base before the
    // addresses are compared.
    if (static_cast<const NimSys::Broadcaster*>(mImages[i]) == sender) return static_cast<int32_t>(i);
  }
  return -1;
}

bool GauImageTabs::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                   NimSys::BroadcastParameter* parameter) {
  const int32_t index = IndexOf(sender);
  if (index >= 0) {
    if (message == FourCharCode("phit") && index != mSelectedIndex) {
      // The index and the pictures change before the broadcasts, so a listener that calls
      // GetSelectedIndex gets the new tab.
      mSelectedIndex = index;
      ShowImages();
      BroadcastMessage(FourCharCode("pval"), nullptr);
      BroadcastMessage(FourCharCode("pvlu"), nullptr);
    }
    // A hit also counts as the mouse being on the tab, in case no 'pmen' came before it.
    if ((message == FourCharCode("phit") || message == FourCharCode("pmen")) && index != mHoverIndex) {
      mHoverIndex = index;
      ShowImages();
    }
    // Only the tab that holds the hover may end it. If the mouse enters tab 1, then tab 2, and the
    // exit of tab 1 arrives last, the hover stays on tab 2.
    if (message == FourCharCode("pmex") && index == mHoverIndex) {
      mHoverIndex = -1;
      ShowImages();
    }
  }
  return NimUIPaneContaining::ListenToMessage(sender, message, parameter);
}

// Sends 'pval' alone, whereas a hit sends 'pvlu' as well, so a listener can tell a user's choice
// from one made by the program.
void GauImageTabs::SetSelectedIndex(int32_t index) {
  if (index == mSelectedIndex) return;
  mSelectedIndex = index;
  ShowImages();
  BroadcastMessage(FourCharCode("pval"), nullptr);
}

void GauImageTabs::SetToolTips(const std::vector<std::u16string>& texts) {
  for (size_t i = 0; i < texts.size() && i < mImages.size(); ++i) {
    if (texts[i].empty()) continue;
    // The view's name is also the tab's text: a picture alone names nothing for assistive
    // technology. The picture still shows; the text is drawn only without it.
    mImages[i]->SetText(texts[i]);
    mImages[i]->SetToolTipText(texts[i]);
  }
}

void GauImageTabs::ShowImages() {
  for (size_t i = 0; i < mImages.size(); ++i) {
    const auto tab = static_cast<int32_t>(i);
    const std::vector<std::string>& names =
        tab == mSelectedIndex ? mSelectedNames : (tab == mHoverIndex ? mHoverNames : mNormalNames);
    mImages[i]->SetImageName(NameAt(names, i));
  }
}
