#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/pane/NimUIPane.h"

class NimUIPaneContainingImp;

// The plain container pane: the base of every pane that holds other panes. It adds a border style
// and draws its background with its theme.
class NimUIPaneContaining : public NimUIPane {
 public:
  // A container built through the 'clsf' creator signature.
  static NimUIPane* Create(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

  NimUIPaneContaining(NimUIPane* superPane, const NimUIRect& frame);
  // The common form: id 0 assigns one; the description's properties for the id are read.
  NimUIPaneContaining(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

  uint32_t GetPaneKind() const override;
  void OnEnabled() override;
  void OnDisabled() override;
  void Draw(const NimUIRect& updateRect) override;

  // 0 none, 1 sunken.
  void SetBorderStyle(int32_t style);

  // A container whose content may be larger than its room (a page that must fit a small screen):
  // while its window has room for everything, it asks for its content's minimum as any container
  // does and looks the same; once its window is smaller than what its content asks (a window cut
  // to the screen), it asks for no more than its floor, lays its content out at the content's
  // minimum all the same and scrolls it, so that nothing is cut. A window's root pane scrolls the
  // same way but keeps asking for its content's minimum: its window turns it on once the window
  // shows smaller than its content.
  void SetScrollsContent(bool scrolls);
  // While one lives, scrolling containers ask for their content's whole minimum.
  struct WholeContentMeasure {
    WholeContentMeasure();
    ~WholeContentMeasure();
    WholeContentMeasure(const WholeContentMeasure&) = delete;
    WholeContentMeasure& operator=(const WholeContentMeasure&) = delete;
  };
  bool ScrollsContent() const { return mScrollsContent; }
  void CalcMinimumSize(int32_t* width, int32_t* height) override;
  bool HasHeightForWidth() override;
  void DoLayout() override;
  int32_t GetBorderStyle() const { return mBorderStyle; }
  NimUIPaneContainingImp* GetContainingImp() const { return mContainingImp; }

  // Builds the sub-panes a nested pane list names ('clsf' creators, 'clas' registered classes),
  // in list order, with ids raised by the offset. Entries with id 0 belong to the last creator
  // entry before them; a creator entry with id 0 takes the window's next automatic id. The row and
  // column macros ('giws', 'gico', 'gibc', 'gifl', 'giel', 'gilg', 'gilf', 'gibl') become the
  // edge-alignment entries of their panes, starting from the edge groups and offsets given (group
  // 0: none). The window listens to each new pane, takes it as its default or cancel button when
  // its id says so, and each pane announces 'pscs' once it is set up. Needs the container to be in
  // a window; with the adjust flag the container then grows to its minimum size.
  void BuildFromDescription(const NimUIDescriptionEntry* list, uint32_t idOffset, bool adjust, int32_t leftGroup,
                            int32_t leftOffset, int32_t topGroup, int32_t topOffset, int32_t rightGroup,
                            int32_t rightOffset, int32_t bottomGroup, int32_t bottomOffset);

 protected:
  // The root-pane form: no super-pane and no native creation here; the subclass creates the
  // control and completes the construction.
  NimUIPaneContaining(const NimUIRect& frame, NimUIPaneImp* imp);

 private:
  // The pane list of the id the pane was built for, when the description has one.
  void BuildOwnList(const NimUIDescriptionEntry* description);

  int32_t mBorderStyle;
  NimUIPaneContainingImp* mContainingImp;
  bool mScrollsContent = false;
  // The lists as built, with their automatic ids filled in; kept while the sub-panes may read them.
  std::vector<std::unique_ptr<std::vector<NimUIDescriptionEntry>>> mBuiltLists;
};
