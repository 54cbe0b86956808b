#pragma once

#include <map>
#include <memory>

#include "gui/cursor/NimUIDragManagerImp.h"

class PGtkDropTarget;

// Makes the widgets of panes that accept drops GTK drop targets, one PGtkDropTarget per pane. A
// pane registered twice keeps its first target; a pane without a widget cannot be a target.
class PGtkDragManagerImp : public NimUIDragManagerImp {
 public:
  explicit PGtkDragManagerImp(NimUIDragManager* manager);
  ~PGtkDragManagerImp() override;

  void RegisterPane(NimUIPane* pane) override;
  void RevokePane(NimUIPane* pane) override;

  bool IsRegistered(NimUIPane* pane) const { return mTargets.count(pane) != 0; }

 private:
  std::map<NimUIPane*, std::unique_ptr<PGtkDropTarget>> mTargets;
};
