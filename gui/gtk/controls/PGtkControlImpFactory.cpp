/*
 * Connects the framework's requests for pane controls to the GTK classes that carry them out. Each
 * creation method allocates one GTK imp for the given pane and returns it as the base type, so the
 * calling code needs no GTK class name. None of this is reached until Install has put the control
 * factory in place, together with its view and image counterparts; Uninstall puts null in the same
 * three places. The creation methods keep no record of what they made, so they can be called in
 * any order and any number of times.
 */
#include "gui/gtk/controls/PGtkControlImpFactory.h"

#include <memory>

#include "gui/gtk/controls/PGtkImageImpFactory.h"
#include "gui/gtk/controls/PGtkPaneBusyIndicatorImp.h"
#include "gui/gtk/controls/PGtkPaneButtonImp.h"
#include "gui/gtk/controls/PGtkPaneCheckBoxImp.h"
#include "gui/gtk/controls/PGtkPaneColumnHeaderImp.h"
#include "gui/gtk/controls/PGtkPaneComboBoxImp.h"
#include "gui/gtk/controls/PGtkPaneCustomImp.h"
#include "gui/gtk/controls/PGtkPaneDataEntryImp.h"
#include "gui/gtk/controls/PGtkPaneDisclosureButtonImp.h"
#include "gui/gtk/controls/PGtkPaneDividerImp.h"
#include "gui/gtk/controls/PGtkPaneEditTextImp.h"
#include "gui/gtk/controls/PGtkPaneFileBrowserPaneImp.h"
#include "gui/gtk/controls/PGtkPaneGroupImp.h"
#include "gui/gtk/controls/PGtkPaneHyperlinkImp.h"
#include "gui/gtk/controls/PGtkPaneLabelledGroupImp.h"
#include "gui/gtk/controls/PGtkPanePopupImp.h"
#include "gui/gtk/controls/PGtkPanePopupMenuImp.h"
#include "gui/gtk/controls/PGtkPaneProgressBarImp.h"
#include "gui/gtk/controls/PGtkPaneRadioButtonImp.h"
#include "gui/gtk/controls/PGtkPaneScrollBarImp.h"
#include "gui/gtk/controls/PGtkPaneSearchFieldImp.h"
#include "gui/gtk/controls/PGtkPaneSegmentedButtonImp.h"
#include "gui/gtk/controls/PGtkPaneSeparatorImp.h"
#include "gui/gtk/controls/PGtkPaneSliderImp.h"
#include "gui/gtk/controls/PGtkPaneSpinButtonImp.h"
#include "gui/gtk/controls/PGtkPaneStaticTextImp.h"
#include "gui/gtk/controls/PGtkPaneTabsImp.h"
#include "gui/gtk/controls/PGtkViewImpFactory.h"
#include "gui/image/NimUIImageImpFactory.h"
#include "gui/view/NimUIViewImpFactory.h"

// As in the methods below, the caller gets a raw pointer from new, and the factory neither stores
// nor deletes it. The pane goes to the constructor unchecked. A second call with the same pane
// makes a second, separate imp, because nothing here looks for an earlier one. A failed allocation
// throws instead of returning null.
NimUIPaneImp* PGtkControlImpFactory::CreateScrollBarImp(NimUIPane* pane) { return new PGtkPaneScrollBarImp(pane); }
NimUIPaneImp* PGtkControlImpFactory::CreateStaticTextImp(NimUIPane* pane) { return new PGtkPaneStaticTextImp(pane); }
NimUIPaneImp* PGtkControlImpFactory::CreateDisclosureButtonImp(NimUIPane* pane) {
  return new PGtkPaneDisclosureButtonImp(pane);
}
NimUIPaneImp* PGtkControlImpFactory::CreateCheckBoxImp(NimUIPane* pane) { return new PGtkPaneCheckBoxImp(pane); }
NimUIPaneImp* PGtkControlImpFactory::CreateRadioButtonImp(NimUIPane* pane) { return new PGtkPaneRadioButtonImp(pane); }
NimUIPaneImp* PGtkControlImpFactory::CreateButtonImp(NimUIPane* pane) { return new PGtkPaneButtonImp(pane); }
NimUIPaneImp* PGtkControlImpFactory::CreateLabelledGroupImp(NimUIPane* pane) {
  return new PGtkPaneLabelledGroupImp(pane);
}
NimUIPaneImp* PGtkControlImpFactory::CreateDividerImp(NimUIPane* pane) { return new PGtkPaneDividerImp(pane); }
NimUIPaneImp* PGtkControlImpFactory::CreateHyperlinkImp(NimUIPane* pane) { return new PGtkPaneHyperlinkImp(pane); }
NimUIPaneImp* PGtkControlImpFactory::CreateProgressBarImp(NimUIPane* pane) { return new PGtkPaneProgressBarImp(pane); }
NimUIPaneImp* PGtkControlImpFactory::CreateDataEntryImp(NimUIPane* pane) { return new PGtkPaneDataEntryImp(pane); }
NimUIPaneImp* PGtkControlImpFactory::CreateEditTextImp(NimUIPane* pane) { return new PGtkPaneEditTextImp(pane); }
NimUIPaneImp* PGtkControlImpFactory::CreatePopupImp(NimUIPane* pane) { return new PGtkPanePopupImp(pane); }
NimUIPaneImp* PGtkControlImpFactory::CreateTabsImp(NimUIPane* pane) { return new PGtkPaneTabsImp(pane); }
NimUIPaneImp* PGtkControlImpFactory::CreateCustomImp(NimUIPane* pane) { return new PGtkPaneCustomImp(pane); }
NimUIPaneImp* PGtkControlImpFactory::CreateSegmentedButtonImp(NimUIPane* pane) {
  return new PGtkPaneSegmentedButtonImp(pane);
}
NimUIPaneImp* PGtkControlImpFactory::CreateSearchFieldImp(NimUIPane* pane) { return new PGtkPaneSearchFieldImp(pane); }
// A separate control from the one CreatePopupImp makes: the two have their own imp classes, so a
// change to one mapping leaves the other as it was.
NimUIPaneImp* PGtkControlImpFactory::CreatePopupMenuImp(NimUIPane* pane) { return new PGtkPanePopupMenuImp(pane); }
NimUIPaneImp* PGtkControlImpFactory::CreateComboBoxImp(NimUIPane* pane) { return new PGtkPaneComboBoxImp(pane); }
NimUIPaneImp* PGtkControlImpFactory::CreateSliderImp(NimUIPane* pane) { return new PGtkPaneSliderImp(pane); }
NimUIPaneImp* PGtkControlImpFactory::CreateSpinButtonImp(NimUIPane* pane) { return new PGtkPaneSpinButtonImp(pane); }
NimUIPaneImp* PGtkControlImpFactory::CreateBusyIndicatorImp(NimUIPane* pane) {
  return new PGtkPaneBusyIndicatorImp(pane);
}
// Makes the plain group class; a group with a label goes through CreateLabelledGroupImp and a
// class of its own.
NimUIPaneImp* PGtkControlImpFactory::CreateGroupImp(NimUIPane* pane) { return new PGtkPaneGroupImp(pane); }
NimUIPaneImp* PGtkControlImpFactory::CreateSeparatorImp(NimUIPane* pane) { return new PGtkPaneSeparatorImp(pane); }
NimUIPaneImp* PGtkControlImpFactory::CreateColumnHeaderImp(NimUIPane* pane) {
  return new PGtkPaneColumnHeaderImp(pane);
}
NimUIPaneImp* PGtkControlImpFactory::CreateFileBrowserPaneImp(NimUIPane* pane) {
  return new PGtkPaneFileBrowserPaneImp(pane);
}

namespace PGtkControls {
// Each base class takes its factory as a temporary unique_ptr, so ownership leaves this function
// and no pointer is kept here for Uninstall. The three steps are separate: if making the second
// factory throws, the first is already installed and stays so.
void Install() {
  NimUIControlImpFactory::Install(std::make_unique<PGtkControlImpFactory>());
  NimUIViewImpFactory::Install(std::make_unique<PGtkViewImpFactory>());
  NimUIImageImpFactory::Install(std::make_unique<PGtkImageImpFactory>());
}

// Mirrors Install slot by slot, with null in place of a factory. A factory added to Install needs
// its own line here, or it would stay in place after this call. Imps that were already handed out
// are not tracked here, so this call does not delete them itself.
void Uninstall() {
  NimUIControlImpFactory::Install(nullptr);
  NimUIViewImpFactory::Install(nullptr);
  NimUIImageImpFactory::Install(nullptr);
}
}  // namespace PGtkControls
