#pragma once

#include <cstdint>
#include <memory>

#include "gui/layout/NimUILayout.h"

class NimUIPane;
class NimUIYesNoLayoutImp;

// Arranges a dialog's answer buttons in the platform's order; the arithmetic is its imp's, which
// it owns. Made with the shared answer-row imp unless another is given.
class NimUIYesNoLayout : public NimUILayout {
 public:
  NimUIYesNoLayout();
  explicit NimUIYesNoLayout(std::unique_ptr<NimUIYesNoLayoutImp> imp);
  ~NimUIYesNoLayout() override;

  void SetYesPane(NimUIPane* button);
  void SetNoPane(NimUIPane* button);
  void SetCancelPane(NimUIPane* button);
  NimUIYesNoLayoutImp* GetImp() const { return mImp.get(); }

  void SetGeometry(int32_t x, int32_t y, int32_t width, int32_t height) override;
  void GetMinimumSize(int32_t* width, int32_t* height) override;

 private:
  std::unique_ptr<NimUIYesNoLayoutImp> mImp;
};
