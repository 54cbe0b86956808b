#pragma once

#include <memory>

class NimUIPane;
class NimUIPaneImp;

// The factory of the native controls of the installed back end: one creator per kind of control.
// Each takes the pane and answers a new imp bound to it, which the pane owns and casts to its
// kind's interface before it lets it create the control.
class NimUIControlImpFactory {
 public:
  virtual ~NimUIControlImpFactory() = default;

  // The imp also implements NimUIPaneScrollBarImp.
  virtual NimUIPaneImp* CreateScrollBarImp(NimUIPane* pane) = 0;
  // The imp also implements NimUIPaneStaticTextImp.
  virtual NimUIPaneImp* CreateStaticTextImp(NimUIPane* pane) = 0;
  // The imp also implements NimUIPaneDisclosureButtonImp.
  virtual NimUIPaneImp* CreateDisclosureButtonImp(NimUIPane* pane) = 0;

  // Buttons, fields and choices: each imp also implements the interface its pane is named after
  // (NimUIPaneCheckBoxImp for the check box, and so on).
  virtual NimUIPaneImp* CreateCheckBoxImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateRadioButtonImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateButtonImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateLabelledGroupImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateDividerImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateHyperlinkImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateProgressBarImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateDataEntryImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateEditTextImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreatePopupImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateTabsImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateCustomImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateSegmentedButtonImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateSearchFieldImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreatePopupMenuImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateComboBoxImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateSliderImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateSpinButtonImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateBusyIndicatorImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateGroupImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateSeparatorImp(NimUIPane* pane) = 0;
  virtual NimUIPaneImp* CreateColumnHeaderImp(NimUIPane* pane) = 0;
  // The imp also implements NimUIPaneContainingImp, which makes its window.
  virtual NimUIPaneImp* CreateFileBrowserPaneImp(NimUIPane* pane) = 0;

  // Throws std::logic_error when no back end was installed.
  static NimUIControlImpFactory* Get();
  // Installs a back end's factory, deleting the previous one; null uninstalls.
  static void Install(std::unique_ptr<NimUIControlImpFactory> factory);
};
