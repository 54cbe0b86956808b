#pragma once

#include <cstdint>

#include "gui/view/NimUIPaneColumnView.h"

class NimUIPaneTreeViewFrame;
class NimUITreeModel;
class NimUITreePath;
class NimUITreeSelection;

// The pane that shows a tree model ('trev'): a column view around a tree view frame, whose header
// it keeps hidden. It holds no tree state: everything goes to the frame or the header, and the
// frame's 'trne' and 'trnc' (a node expanded or collapsed, with its path) go out again from the
// view, so that applications listen to the view alone. A new view has its root visible.
class NimUIPaneTreeView : public NimUIPaneColumnView {
 public:
  NimUIPaneTreeView(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description = nullptr);

  uint32_t GetPaneKind() const override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  void SetModel(NimUITreeModel* model);
  void SetRootVisible(bool visible);
  const NimUITreePath& GetRootPath() const;
  NimUITreeSelection* GetSelection() const;
  // 1 single selection, 2 the platform's multiple selection, anything else none; the selected
  // paths stay.
  void SetSelectionMode(int32_t mode);
  void SetColumnNominalWidth(int32_t column, int32_t width);
  void ScrollToPath(const NimUITreePath& path);

  NimUIPaneTreeViewFrame* GetTreeFrame() const;
};
