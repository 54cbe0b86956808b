#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/command/NimUICommander.h"
#include "sysframework/broadcast/Listener.h"

class NimUIEvent;
class NimUIWindow;

// The base of documents: a commander that owns a set of windows, numbers their titles after its
// own ("T" for one window, "T:1", "T:2" ... for several) and, when its last window leaves, asks to
// be deleted once the current event is over. A window joins and leaves through its own
// NimUIWindow::SetDocument. User-interface thread only.
class NimUIDocument : public NimUICommander, public NimSys::Listener {
 public:
  // Titles are kept to this many bytes, terminator included, cut at a character boundary.
  static constexpr size_t kTitleCapacity = 512;

  NimUIDocument();
  // A document deleted directly also withdraws a deletion it had posted, so that the posted event
  // never reaches the freed object; windows still joined forget it.
  ~NimUIDocument() override;

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;
  // The window of a new document ('newd'); the default makes none.
  virtual NimUIWindow* MakeWindow() { return nullptr; }
  // 'deld' (the posted end of DeleteLater) deletes the document.
  virtual bool HandleEvent(NimUIEvent* event);
  virtual bool CanCloseWindow(NimUIWindow*) { return true; }
  virtual bool IsModifiedNow() { return false; }
  virtual void WindowRemoved(NimUIWindow*) {}

  // Appends the window and numbers the titles again.
  void AddWindow(NimUIWindow* window);
  // For one of its windows: takes it out, numbers the others again, tells WindowRemoved and has
  // the window deleted later; when none remains and the document is to be deleted when empty, it
  // deletes itself later too.
  void RemoveWindow(NimUIWindow* window);
  // A window deleted directly: taken out as RemoveWindow does, without deleting it again.
  void ForgetWindow(NimUIWindow* window);
  bool CanClose(NimUIWindow* window) { return CanCloseWindow(window); }
  bool IsModified() { return IsModifiedNow() || mModified; }
  void SetModified(bool modified) { mModified = modified; }

  void SetTitle(const std::string& title);
  const std::string& GetTitle() const { return mTitle; }
  const std::vector<NimUIWindow*>& GetWindows() const { return mWindows; }
  int32_t CountWindows() const { return static_cast<int32_t>(mWindows.size()); }

  // Stops listening and posts a 'deld' bound to HandleEvent, once.
  void DeleteLater();
  bool IsDeletePending() const { return mDeletePending; }

 private:
  // An untitled document leaves its windows' titles alone.
  void RenumberTitles();
  bool TakeOut(NimUIWindow* window);

  std::vector<NimUIWindow*> mWindows;
  std::string mTitle;
  bool mDeleteWhenEmpty;
  bool mModified;
  bool mDeletePending;
};
