#pragma once

#include <gtk/gtk.h>

#include <string>

#include "gui/core/NimUIApplicationImp.h"

// The application's message loop on GLib's main context (PGtkLoops). Posted events come from any thread
// through the context's idle queue and are dispatched on the user-interface thread in the order
// they were posted.
class PGtkApplicationImp : public NimUIApplicationImp {
 public:
  explicit PGtkApplicationImp(NimUIApplication* application);
  ~PGtkApplicationImp() override;

  void RegisterWindow(NimUIWindow* window) override { mFrameWindow = window; }
  void SetTitle(const std::u16string& title) override;
  void Initialize() override {}
  int32_t Run() override;
  void Quit() override;
  void TearDown() override {}
  void PostEvent(uint64_t serial) override;
  void Flash(bool on) override;
  void ProcessPendingEvents() override;

  NimUIWindow* GetFrameWindow() const { return mFrameWindow; }
  // Whether the application was last told that it is the active one ('acta') rather than not
  // ('daca'); the windows judge it.
  bool IsActive() const { return mActive; }
  void SetActive(bool active) { mActive = active; }
  const std::u16string& GetTitle() const { return mTitle; }
  // Posted events that are still queued hold this; they find the application gone otherwise.
  struct Alive;

 private:
  static constexpr int kMaxRounds = 1000;
  static gboolean DispatchPosted(gpointer data);

  NimUIWindow* mFrameWindow;
  Alive* mAlive;
  bool mActive = false;
  std::u16string mTitle;
};
