#pragma once

#include "base/container/GTable.h"
#include "base/signal/GObserver.h"
#include "monitor/shell/GQXMULazyReceiver.h"

class GSubject;

// The base of every view, pane and listener that watches monitor tools. It keeps the list of
// tools it watches and attaches to them only while observing: a view that is not shown costs its
// tools nothing. Starting to observe delivers event 10 ("everything") from each tool, so an
// observer fills itself at once.
class GQXMUToolObserver : public GQXMULazyReceiver, public GObserver {
 public:
  static constexpr int kEventAll = 10;

  GQXMUToolObserver() = default;
  // The GObserver part detaches from every tool that still holds it.
  ~GQXMUToolObserver() override = default;

  // Attaches to every listed tool once and sends each one's event 10 to Update.
  void StartObserving() override;
  // Detaches from every listed tool that still holds it; a tool already destroyed is passed over.
  void StopObserving() override;

  // Lists a tool once; while observing, attaches at once and sends its event 10.
  void AddTool(GSubject* tool);

  int ToolCount() const { return mTools.Count(); }

 private:
  GTable<GSubject*> mTools;
};
