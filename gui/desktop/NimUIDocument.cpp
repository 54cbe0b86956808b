/*
 * Keeps a document's window list, the titles derived from it and the delayed end of the document.
 * A window leaves through TakeOut, which renumbers the rest and calls the WindowRemoved hook;
 * RemoveWindow and ForgetWindow then differ only in whether the window gets a deletion too.
 * DeleteLater posts a 'deld' event and HandleEvent destroys the object when it arrives, so code
 * still running inside the document can finish first.
 */
#include "gui/desktop/NimUIDocument.h"

#include <algorithm>

#include "gui/core/NimUIApplication.h"
#include "gui/core/NimUIEvent.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/core/NimSysConvert.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

NimUIDocument::NimUIDocument() : mDeleteWhenEmpty(true), mModified(false), mDeletePending(false) {}

NimUIDocument::~NimUIDocument() {
  NimUIApplication::WithdrawPostedEvents(this);
  // The list is emptied before the windows are told: a ForgetWindow coming back from one of them
  // then fails in TakeOut and can neither renumber nor post a deletion for an object being
  // destroyed.
  const std::vector<NimUIWindow*> windows = mWindows;
  mWindows.clear();
  for (NimUIWindow* window : windows) window->ForgetDocument(this);
}

bool NimUIDocument::ListenToMessage(NimSys::Broadcaster*, uint32_t, NimSys::BroadcastParameter*) { return true; }

bool NimUIDocument::HandleEvent(NimUIEvent* event) {
  if (event == nullptr || event->GetCode() != FourCharCode("deld")) return false;
  // No member may be touched from here on.
  delete this;
  return true;
}

void NimUIDocument::AddWindow(NimUIWindow* window) {
  if (window == nullptr || std::find(mWindows.begin(), mWindows.end(), window) != mWindows.end()) return;
  mWindows.push_back(window);
  RenumberTitles();
}

bool NimUIDocument::TakeOut(NimUIWindow* window) {
  auto found = std::find(mWindows.begin(), mWindows.end(), window);
  if (found == mWindows.end()) return false;
  mWindows.erase(found);
  RenumberTitles();
  // The hook runs last, so an override sees the list without the window and the titles already
  // renumbered.
  WindowRemoved(window);
  return true;
}

void NimUIDocument::RemoveWindow(NimUIWindow* window) {
  if (!TakeOut(window)) return;
  window->DeleteLater();
  if (mWindows.empty() && mDeleteWhenEmpty) DeleteLater();
}

void NimUIDocument::ForgetWindow(NimUIWindow* window) {
  if (!TakeOut(window)) return;
  if (mWindows.empty() && mDeleteWhenEmpty) DeleteLater();
}

void NimUIDocument::SetTitle(const std::string& title) {
  // At most 511 bytes stay. If a two-byte character occupies bytes 510 and 511, the first dropped
  // byte is a continuation byte, so byte 510 goes too and 510 bytes remain.
  std::string kept = title.substr(0, std::min(title.size(), kTitleCapacity - 1));
  // A multi-byte character cut in two would leave a malformed tail.
  if (kept.size() < title.size()) {
    while (!kept.empty() && (static_cast<unsigned char>(title[kept.size()]) & 0xC0) == 0x80) kept.pop_back();
  }
  mTitle = kept;
  RenumberTitles();
}

void NimUIDocument::RenumberTitles() {
  if (mTitle.empty()) return;
  const std::u16string title = NimSys::NarrowToWString(mTitle);
  if (mWindows.size() == 1) {
    mWindows.front()->SetTitle(title);
    return;
  }
  for (size_t index = 0; index < mWindows.size(); ++index) {
    mWindows[index]->SetTitle(title + u":" + NimSys::NarrowToWString(std::to_string(index + 1)));
  }
}

void NimUIDocument::DeleteLater() {
  if (mDeletePending) return;
  mDeletePending = true;
  StopListening();
  NimUIApplication* application = NimUIApplication::Get();
  if (application == nullptr) return;
  application->PostEvent(
      new NimUIEvent(FourCharCode("deld")), [this](NimUIEvent* event) { HandleEvent(event); }, this);
}
