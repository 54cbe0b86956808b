#pragma once

#include <cstdint>
#include <vector>

#include "gui/control/NimUIPaneScrollView.h"

class NimUIModelRenderer;
class NimUIPaneColumnViewFrame;
class NimUIPaneListHeader;

// What list and tree views share: a scroll view that puts a column header above a frame that
// shows the rows of a model. The view holds no data: everything about columns goes to the header,
// everything about rows to the frame. A new view has one column, no renderer, no model, no
// selector and no visible header.
class NimUIPaneColumnView : public NimUIPaneScrollView {
 public:
  // Selection modes.
  static constexpr int32_t kNoSelection = 0;
  static constexpr int32_t kSingleSelection = 1;
  static constexpr int32_t kPlatformSelection = 2;

  ~NimUIPaneColumnView() override;

  void SetAcceptsDrops(bool accepts) override;
  bool AcceptsDrops() const override;

  // Passed to the frame, which takes the renderers over.
  void SetColumnCount(int32_t count);
  void SetColumnRenderer(int32_t column, NimUIModelRenderer* renderer);
  // The larger of what the title and what the widest cell need.
  int32_t GetPreferredColumnWidth(int32_t column);
  // Every column at least as wide as its title and its widest cell are now: columns that share
  // the width by weight then never cut either, and the view asks for that much room.
  void FitColumnsToContent();
  // Columns sized by the user's widths grow to their title and widest cell as the rows change and
  // never shrink; a column the user made narrower than it was keeps the user's width from then on.
  void GrowColumnsToContent();

  NimUIPaneListHeader* GetHeader() const { return mHeader; }

  // Without a visible header the columns spread over the view and never scroll sideways: the view
  // then asks for its widest row beside its vertical bar, so that no row is cut.
  void CalcMinimumSize(int32_t* width, int32_t* height) override;

 protected:
  NimUIPaneColumnView(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

  // Makes the header and wires it and the scroll bars to the frame; the derived view's constructor
  // calls it once, right after making its frame, so that the header is the later sub-pane.
  void SetUpFrame(NimUIPaneColumnViewFrame* frame);
  NimUIPaneColumnViewFrame* GetColumnFrame() const { return mFrame; }

 private:
  NimUIPaneColumnViewFrame* mFrame;
  NimUIPaneListHeader* mHeader;
  // The width each column last grew to; -1 once the user made it narrower.
  std::vector<int32_t> mGrownWidths;
};
