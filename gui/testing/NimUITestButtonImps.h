#pragma once

#include <cstdint>
#include <string>

#include "gui/control/NimUIPaneButtonImp.h"
#include "gui/control/NimUIPaneCheckBoxImp.h"
#include "gui/control/NimUIPaneCustomImp.h"
#include "gui/control/NimUIPaneHyperlinkImp.h"
#include "gui/control/NimUIPaneRadioButtonImp.h"
#include "gui/testing/NimUITestImps.h"

// Headless buttons. A left press on an enabled, visible control acts as the desktop control does
// on a click: a check box advances its state (off to on, on to off, mixed to off), a radio button
// marks itself, and then the control reports the hit. None of them takes the keyboard focus.

// Best size as a desktop lays out a box and its label: the box as wide as a line is high, then a
// character's space, then the label.
class NimUITestCheckBoxImp : public NimUITestPaneImp, public NimUIPaneCheckBoxImp {
 public:
  explicit NimUITestCheckBoxImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect&) override { mCreatedIn = superPane; }
  void SetState(int32_t state) override;
  int32_t GetState() const override { return mState; }
  void GetBestRect(NimUIRect* rect) const override;
  void LeftPressed(uint32_t modifiers) override;

  NimUIPane* GetCreatedIn() const { return mCreatedIn; }

 private:
  NimUIPane* mCreatedIn = nullptr;
  int32_t mState = 0;
};

// Keeps the mixed state (2) that a group shows for several values; a desktop draws it unchecked.
class NimUITestRadioButtonImp : public NimUITestPaneImp, public NimUIPaneRadioButtonImp {
 public:
  explicit NimUITestRadioButtonImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect&) override { mCreatedIn = superPane; }
  void SetState(int32_t state) override;
  int32_t GetState() const override { return mState; }
  void GetBestRect(NimUIRect* rect) const override;
  void LeftPressed(uint32_t modifiers) override;

  NimUIPane* GetCreatedIn() const { return mCreatedIn; }

 private:
  NimUIPane* mCreatedIn = nullptr;
  int32_t mState = 0;
};

// A push button 30 pixels high, three characters wider than its label.
class NimUITestButtonImp : public NimUITestPaneImp, public NimUIPaneButtonImp {
 public:
  explicit NimUITestButtonImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect&) override { mCreatedIn = superPane; }
  void SetDefault(bool isDefault) override { mDefault = isDefault; }
  void SetCancel(bool isCancel) override { mCancel = isCancel; }
  void GetBestRect(NimUIRect* rect) const override;
  void LeftPressed(uint32_t modifiers) override;

  NimUIPane* GetCreatedIn() const { return mCreatedIn; }
  bool IsDefault() const { return mDefault; }
  bool IsCancel() const { return mCancel; }

 private:
  NimUIPane* mCreatedIn = nullptr;
  bool mDefault = false;
  bool mCancel = false;
};

// Opening records the target instead of starting a browser.
class NimUITestHyperlinkImp : public NimUITestPaneImp, public NimUIPaneHyperlinkImp {
 public:
  explicit NimUITestHyperlinkImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect&) override { mCreatedIn = superPane; }
  void SetTarget(const std::u16string& target) override { mTarget = target; }
  void Open() override;
  void Redraw() override { ++mRedrawCount; }
  void LeftPressed(uint32_t modifiers) override;

  const std::u16string& GetTarget() const { return mTarget; }
  const std::u16string& GetLastOpened() const { return mLastOpened; }
  int32_t GetOpenCount() const { return mOpenCount; }
  int32_t GetRedrawCount() const { return mRedrawCount; }
  // The colour the text is drawn in, red, green and blue of 255, truncated.
  void GetDrawnColor(int32_t* red, int32_t* green, int32_t* blue) const;

 private:
  NimUIPane* mCreatedIn = nullptr;
  std::u16string mTarget;
  std::u16string mLastOpened;
  int32_t mOpenCount = 0;
  int32_t mRedrawCount = 0;
};

class NimUITestCustomImp : public NimUITestPaneImp, public NimUIPaneCustomImp {
 public:
  explicit NimUITestCustomImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect&) override { mCreatedIn = superPane; }
  void SetBestRect(const NimUIRect& rect) override { mBest = rect; }
  void GetBestRect(NimUIRect* rect) const override { *rect = mBest; }

  NimUIPane* GetCreatedIn() const { return mCreatedIn; }

 private:
  NimUIPane* mCreatedIn = nullptr;
  NimUIRect mBest{0, 0, 1, 1};
};
