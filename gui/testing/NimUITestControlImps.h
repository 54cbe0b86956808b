#pragma once

#include <cstdint>
#include <string>

#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIPaneDisclosureButtonImp.h"
#include "gui/control/NimUIPaneScrollBarImp.h"
#include "gui/control/NimUIPaneStaticTextImp.h"
#include "gui/testing/NimUITestImps.h"

// Headless native controls: a scroll bar, a static text and a disclosure button that keep what a
// desktop control keeps and answer the pane as one would.

// A scroll bar 16 pixels thick. It clamps the position to 0 .. total - page; while the page covers
// the total it disables its pane and keeps the values set. Every change of values tells the pane
// ValueEdited.
class NimUITestScrollBarImp : public NimUITestPaneImp, public NimUIPaneScrollBarImp {
 public:
  static constexpr int32_t kThickness = 16;
  // The user's actions on the bar, as the platform reports them.
  static constexpr int32_t kUserLineUp = 0;
  static constexpr int32_t kUserLineDown = 1;
  static constexpr int32_t kUserPageUp = 2;
  static constexpr int32_t kUserPageDown = 3;
  static constexpr int32_t kUserTrack = 5;

  explicit NimUITestScrollBarImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect, int32_t orientation) override;
  void SetValues(const NimUIScrollBarValues& values) override;
  void GetValues(NimUIScrollBarValues* values) const override;
  void GetBestRect(NimUIRect* rect) const override;

  // The user scrolled: the pane's line or page step, or the thumb dragged to a position.
  void UserScroll(int32_t action, int32_t trackPosition = 0);
  int32_t GetOrientation() const { return mOrientation; }
  NimUIPane* GetCreatedIn() const { return mCreatedIn; }

 private:
  NimUIPane* mCreatedIn = nullptr;
  int32_t mOrientation = 0;
  NimUIScrollBarValues mStored;
  NimUIScrollBarValues mControl;
  int32_t mSetCount = 0;
};

// A label measured as the plain pane imp measures text: 7 pixels a character, 20 pixels a line.
// Wrapped, the text breaks between words (a word longer than a line breaks inside it) and at line
// feeds.
class NimUITestStaticTextImp : public NimUITestPaneImp, public NimUIPaneStaticTextImp {
 public:
  explicit NimUITestStaticTextImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect) override {
    mCreatedIn = superPane;
    mCreateRect = rect;
  }
  void SetTruncation(int32_t mode) override { mTruncation = mode; }
  void SetAlignment(int32_t alignment) override { mAlignment = alignment; }
  void SetWordWrap(bool wrap) override { mWordWrap = wrap; }
  void SetSelectable(bool selectable) override { mSelectable = selectable; }
  void SetFontWeight(int32_t weight) override {
    mFontWeight = weight;
    ++mFontWeightCount;
  }
  int32_t HeightForWidth(int32_t width) override;
  // Wrapped: the pane's frame width and the height there; otherwise one line.
  void GetBestRect(NimUIRect* rect) const override;

  int32_t GetTruncation() const { return mTruncation; }
  int32_t GetAlignment() const { return mAlignment; }
  bool GetWordWrap() const { return mWordWrap; }
  bool IsSelectable() const { return mSelectable; }
  int32_t GetFontWeight() const { return mFontWeight; }
  int32_t GetFontWeightCount() const { return mFontWeightCount; }
  // The lines the text takes when wrapped at the width.
  static int32_t CountLines(const std::u16string& text, int32_t width);

 private:
  NimUIPane* mCreatedIn = nullptr;
  NimUIRect mCreateRect;
  int32_t mTruncation = 0;
  int32_t mAlignment = 0;
  bool mWordWrap = false;
  bool mSelectable = false;
  int32_t mFontWeight = 0;
  int32_t mFontWeightCount = 0;
};

// A disclosure triangle without images: 8 x 8. A left press toggles it and then reports the hit,
// before the press reaches the window.
class NimUITestDisclosureButtonImp : public NimUITestPaneImp, public NimUIPaneDisclosureButtonImp {
 public:
  explicit NimUITestDisclosureButtonImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect&) override { mCreatedIn = superPane; }
  void SetDisclosed(bool disclosed) override;
  bool IsDisclosed() const override { return mDisclosed; }
  void GetBestRect(NimUIRect* rect) const override { *rect = NimUIRect{0, 0, 8, 8}; }
  void LeftPressed(uint32_t modifiers) override;

  NimUIPane* GetCreatedIn() const { return mCreatedIn; }

 private:
  NimUIPane* mCreatedIn = nullptr;
  bool mDisclosed = false;
};

class NimUITestControlImpFactory : public NimUIControlImpFactory {
 public:
  NimUIPaneImp* CreateScrollBarImp(NimUIPane* pane) override { return new NimUITestScrollBarImp(pane); }
  NimUIPaneImp* CreateStaticTextImp(NimUIPane* pane) override { return new NimUITestStaticTextImp(pane); }
  NimUIPaneImp* CreateDisclosureButtonImp(NimUIPane* pane) override { return new NimUITestDisclosureButtonImp(pane); }
  // Defined beside their imps: NimUITestButtonImps, NimUITestDecorationImps, NimUITestTextImps and
  // NimUITestChoiceImps.
  NimUIPaneImp* CreateCheckBoxImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateRadioButtonImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateButtonImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateLabelledGroupImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateDividerImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateHyperlinkImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateProgressBarImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateDataEntryImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateEditTextImp(NimUIPane* pane) override;
  NimUIPaneImp* CreatePopupImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateTabsImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateCustomImp(NimUIPane* pane) override;
  // Defined in NimUITestMoreControlImps.
  NimUIPaneImp* CreateSegmentedButtonImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateSearchFieldImp(NimUIPane* pane) override;
  NimUIPaneImp* CreatePopupMenuImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateComboBoxImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateSliderImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateSpinButtonImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateBusyIndicatorImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateGroupImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateSeparatorImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateColumnHeaderImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateFileBrowserPaneImp(NimUIPane* pane) override;
};
