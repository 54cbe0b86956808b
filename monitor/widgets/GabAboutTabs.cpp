/*
 * Holds the three pages of the about box and delays the support report until its page is selected.
 * The constructor adds the pages and then listens to its own selection messages; ListenToMessage
 * answers a change to the support page by filling it.
 */
#include "monitor/widgets/GabAboutTabs.h"

#include "gui/layout/NimUIPaneLayout.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "monitor/widgets/GabAboutTab.h"
#include "monitor/widgets/GabCopyrightsTab.h"
#include "monitor/widgets/GabSupportInfoTab.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
constexpr int32_t kAboutTitle = 2580;
constexpr int32_t kCopyrightsTitle = 2582;
constexpr int32_t kSupportTitle = 2583;

template <class Tab>
Tab* AddPage(NimUIPaneTabs* tabs, int32_t titleID) {
  NimUIPaneContaining* page = tabs->AddTab(GauLocalizedString(titleID));
  auto* tab = new Tab(page);
  page->SetLayout(new NimUIPaneLayout(tab, 0, 0));
  return tab;
}
}  // namespace

GabAboutTabs::GabAboutTabs(NimUIPane* superPane) : NimUIPaneTabs(superPane, 0) {
  // The order of these calls gives the page indexes, so it must match kAboutPage, kCopyrightsPage
  // and kSupportPage (0, 1, 2).
  mAboutTab = AddPage<GabAboutTab>(this, kAboutTitle);
  mCopyrightsTab = AddPage<GabCopyrightsTab>(this, kCopyrightsTitle);
  mSupportInfoTab = AddPage<GabSupportInfoTab>(this, kSupportTitle);
  // Listening starts last, since the handler uses mSupportInfoTab, which has no value before.
  AddListener(this);
}

bool GabAboutTabs::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                   NimSys::BroadcastParameter* parameter) {
  if (sender == this && message == NimSys::FourCharCode("pval")) {
    NimUIPaneContaining* page = GetPage(GetSelectedIndex());
    if (page != nullptr && page == GetPage(kSupportPage)) {
      mSupportInfoTab->Fill();
      // Filling can change what the page holds, so it is laid out again.
      page->Layout();
    }
    return true;
  }
  return NimUIPaneTabs::ListenToMessage(sender, message, parameter);
}
