/*
 * Declares the GTK factory for pane controls and the pair of functions that put the back end's
 * factories in place and take them out. The class adds no fields of its own, so what a creation
 * method returns depends on the method called and the pane passed in. Framework code can work
 * through the base class, while start-up and shutdown code needs just the two functions in the
 * namespace.
 */
#pragma once

#include "gui/control/NimUIControlImpFactory.h"

// The native controls of the GTK back end.
class PGtkControlImpFactory : public NimUIControlImpFactory {
 public:
  // With override on each method, a changed name or signature in the base class stops the build
  // here instead of leaving a method that is no longer called.
  NimUIPaneImp* CreateScrollBarImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateStaticTextImp(NimUIPane* pane) override;
  NimUIPaneImp* CreateDisclosureButtonImp(NimUIPane* pane) override;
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

namespace PGtkControls {
// Installs the factories of the controls, of the views' column header and of the image buttons.
void Install();
// Leaves null in the three factory slots; it does not bring back factories that were there before
// Install.
void Uninstall();
}  // namespace PGtkControls
