/*
 * Pairs the state kept by the headless pane (text, bounds, focus, visibility) with the interface
 * of one kind of control per class. The framework drives a control through the overridden setters,
 * and a test reads the result back through the plain getters. Most Create methods ignore the
 * parent and rectangle, so bounds are known only once SetBounds is called; the slider keeps its
 * direction, and the popup menu and file browser leave creation to their base class.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/control/NimUIPaneBusyIndicatorImp.h"
#include "gui/control/NimUIPaneColumnHeaderImp.h"
#include "gui/control/NimUIPaneComboBoxImp.h"
#include "gui/control/NimUIPaneFileBrowserPaneImp.h"
#include "gui/control/NimUIPaneGroupImp.h"
#include "gui/control/NimUIPanePopupMenuImp.h"
#include "gui/control/NimUIPaneSearchFieldImp.h"
#include "gui/control/NimUIPaneSegmentedButtonImp.h"
#include "gui/control/NimUIPaneSeparatorImp.h"
#include "gui/control/NimUIPaneSliderImp.h"
#include "gui/control/NimUIPaneSpinButtonImp.h"
#include "gui/testing/NimUITestChoiceImps.h"
#include "gui/testing/NimUITestImps.h"

// Headless segmented buttons, search fields, popup menus, combo boxes, sliders, spin buttons,
// busy indicators, group frames, separators, column headers and file-browser containers: each
// keeps what it was told as the desktop control does.

class NimUITestSegmentedButtonImp : public NimUITestPaneImp, public NimUIPaneSegmentedButtonImp {
 public:
  // A segment added only to fill a gap keeps these defaults: an enabled, unselected push segment
  // with no label or image. The image is a bare pointer that the segment does not delete.
  struct Segment {
    std::u16string label;
    int32_t commandID = kDefaultCommandID;
    int32_t kind = kPush;
    bool enabled = true;
    bool selected = false;
    NimUIDrawingImage* image = nullptr;
  };

  explicit NimUITestSegmentedButtonImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}

  void Create(NimUIPane*, const NimUIRect&) override {}
  // Label, image and kind go through At, which adds missing segments, so they must come before the
  // enabled and selected states, which are dropped for an index that has no segment yet.
  void SetSegmentLabel(int32_t index, const std::u16string& text) override { At(index).label = text; }
  void SetSegmentImage(int32_t index, NimUIDrawingImage* image) override { At(index).image = image; }
  void SetSegmentKind(int32_t index, int32_t kind) override { At(index).kind = kind; }
  void SetSegmentEnabled(int32_t index, bool enabled) override;
  void SetSegmentSelected(int32_t index, bool selected) override;
  bool IsSegmentEnabled(int32_t index) const override;
  bool IsSegmentSelected(int32_t index) const override;
  // The count is the highest index set so far plus one: a label for segment 4 on an empty button
  // makes it 5. Nothing here removes segments.
  int32_t GetSegmentCount() const override { return static_cast<int32_t>(mSegments.size()); }

  const std::vector<Segment>& GetSegments() const { return mSegments; }

 private:
  Segment& At(int32_t index);
  bool Has(int32_t index) const { return index >= 0 && index < GetSegmentCount(); }

  std::vector<Segment> mSegments;
};

class NimUITestSearchFieldImp : public NimUITestPaneImp, public NimUIPaneSearchFieldImp {
 public:
  explicit NimUITestSearchFieldImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}

  void Create(NimUIPane*, const NimUIRect&) override {}
  void ShowCancelButton(bool show) override { mCancelShown = show; }
  void UpdateMenuButton() override;
  void SetPrompt(const std::u16string& text) override { mPrompt = text; }
  void SetAlternatePrompt(const std::u16string& text) override { mAlternatePrompt = text; }
  // Empties the text through the inherited SetText, which only stores the string, so no text
  // change is reported from here.
  void EndEditing() override { SetText(u""); }
  void RefreshMenu() override;

  bool IsMenuButtonShown() const { return mMenuButtonShown; }
  const std::u16string& GetPrompt() const { return mPrompt; }

 private:
  bool mCancelShown = false;
  // A snapshot taken by UpdateMenuButton or RefreshMenu. A later change to the field's menu items
  // does not show until one of them runs again.
  bool mMenuButtonShown = false;
  std::u16string mPrompt;
  std::u16string mAlternatePrompt;
};

// The popup's twin, except that an index outside the entries is ignored when enabling.
class NimUITestPopupMenuImp : public NimUITestPopupImp, public NimUIPanePopupMenuImp {
 public:
  explicit NimUITestPopupMenuImp(NimUIPane* pane) : NimUITestPopupImp(pane) {}

  // The forwarders name NimUITestPopupImp explicitly because an unqualified call would find the
  // override itself and recurse. The entries and the selection therefore live in that base alone,
  // with no second copy here to keep in step.
  void Create(NimUIPane* superPane, const NimUIRect& rect) override { NimUITestPopupImp::Create(superPane, rect); }
  void RemoveAllItems() override { NimUITestPopupImp::RemoveAllItems(); }
  void InsertItems(int32_t index, const std::vector<std::u16string>& texts) override {
    NimUITestPopupImp::InsertItems(index, texts);
  }
  void GetItems(std::vector<std::u16string>* texts) const override { NimUITestPopupImp::GetItems(texts); }
  void SetItemEnabled(int32_t index, bool enabled) override;
  bool IsItemEnabled(int32_t index) const override { return NimUITestPopupImp::IsItemEnabled(index); }
  void SetSelectedIndex(int32_t index) override { NimUITestPopupImp::SetSelectedIndex(index); }
  int32_t GetSelectedIndex() const override { return NimUITestPopupImp::GetSelectedIndex(); }
};

class NimUITestComboBoxImp : public NimUITestPaneImp, public NimUIPaneComboBoxImp {
 public:
  explicit NimUITestComboBoxImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}

  void Create(NimUIPane*, const NimUIRect&) override {}
  // Replaces the whole list. The pane's own text is held apart from it, so text already set stays
  // even when it matches none of the new entries.
  void SetItems(const std::vector<std::u16string>& texts) override { mItems = texts; }
  const std::vector<std::u16string>& GetItems() const { return mItems; }

 private:
  std::vector<std::u16string> mItems;
};

class NimUITestSliderImp : public NimUITestPaneImp, public NimUIPaneSliderImp {
 public:
  explicit NimUITestSliderImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}

  void Create(NimUIPane*, const NimUIRect&, bool horizontal) override { mHorizontal = horizontal; }
  // Values are stored as given, without clamping or comparing them, so GetValues returns exactly
  // the last set passed in.
  void SetValues(const NimUISliderValues& values) override { mValues = values; }
  void GetValues(NimUISliderValues* values) const override { *values = mValues; }
  bool IsHorizontal() const { return mHorizontal; }

 private:
  NimUISliderValues mValues;
  // Fixed by Create; until that runs the slider counts as horizontal.
  bool mHorizontal = true;
};

// Keeps nothing beyond the pane state, so a test can check its bounds, visibility and enabled
// state but no value.
class NimUITestSpinButtonImp : public NimUITestPaneImp, public NimUIPaneSpinButtonImp {
 public:
  explicit NimUITestSpinButtonImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}
  void Create(NimUIPane*, const NimUIRect&) override {}
};

class NimUITestBusyIndicatorImp : public NimUITestPaneImp, public NimUIPaneBusyIndicatorImp {
 public:
  explicit NimUITestBusyIndicatorImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}
  // Returns false whatever the parent and rectangle. The inherited pane state works all the same,
  // since it does not depend on Create.
  bool Create(NimUIPane*, const NimUIRect&) override { return false; }
};

class NimUITestGroupImp : public NimUITestPaneImp, public NimUIPaneGroupImp {
 public:
  explicit NimUITestGroupImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}
  void Create(NimUIPane*, const NimUIRect&) override {}
};

class NimUITestSeparatorImp : public NimUITestPaneImp, public NimUIPaneSeparatorImp {
 public:
  explicit NimUITestSeparatorImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}
  void Create(NimUIPane*, const NimUIRect&) override {}
};

class NimUITestColumnHeaderImp : public NimUITestPaneImp, public NimUIPaneColumnHeaderImp {
 public:
  explicit NimUITestColumnHeaderImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}
  void Create(NimUIPane*, const NimUIRect&) override {}
};

// Create comes from NimUITestContainingImp, which records the parent and rectangle, so a test can
// ask GetCreatedIn where the browser was placed.
class NimUITestFileBrowserPaneImp : public NimUITestContainingImp, public NimUIPaneFileBrowserPaneImp {
 public:
  explicit NimUITestFileBrowserPaneImp(NimUIPane* pane) : NimUITestContainingImp(pane) {}
  // Claims no command, whatever its number, so a caller sees each one as not handled here.
  bool HandlesCommand(uint32_t) override { return false; }
};
