/*
 * Stands in for native group boxes, divider lines and progress bars without making a native
 * control. Each class keeps what its pane passes to Create and the setters, and plain getters hand
 * it back to a test. Create drops the rectangle it is given, so a test cannot ask for it here.
 */
#pragma once

#include <cstdint>

#include "gui/control/NimUIPaneDividerImp.h"
#include "gui/control/NimUIPaneLabelledGroupImp.h"
#include "gui/control/NimUIPaneProgressBarImp.h"
#include "gui/testing/NimUITestImps.h"

// Headless group boxes, divider lines and progress bars.

// A frame 3 pixels wide whose title takes a text line at the top (half a line without a title).
class NimUITestLabelledGroupImp : public NimUITestPaneImp, public NimUIPaneLabelledGroupImp {
 public:
  static constexpr int32_t kFrame = 3;

  explicit NimUITestLabelledGroupImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect&) override { mCreatedIn = superPane; }
  void GetContentInsets(NimUIRect* insets) const override;

  NimUIPane* GetCreatedIn() const { return mCreatedIn; }

 private:
  // Null until Create has run; this class never deletes the pane.
  NimUIPane* mCreatedIn = nullptr;
};

class NimUITestDividerImp : public NimUITestPaneImp, public NimUIPaneDividerImp {
 public:
  explicit NimUITestDividerImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect&, int32_t orientation) override {
    mCreatedIn = superPane;
    mOrientation = orientation;
  }
  void GetBestRect(NimUIRect* rect) const override { *rect = NimUIRect{0, 0, 2, 2}; }

  NimUIPane* GetCreatedIn() const { return mCreatedIn; }
  int32_t GetOrientation() const { return mOrientation; }

 private:
  NimUIPane* mCreatedIn = nullptr;
  // Stays -1 until Create stores the orientation it is given.
  int32_t mOrientation = -1;
};

// Keeps the native position (0 .. 65535) that the shared rule gives each value.
class NimUITestProgressBarImp : public NimUITestPaneImp, public NimUIPaneProgressBarImp {
 public:
  explicit NimUITestProgressBarImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect&) override { mCreatedIn = superPane; }
  void SetValue(float value) override;
  // Leaves mPosition as it is: a new maximum takes effect with the next SetValue.
  void SetMaximum(float maximum) override { mMaximum = maximum; }
  // A later SetValue does not clear the flag.
  void StartIndeterminate() override { mIndeterminate = true; }
  float GetMaximum() const override { return mMaximum; }
  void GetBestRect(NimUIRect* rect) const override { *rect = NimUIRect{0, 0, 16, 16}; }

  int32_t GetPosition() const { return mPosition; }
  int32_t GetSetValueCount() const { return mSetValueCount; }
  bool IsIndeterminate() const { return mIndeterminate; }
  NimUIPane* GetCreatedIn() const { return mCreatedIn; }

 private:
  NimUIPane* mCreatedIn = nullptr;
  float mMaximum = 100.0f;
  int32_t mPosition = 0;
  // Counts calls, not changes: setting the same value twice adds two.
  int32_t mSetValueCount = 0;
  bool mIndeterminate = false;
};
