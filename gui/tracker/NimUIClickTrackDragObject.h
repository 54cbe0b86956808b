#pragma once

#include <cstdint>
#include <functional>

#include "gui/core/NimUIGeometry.h"
#include "gui/core/NimUIInputRecords.h"
#include "sysframework/broadcast/GenParam.h"

// An area of a pane that reacts to the mouse without a control of its own (a split view's
// divider): a rectangle in the owning pane's coordinates, six callbacks and typed parameters that
// the callbacks can read. Every callback does nothing and answers false until the owner replaces
// it.
class NimUIClickTrackDragObject {
 public:
  using ButtonCallback = std::function<bool(const NimUIMouseRecord&)>;
  // Move records: pressed is the held flag, button the held-button bits.
  using MoveCallback = std::function<bool(const NimUIMouseRecord&)>;

  explicit NimUIClickTrackDragObject(const NimUIRect& rect);
  NimUIClickTrackDragObject(const NimUIClickTrackDragObject&) = delete;
  NimUIClickTrackDragObject& operator=(const NimUIClickTrackDragObject&) = delete;
  virtual ~NimUIClickTrackDragObject();

  const NimUIRect& GetRect() const { return mRect; }
  void SetRect(const NimUIRect& rect) { mRect = rect; }

  // The first parameter with the code gets the value; without one a parameter is appended.
  void SetParam(uint32_t code, long value);
  // Null when no parameter has the code.
  const long* GetParam(uint32_t code) const;

  ButtonCallback pressed;
  ButtonCallback released;
  MoveCallback dragBegan;
  MoveCallback dragMoved;
  MoveCallback dragEnded;
  MoveCallback hover;

 private:
  NimUIRect mRect;
  NimSys::GenParamList mParams;
};
