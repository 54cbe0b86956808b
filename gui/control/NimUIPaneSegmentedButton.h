#pragma once

#include <cstdint>
#include <string>

#include "gui/pane/NimUIPane.h"

class NimUIDrawingImage;
class NimUIPaneSegmentedButtonImp;

// A row of segments that act as push, radio or check buttons ('segb'). A click on segment i is a
// hit of item i ('phit' carries the index); a radio segment that is clicked becomes the selected
// one of its group, a check segment flips.
class NimUIPaneSegmentedButton : public NimUIPane {
 public:
  NimUIPaneSegmentedButton(NimUIPane* superPane, uint32_t id);

  uint32_t GetPaneKind() const override;

  // Each names a segment; the first three add segments up to the index when it lies past the last.
  void SetSegmentLabel(int32_t index, const std::u16string& text);
  void SetSegmentImage(int32_t index, NimUIDrawingImage* image);
  void SetSegmentKind(int32_t index, int32_t kind);
  void SetSegmentEnabled(int32_t index, bool enabled);
  void SetSegmentSelected(int32_t index, bool selected);
  bool IsSegmentEnabled(int32_t index) const;
  bool IsSegmentSelected(int32_t index) const;
  int32_t GetSegmentCount() const;

 private:
  NimUIPaneSegmentedButtonImp* mSegmentedImp;
};
