#pragma once

#include <cstdint>
#include <string>

#include "gui/core/NimUIGeometry.h"

class NimUIDrawingImage;
class NimUIPane;

// The segmented-button interface of a pane imp: a row of segments, each a push button (kind 0),
// a radio button of one group with the radio segments next to it (kind 1) or a check button (2
// and 3). Operations that name a segment past the last one append default segments (empty label,
// command id 1000, kind 0) up to it where marked; the others ignore such an index. A click on
// segment i is a hit of item i.
class NimUIPaneSegmentedButtonImp {
 public:
  static constexpr int32_t kPush = 0;
  static constexpr int32_t kRadio = 1;
  static constexpr int32_t kCheck = 2;
  static constexpr int32_t kDefaultCommandID = 1000;

  virtual ~NimUIPaneSegmentedButtonImp() = default;
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
  // Appends.
  virtual void SetSegmentLabel(int32_t index, const std::u16string& text) = 0;
  // Appends; the image is not owned and must outlive the imp.
  virtual void SetSegmentImage(int32_t index, NimUIDrawingImage* image) = 0;
  // Appends.
  virtual void SetSegmentKind(int32_t index, int32_t kind) = 0;
  virtual void SetSegmentEnabled(int32_t index, bool enabled) = 0;
  virtual void SetSegmentSelected(int32_t index, bool selected) = 0;
  virtual bool IsSegmentEnabled(int32_t index) const = 0;
  virtual bool IsSegmentSelected(int32_t index) const = 0;
  virtual int32_t GetSegmentCount() const = 0;
};
