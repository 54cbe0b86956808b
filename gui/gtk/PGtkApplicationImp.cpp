#include "gui/gtk/PGtkApplicationImp.h"

#include <atomic>

#include "gui/core/NimUIApplication.h"
#include "gui/gtk/PGtkLoops.h"
#include "gui/gtk/PGtkText.h"
#include "gui/gtk/PGtkWindowImp.h"
#include "gui/window/NimUIWindow.h"

struct PGtkApplicationImp::Alive {
  std::atomic<int> references{1};
  std::atomic<NimUIApplication*> application{nullptr};
};

namespace {
struct Posted {
  PGtkApplicationImp::Alive* alive;
  uint64_t serial;
};
}  // namespace

PGtkApplicationImp::PGtkApplicationImp(NimUIApplication* application)
    : NimUIApplicationImp(application), mFrameWindow(nullptr), mAlive(new Alive) {
  mAlive->application = application;
}

PGtkApplicationImp::~PGtkApplicationImp() {
  mAlive->application = nullptr;
  if (--mAlive->references == 0) delete mAlive;
}

void PGtkApplicationImp::SetTitle(const std::u16string& title) {
  if (title == mTitle) return;
  mTitle = title;
  g_set_application_name(PGtkText::ToUtf8(title).c_str());
  // The program's title is its frame window's.
  PGtkWindowImp* frame = PGtkWindowImp::FromWindow(mFrameWindow);
  if (frame != nullptr) mFrameWindow->SetTitle(title);
}

int32_t PGtkApplicationImp::Run() {
  PGtkLoops::RunLoop();
  return 0;
}

void PGtkApplicationImp::Quit() { PGtkLoops::QueueQuit(); }

gboolean PGtkApplicationImp::DispatchPosted(gpointer data) {
  auto* posted = static_cast<Posted*>(data);
  NimUIApplication* application = posted->alive->application;
  if (application != nullptr) PGtkLoops::GuardedVoid([&] { application->DispatchPostedEvent(posted->serial); });
  if (--posted->alive->references == 0) delete posted->alive;
  delete posted;
  return G_SOURCE_REMOVE;
}

void PGtkApplicationImp::PostEvent(uint64_t serial) {
  ++mAlive->references;
  // Default priority: posted events go before redraws and idle work, as posted messages do.
  g_idle_add_full(G_PRIORITY_DEFAULT, DispatchPosted, new Posted{mAlive, serial}, nullptr);
}

void PGtkApplicationImp::ProcessPendingEvents() {
  // What was asked of the display has been done and its answers (maps, exposures) are here.
  GdkDisplay* display = gdk_display_get_default();
  if (display != nullptr) gdk_display_sync(display);
  // Bounded, so that sources that keep coming back cannot hold the caller for ever.
  for (int round = 0; round < kMaxRounds && g_main_context_iteration(nullptr, FALSE); ++round) {
  }
  if (PGtkLoops::CountRunning() == 0) PGtkLoops::RethrowParked();
}

void PGtkApplicationImp::Flash(bool on) {
  PGtkWindowImp* frame = PGtkWindowImp::FromWindow(mFrameWindow);
  if (frame != nullptr && frame->GetGtkWindow() != nullptr) {
    gtk_window_set_urgency_hint(frame->GetGtkWindow(), on ? TRUE : FALSE);
  }
}
