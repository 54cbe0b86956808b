/*
 * Builds the processing page and binds its controls to the hot folder editor. The constructor lays
 * out the groups and registers the page as listener; Update copies editor settings into the
 * controls, either one property or, for eHFE_All, the whole page including the popup lists.
 * ListenToMessage takes the opposite path and hands a changed control's value to the matching
 * setter of the editor. Radio buttons, illustrations and name templates are tied to the editor's
 * numbers by their position, so their order matters. The layout popup is driven through a chooser
 * object, which sends its own messages.
 */
#include "monitor/config/GQXMUEditorPaneReports.h"

#include <vector>

#include "base/container/GTable.h"
#include "base/string/GString.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/control/NimUIPaneRadioButton.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/image/NimUIPaneImage.h"
#include "gui/layout/NimUIAreaLayout.h"
#include "gui/layout/NimUIBorderLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUIGridLayout.h"
#include "monitor/config/GQXMUEditorStrings.h"
#include "monitor/config/GauLimiterLayout.h"
#include "monitor/config/MyVariablePickerToolReport.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/widgets/GauHelpHandlerListener.h"
#include "monitor/widgets/GauIllegalValueSavePopup.h"
#include "monitor/widgets/GauRadioButtonGroup.h"
#include "monitor/widgets/GauVariablePicker.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;
using Editor = GQXMTHotFolderEditor;

namespace {
const char* const kImageGroup = "QXME";
// Indexed by the editor's sub-folder handling, 0 to 2, in the order of the radio buttons: handling
// 2 shows "flatten".
const char* const kIllustrations[] = {"noSub", "sub", "flatten"};
// The file-name rows: label and help text per template kind.
const int32_t kTemplateLabels[] = {41001801, 41001802, 41001815, 41001510, 41001511};
// The position is the template kind handed to the editor's naming convention calls. This table and
// the labels need an entry for each of the kTemplateCount kinds, because the constructor's loops
// read that many.
const int32_t kTemplateHelp[] = {41002542, 41002544, 41002545, 41002546, 41002547};

// Converts the editor's strings to the wide strings that the chooser takes, in the same order, so
// an index into one list fits the other.
std::vector<std::u16string> Texts(const GTable<GString>& table) {
  std::vector<std::u16string> texts;
  for (const GString& text : table) texts.push_back(GStringToWString(text));
  return texts;
}
}  // namespace

GQXMUEditorPaneReports::GQXMUEditorPaneReports(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor,
                                               NimUIPane* containingPane)
    : GQXMUEditorPane(window, editor, containingPane), mTool(new MyVariablePickerToolReport) {
  SetTitle(WStringToGString(GQXMUEditorText(41001512)));
  SetHelpTextId(41002534);

  auto* subGroup = new NimUIPaneLabelledGroup(this, 0, GQXMUEditorText(41001503));
  mSubFolders = new GauRadioButtonGroup(subGroup, 1, std::u16string());
  // The order of adding sets the button's index, and that index is stored as the editor's
  // sub-folder handling.
  for (int32_t text : {41001504, 41001505, 41001506}) mSubFolders->AddButton(GQXMUEditorText(text));
  mIllustration = new NimUIPaneImage(subGroup, 0);
  mDeleteEmpty = new NimUIPaneCheckBox(subGroup, 0, GQXMUEditorText(41001507));
  auto* subColumn = new NimUIBoxLayout(1, 0, 0);
  subColumn->AddPane(mSubFolders, 0, 0, 0);
  subColumn->AddLayout(new NimUIAreaLayout(10, 10), 0);
  subColumn->AddPane(mDeleteEmpty, 0, 0, 0);
  auto* subRow = new NimUIBoxLayout(0, 5, 5);
  subRow->AddLayout(subColumn, 0);
  subRow->AddPane(new NimUIPaneStaticText(subGroup, 0, std::u16string(), 0), 1, 0, 0);
  subRow->AddPane(mIllustration, 0, 1, 1);
  subGroup->SetLayout(subRow);

  auto* reportGroup = new NimUIPaneLabelledGroup(this, 0, GQXMUEditorText(41001500));
  mPdfReport = new NimUIPaneCheckBox(reportGroup, 0, GQXMUEditorText(41001501));
  mXmlReport = new NimUIPaneCheckBox(reportGroup, 0, GQXMUEditorText(41001502));
  mLayout = new NimUIPanePopup(reportGroup, 0);
  // From here on the chooser fills the popup and reports its selection. The page therefore listens
  // to the chooser and not to mLayout.
  mLayoutChooser = std::make_unique<GauIllegalValueSavePopup>(mLayout);
  mLayoutChooser->SetIllegalText(GQXMUEditorText(40720171));
  mLanguage = new NimUIPanePopup(reportGroup, 0);
  auto* reportGrid = new NimUIGridLayout(2, 3, 5, 5);
  // The titles keep their width and the choices take the rest: columns of equal width would make
  // the titles as wide as the choices, and the page wider than the editor on a 1280-px screen.
  reportGrid->SetColumnWeight(0, 0);
  reportGrid->AddPane(0, 0, mPdfReport, 0, 1);
  reportGrid->AddPane(1, 0, mLayout, 0, 1);
  reportGrid->AddPane(0, 1, mXmlReport, 0, 1);
  reportGrid->AddPane(0, 2, new NimUIPaneStaticText(reportGroup, 0, GQXMUEditorText(41001530), 0), 0, 1);
  reportGrid->AddPane(1, 2, mLanguage, 0, 1);
  reportGroup->SetLayout(reportGrid);
  // Widens the two popups to at least 250 and keeps the height they asked for. Their items are not
  // loaded until Update, so the width measured here says nothing about the later texts.
  for (NimUIPanePopup* popup : {mLayout, mLanguage}) {
    int32_t width = 0;
    int32_t height = 0;
    popup->GetMinimumSize(&width, &height);
    popup->SetMinimumSizeFloor(250, height);
  }

  auto* optimisationGroup = new NimUIPaneLabelledGroup(this, 0, GQXMUEditorText(41001535));
  mOptimisation = new GauRadioButtonGroup(optimisationGroup, 1, std::u16string());
  for (int32_t text : {41001536, 41001537, 41001538}) mOptimisation->AddButton(GQXMUEditorText(text));
  auto* optimisationBorder = new NimUIBorderLayout(5, 5);
  optimisationBorder->SetCenterPane(mOptimisation, 0, 0);
  optimisationGroup->SetLayout(optimisationBorder);

  auto* nameGroup = new NimUIPaneLabelledGroup(this, 0, GQXMUEditorText(41001513));
  auto* nameGrid = new NimUIGridLayout(3, kTemplateCount, 5, 5);
  // Label and button columns get no share of spare width, which leaves it to the field in the
  // middle column.
  nameGrid->SetColumnWeight(0, 0);
  nameGrid->SetColumnWeight(2, 0);
  for (int32_t kind = 0; kind < kTemplateCount; ++kind) {
    mTemplates[kind] = new NimUIPaneDataEntry(nameGroup, 0);
    mVariableButtons[kind] = new NimUIPaneButton(nameGroup, 0, GQXMUEditorText(41001514));
    nameGrid->AddPane(0, kind, new NimUIPaneStaticText(nameGroup, 0, GQXMUEditorText(kTemplateLabels[kind]), 0), 0, 1);
    nameGrid->SetCell(1, kind, new GauLimiterLayout(mTemplates[kind], 0, 1));
    nameGrid->AddPane(2, kind, mVariableButtons[kind], 0, 1);
  }
  nameGroup->SetLayout(nameGrid);

  auto* middle = new NimUIBoxLayout(0, 0, 5);
  middle->AddPane(reportGroup, 1, 0, 0);
  middle->AddPane(optimisationGroup, 1, 0, 0);
  auto* page = new NimUIBoxLayout(1, 5, 5);
  page->AddPane(subGroup, 0, 0, 0);
  page->AddLayout(middle, 0);
  page->AddPane(nameGroup, 0, 0, 0);
  SetLayout(page);

  // The popup mLayout is missing from this list on purpose of the chooser, which is added as a
  // separate sender below.
  for (NimUIPane* control : {static_cast<NimUIPane*>(mSubFolders), static_cast<NimUIPane*>(mOptimisation),
                             static_cast<NimUIPane*>(mPdfReport), static_cast<NimUIPane*>(mXmlReport),
                             static_cast<NimUIPane*>(mDeleteEmpty), static_cast<NimUIPane*>(mLanguage)}) {
    control->AddListener(this);
  }
  mLayoutChooser->AddListener(this);
  for (int32_t kind = 0; kind < kTemplateCount; ++kind) {
    mTemplates[kind]->AddListener(this);
    mVariableButtons[kind]->AddListener(this);
    GauSetHelpText(mTemplates[kind], kTemplateHelp[kind]);
    GauSetHelpText(mVariableButtons[kind], 41002543);
  }
  const std::vector<NimUIPane*> subButtons = mSubFolders->GetButtons();
  const std::vector<NimUIPane*> optimisationButtons = mOptimisation->GetButtons();
  // Three buttons per group, with help ids that run on from the first: sub-folder button 2 is pane
  // 3 and gets 41002537.
  for (int32_t i = 0; i < 3; ++i) {
    // The title comes first among a group's panes.
    GauSetHelpText(subButtons[static_cast<size_t>(i) + 1], 41002535 + i);
    GauSetHelpText(optimisationButtons[static_cast<size_t>(i) + 1], 41002601 + i);
  }
  GauSetHelpText(mDeleteEmpty, 41002538);
  GauSetHelpText(mPdfReport, 41002539);
  GauSetHelpText(mXmlReport, 41002539);
  GauSetHelpText(mLayout, 41002539);
  GauSetHelpText(mLanguage, 41002540);
  mBuilt = true;
}

GQXMUEditorPaneReports::~GQXMUEditorPaneReports() {
  // The chooser was built on mLayout, so it goes first, while the popup still exists.
  mLayoutChooser.reset();
  std::vector<NimUIPane*> controls = {mDeleteEmpty, mPdfReport, mXmlReport, mLayout, mLanguage};
  for (GauRadioButtonGroup* group : {mSubFolders, mOptimisation}) {
    // GetButtons returns the group's title as well, so the removal below also runs for the titles,
    // which were given no help text here.
    for (NimUIPane* button : group->GetButtons()) controls.push_back(button);
  }
  for (int32_t kind = 0; kind < kTemplateCount; ++kind) {
    controls.push_back(mTemplates[kind]);
    controls.push_back(mVariableButtons[kind]);
  }
  for (NimUIPane* control : controls) GauRemoveHelpPane(control);
}

void GQXMUEditorPaneReports::Update(GSubject* subject, int property) {
  if (!IsOwnEditor(subject)) return;
  const bool all = property == Editor::eHFE_All;
  if (all || property == Editor::eHFE_PdfReport) mPdfReport->SetChecked(mEditor->HasPdfReport() ? 1 : 0);
  // The lists of layouts and languages are read from the editor just on a full update. A change of
  // the template or language alone moves the selection within the lists already loaded.
  if (all) {
    GTable<GString> names;
    mEditor->GetReportTemplateNames(names);
    mLayoutChooser->ClearValues();
    mLayoutChooser->SetValues(Texts(names));
    mLayoutChooser->Rebuild(mEditor->GetReportTemplateIndex());
    GTable<GString> languages;
    mEditor->GetReportLanguageNames(languages);
    mLanguage->RemoveAllItems();
    for (const GString& language : languages) mLanguage->AppendItem(GStringToWString(language), 0);
  }
  // A full update is not included here because Rebuild has already received the selected index.
  if (property == Editor::eHFE_ReportTemplate) mLayoutChooser->Select(mEditor->GetReportTemplateIndex());
  if (all || property == Editor::eHFE_XmlReport) mXmlReport->SetChecked(mEditor->HasXmlReport() ? 1 : 0);
  if (all || property == Editor::eHFE_SubFolderHandling) {
    const int handling = mEditor->GetSubFolderHandling();
    mSubFolders->SelectIndex(handling);
    // Removing empty folders can be chosen for handling 1 and 2; for 0 the box is greyed out but
    // keeps its check mark.
    mDeleteEmpty->SetEnabled(handling != 0);
    // A value outside the table leaves the former picture and its name in place, as an index such
    // as 3 would read past the end.
    if (handling >= 0 && handling <= 2) {
      mIllustrationName = kIllustrations[handling];
      mIllustration->SetImageByName(mIllustrationName, kImageGroup);
    }
  }
  if (all || property == Editor::eHFE_Optimisation) mOptimisation->SelectIndex(mEditor->GetOptimisation());
  if (all || property == Editor::eHFE_RemoveEmptyFolders) {
    mDeleteEmpty->SetChecked(mEditor->GetRemoveEmptyFolders() ? 1 : 0);
  }
  if (all || property == Editor::eHFE_NamingConvention) {
    // The property does not tell which template changed, so the fields of all kinds are read
    // again.
    for (int32_t kind = 0; kind < kTemplateCount; ++kind) {
      GString text;
      mEditor->GetNamingConvention(kind, text);
      mTemplates[kind]->SetText(GStringToWString(text));
    }
  }
  // Must follow the refill of the language popup above, since the index refers to the new items.
  if (all || property == Editor::eHFE_ReportLanguage) mLanguage->SetSelectedIndex(mEditor->GetReportLanguageIndex());
}

bool GQXMUEditorPaneReports::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                             NimSys::BroadcastParameter* parameter) {
  if (!mBuilt) return GQXMUEditorPane::ListenToMessage(sender, message, parameter);
  const bool hit = message == FourCharCode("phit");
  const bool changed = message == FourCharCode("pvlu");
  // The chooser is compared as a broadcaster, before the sender is turned into a pane. Its
  // messages end here and do not reach the base class.
  if (sender == mLayoutChooser.get()) {
    // The layout is passed on by its value, while Update selects it by its index.
    if (changed) mEditor->SelectReportTemplate(mLayoutChooser->GetSelectedValue());
    return true;
  }
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (pane == mPdfReport && hit) {
    mEditor->SetPdfReport(mPdfReport->IsChecked());
  } else if (pane == mXmlReport && hit) {
    mEditor->SetXmlReport(mXmlReport->IsChecked());
  } else if (pane == mDeleteEmpty && hit) {
    mEditor->SetRemoveEmptyFolders(mDeleteEmpty->IsChecked());
  } else if (pane == mSubFolders && hit) {
    const int32_t index = mSubFolders->GetSelectedIndex();
    // A negative index means that no button is selected; the editor then keeps its value.
    if (index >= 0) mEditor->SetSubFolderHandling(index);
  } else if (pane == mOptimisation && hit) {
    const int32_t index = mOptimisation->GetSelectedIndex();
    if (index >= 0) mEditor->SetOptimisation(index);
  } else if (pane == mLanguage && changed) {
    mEditor->SetReportLanguageIndex(mLanguage->GetSelectedIndex());
  } else if (pane != nullptr) {
    // The field and its button share the kind as index, so the match also names the template to
    // store.
    for (int32_t kind = 0; kind < kTemplateCount; ++kind) {
      if (pane == mVariableButtons[kind] && hit) {
        // The picker works on the field itself. When it returns false nothing is stored; otherwise
        // the text is read back from the field.
        if (GauRunVariablePickerForField(mTool.get(), mTemplates[kind])) {
          mEditor->SetNamingConvention(kind, WStringToGString(mTemplates[kind]->GetText()));
        }
      } else if (pane == mTemplates[kind] && changed) {
        mEditor->SetNamingConvention(kind, WStringToGString(mTemplates[kind]->GetText()));
      }
    }
  }
  return GQXMUEditorPane::ListenToMessage(sender, message, parameter);
}
