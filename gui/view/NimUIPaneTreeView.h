#pragma once

#include <cstdint>

#include "gui/control/NimUIPaneScrollView.h"

class NimUIModelRenderer;
class NimUIPaneListHeader;
class NimUIPaneTreeViewFrame;
class NimUITreeModel;
class NimUITreePath;
class NimUITreeSelection;

// The pane that shows a tree model ('trev'): a scroll view around a tree view frame, with a column
// header that it keeps hidden. It holds no tree state: everything goes to the frame or the header,
// and the frame's 'trne' and 'trnc' (a node expanded or collapsed, with its path) go out again
// from the view, so that applications listen to the view alone. A new view has one column, no
// model, no selector and its root visible.
class NimUIPaneTreeView : public NimUIPaneScrollView {
 public:
  static constexpr int32_t kNoSelection = 0;
  static constexpr int32_t kSingleSelection = 1;
  static constexpr int32_t kPlatformSelection = 2;

  NimUIPaneTreeView(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description = nullptr);
  ~NimUIPaneTreeView() override;

  uint32_t GetPaneKind() const override;
  void SetAcceptsDrops(bool accepts) override;
  bool AcceptsDrops() const override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  void SetColumnCount(int32_t count);
  void SetModel(NimUITreeModel* model);
  // The frame takes the renderer over.
  void SetColumnRenderer(int32_t column, NimUIModelRenderer* renderer);
  void SetRootVisible(bool visible);
  const NimUITreePath& GetRootPath() const;
  NimUITreeSelection* GetSelection() const;
  // 1 single selection, 2 the platform's multiple selection, anything else none; the selected
  // paths stay.
  void SetSelectionMode(int32_t mode);
  void SetColumnNominalWidth(int32_t column, int32_t width);
  // The larger of what the title and what the widest cell, indentation included, need.
  int32_t GetPreferredColumnWidth(int32_t column);
  void ScrollToPath(const NimUITreePath& path);

  NimUIPaneListHeader* GetHeader() const { return mHeader; }
  NimUIPaneTreeViewFrame* GetTreeFrame() const { return mFrame; }

 private:
  NimUIPaneTreeViewFrame* mFrame;
  NimUIPaneListHeader* mHeader;
};
