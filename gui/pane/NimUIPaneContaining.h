#pragma once

#include <cstdint>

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
  int32_t GetBorderStyle() const { return mBorderStyle; }
  NimUIPaneContainingImp* GetContainingImp() const { return mContainingImp; }

 protected:
  // The root-pane form: no super-pane and no native creation here; the subclass creates the
  // control and completes the construction.
  NimUIPaneContaining(const NimUIRect& frame, NimUIPaneImp* imp);

 private:
  int32_t mBorderStyle;
  NimUIPaneContainingImp* mContainingImp;
};
