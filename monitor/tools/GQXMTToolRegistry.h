#pragma once

#include "base/container/GHashTable.h"
#include "base/signal/GObserver.h"
#include "monitor/tools/GQXMTToolBase.h"

// The monitor's registrations with the server: a tool registered under a kind makes the monitor
// subscribe to the server's pushes for that kind whenever the components that serve it run
// (kinds 0 and 3 the engine, 1 the engine and its job manager, 2 the logger). Nothing is sent while
// one of them is down; the last one's coming up (the component status tool's event 11 + component)
// sends the registration then.
class GQXMTToolRegistry : public GQXMTToolBase, public GObserver {
 public:
  GQXMTToolRegistry();
  ~GQXMTToolRegistry() override;

  // Replaces an earlier tool of the kind, then InitializeKind.
  void Register(GQXMTToolBase* tool, int kind);
  // Finalize with the server, then forget the kind; nothing when it is not registered.
  void Unregister(int kind);
  // Initialize when every component the kind needs runs.
  void InitializeKind(int kind);
  bool IsRegistered(int kind) const { return mTools.Contains(kind); }
  GQXMTToolBase* GetTool(int kind) const;

  void Update(GSubject* subject, int event) override;

 private:
  GHashTable<int, GQXMTToolBase*> mTools;
};
