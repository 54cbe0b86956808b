#pragma once

#include <cstdint>
#include <string>

#include "gui/core/NimUIGeometry.h"

class NimUIPane;
class NimUIPaneContaining;

// The tab-control interface of a pane imp: a native row of tabs above a content area (the pane's
// content insets frame it). Inserting a tab also makes its page, with NimUIPaneTabs::NewPage. A
// tab the user picks reports ValueEdited to the pane.
class NimUIPaneTabsImp {
 public:
  virtual ~NimUIPaneTabsImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
  // The selection moves with its tab; the first tab becomes the selected one. Null when the
  // page could not be made.
  virtual NimUIPaneContaining* InsertTab(int32_t index, const std::u16string& title) = 0;
  // When the selected tab goes, the tab now at its index (or the last) is selected.
  virtual void RemoveTab(int32_t index) = 0;
  virtual void SelectTab(int32_t index) = 0;
  // -1 when there is no tab.
  virtual int32_t GetSelectedTab() const = 0;
};
