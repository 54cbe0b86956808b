/*
 * Shows the hot folder's base, input and outcome folders and writes the user's changes to the
 * editor. Two split views, one per mode, lie in a card layout; both show the same editor folders,
 * and their controls are kept in mControls by view, group and kind. ListenToMessage finds the
 * control and calls the editor, whose notifications reach Update, which refills fields, menus and
 * the mode shown. Changes made of several steps suspend the error tool until they are complete.
 * The views must be built before the layouts that refer to them.
 */
#include "monitor/config/GQXMUEditorPaneFolders.h"

#include <algorithm>

#include "base/string/GString.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/image/NimUIPaneImageMenuButton.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/layout/NimUIAreaLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUICardLayout.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/menu/NimUIPopupMenu.h"
#include "gui/splitview/NimUIPaneSplitView.h"
#include "monitor/config/GQXMUEditorFolderFillWindow.h"
#include "monitor/config/GQXMUEditorFolderLessWindow.h"
#include "monitor/config/GQXMUEditorStrings.h"
#include "monitor/hotfolders/GQXMTEditorErrorTool.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/widgets/GauFilePanels.h"
#include "monitor/widgets/GauHelpHandlerListener.h"
#include "monitor/widgets/GauImageMenuPushButton.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;
using Editor = GQXMTHotFolderEditor;

namespace {
constexpr int32_t kGroupCount = 7;
// The kinds are 0 processed, 1 original and 2 reports; the tables below and the folder keys depend
// on this order.
constexpr int32_t kKindCount = 3;
const char* const kImageGroup = "QXME";

// The rows of the two views, as outcome groups.
const int32_t kAdvancedRows[] = {Editor::eSuccess, Editor::eWarning, Editor::eFix,   Editor::eNonCritFailure,
                                 Editor::eError,   Editor::eFailure, Editor::eNonPDF};
// The four groups missing here get no controls in the simple view, so their entries in mControls
// keep a null field, which the loops over the controls test for.
const int32_t kSimpleRows[] = {Editor::eSuccess, Editor::eError, Editor::eNonPDF};

// Takes the outcome group, not the row number: the rows are shown in a different order from the
// group values. A group out of range gets the first label.
int32_t RowLabelId(int32_t group) {
  static const int32_t kLabels[kGroupCount] = {41001810, 41001813, 41001816, 41001812, 41001811, 41001814, 41001815};
  return group >= 0 && group < kGroupCount ? kLabels[group] : kLabels[0];
}

const int32_t kColumnLabels[kKindCount] = {41001802, 41001801, 41001803};

// One combination has no folder, which leaves 7 * 3 - 1 = 20 outcome folders. Loops that ask the
// editor about folders must skip it.
bool Exists(int32_t group, int32_t kind) { return !(group == Editor::eNonPDF && kind == Editor::eProcessed); }

// The help texts of the fields per group (processed, original, reports); 0 where none.
const int32_t* FieldHelp(int32_t group) {
  static const int32_t kHelp[kGroupCount][kKindCount] = {{41002509, 41002510, 41002511}, {41002525, 41002526, 41002527},
                                                         {41002528, 41002529, 41002530}, {41002519, 41002520, 41002521},
                                                         {41002522, 41002523, 41002524}, {41002512, 41002513, 41002514},
                                                         {0, 41002515, 41002516}};
  return kHelp[group];
}

// Whether the folder lies in the base folder or below it, compared by whole components, so that
// "/data/in2" does not count as inside "/data/in".
bool IsInside(const GPathName& folder, const GPathName& base) { return folder == base || folder.IsUnder(base); }

// An empty area of no size of its own, added at the end of a row or column to take up the space
// left over.
NimUILayout* Stretch() { return new NimUIAreaLayout(0, 0); }
}  // namespace

// The input folder row: the field, its button and its clear button in a row that ends where the
// second column of the current view ends, so the input row lines up with the Processed and
// Original columns below it.
class GQXMUEditorPaneFolders::InputFolderLayout : public NimUIContainingLayout {
 public:
  // Copies the pane pointers out of the controls, so the input field and its buttons must exist
  // before this layout is made.
  InputFolderLayout(NimUIPaneSplitView* view, const FolderControls& input)
      : NimUIContainingLayout(0, 5), mView(view), mBox(0, 0, 5) {
    mBox.AddPane(input.field, 1, 0, 1);
    mBox.AddPane(input.button, 0, 1, 1);
    mBox.AddPane(input.clear, 0, 1, 1);
    mPanes[0] = input.field;
    mPanes[1] = input.button;
    mPanes[2] = input.clear;
  }
  void SetView(NimUIPaneSplitView* view) { mView = view; }
  // The width asked for is that of the two columns, not the sum of the panes' own minimums, so the
  // row cannot push the page wider than the view does. Either pointer may be null.
  void GetMinimumSize(int32_t* width, int32_t* height) override {
    int32_t tallest = 0;
    for (NimUIPane* pane : mPanes) {
      int32_t w = 0;
      int32_t h = 0;
      pane->GetMinimumSize(&w, &h);
      tallest = std::max(tallest, h);
    }
    if (width != nullptr) *width = RightEdge();
    if (height != nullptr) *height = tallest;
  }
  // The width offered is ignored: the row ends at the second column even when the page is wider.
  void SetGeometry(int32_t x, int32_t y, int32_t, int32_t height) override {
    mBox.SetGeometry(x, y, RightEdge(), height);
  }

 private:
  // Columns of 200 and 180 with a divider of 6 give 386. The divider between the second and third
  // column is not counted, since the row ends before it. With fewer than two columns there is no
  // edge to line up with and the answer is 0.
  int32_t RightEdge() const {
    if (mView->CountViews() < 2) return 0;
    return mView->GetViewSize(0) + mView->GetViewSize(1) + mView->GetDividerWidth();
  }

  NimUIPaneSplitView* mView;
  NimUIBoxLayout mBox;
  NimUIPane* mPanes[3];
};

// The key is group * 3 + kind: group 4, kind 1 gives 13 and so 41001869. Key 18, which is group 6
// with kind 0, has no label and answers 0, as does a key out of range.
int32_t GQXMUEditorPaneFolders::FolderLabelId(int32_t key) {
  static const int32_t kLabels[21] = {41001861, 41001866, 41001872, 41001862, 41001867, 41001873, 41001878,
                                      41001879, 41001880, 41001863, 41001868, 41001874, 41001864, 41001869,
                                      41001875, 41001865, 41001870, 41001876, 0,        41001871, 41001877};
  return key >= 0 && key < 21 ? kLabels[key] : 0;
}

GQXMUEditorPaneFolders::GQXMUEditorPaneFolders(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor,
                                               NimUIPane* containingPane)
    : GQXMUEditorPane(window, editor, containingPane), mMode(eAdvanced), mInputLayout(nullptr) {
  SetTitle(WStringToGString(GQXMUEditorText(41001800)));
  SetHelpTextId(41002506);

  // The views come first because the cards, the listeners and the input row's layout below all
  // take pointers to them.
  for (int32_t view = 0; view < 2; ++view) BuildView(view);

  mBaseField = new NimUIPaneDataEntry(this, 0);
  mBaseButton = new GauImageMenuPushButton(this, 0, "Browse", "BrowseAdv", kImageGroup);
  mBasicSetup = new NimUIPaneButton(this, 0, GQXMUEditorText(41001821));
  mInput.field = new NimUIPaneDataEntry(this, 0);
  mInput.button = new GauImageMenuPushButton(this, 0, "Browse", "BrowseAdv", kImageGroup);
  mInput.clear = new NimUIPaneImagePushButton(this, 0, "Empty", kImageGroup);
  mModeToggle = new NimUIPaneButton(this, 0, GQXMUEditorText(41001822));
  {
    // The toggle keeps room for the wider of its two titles, whichever it shows.
    int32_t moreWidth = 0;
    int32_t height = 0;
    mModeToggle->GetMinimumSize(&moreWidth, &height);
    // This second title stays on the button. It is the one ShowMode uses for advanced mode, in
    // which the page starts; ShowMode returns early when the mode is unchanged, so it would not
    // set the title itself.
    mModeToggle->SetText(GQXMUEditorText(41001823));
    int32_t lessWidth = 0;
    mModeToggle->GetMinimumSize(&lessWidth, &height);
    mModeToggle->SetMinimumSizeFloor(std::max(moreWidth, lessWidth), 0);
  }
  // The combined browse buttons are listened to through their two inner buttons, because
  // ListenToMessage compares the sender with those and not with the combined pane.
  for (NimUIPane* control :
       {static_cast<NimUIPane*>(mBaseField), static_cast<NimUIPane*>(mBaseButton->GetPushButton()),
        static_cast<NimUIPane*>(mBaseButton->GetMenuButton()), static_cast<NimUIPane*>(mBasicSetup),
        static_cast<NimUIPane*>(mInput.field), static_cast<NimUIPane*>(mInput.button->GetPushButton()),
        static_cast<NimUIPane*>(mInput.button->GetMenuButton()), static_cast<NimUIPane*>(mInput.clear),
        static_cast<NimUIPane*>(mModeToggle)}) {
    control->AddListener(this);
  }
  // The base button's menu is built once; its items are enabled as the folders change.
  auto* baseMenu = new NimUIPopupMenu;
  const int32_t baseItems[] = {41001832, 41001833, 41001834};
  for (int32_t item = 0; item < 3; ++item) {
    auto* entry = new NimUIMenuItem(GQXMUEditorText(baseItems[item]), baseMenu);
    // Commands start at 1, as ListenToMessage takes 0 to mean that no command was chosen. They are
    // compared there with the same constants as in the folder menus, so the order of the items
    // must follow those constants.
    entry->SetCommand(static_cast<uint32_t>(item + 1));
  }
  mBaseButton->GetMenuButton()->SetMenu(baseMenu);

  mCards = new NimUICardLayout;
  mCards->AddCard(eAdvanced, mViews[eAdvanced]);
  mCards->AddCard(eSimple, mViews[eSimple]);
  // The three rows of simple mode need less height than the seven of advanced mode: on a screen
  // too low for advanced mode the page scrolls in advanced mode only.
  mCards->SetSizeFromCurrentCard(true);
  mViews[eAdvanced]->AddListener(this);
  mViews[eSimple]->AddListener(this);

  auto* baseRow = new NimUIBoxLayout(0, 0, 5);
  baseRow->AddPane(mBaseField, 1, 0, 1);
  baseRow->AddPane(mBaseButton, 0, 1, 1);
  baseRow->AddPane(mBasicSetup, 0, 1, 1);
  auto* inputLabelRow = new NimUIBoxLayout(0, 0, 5);
  inputLabelRow->AddPane(new NimUIPaneStaticText(this, 0, GQXMUEditorText(41001820), 0), 0, 0, 0);
  inputLabelRow->AddLayout(Stretch(), 1);
  // Starts on the advanced view to match the initial mMode; ShowMode moves it to the other view
  // when the mode changes.
  mInputLayout = new InputFolderLayout(mViews[eAdvanced], mInput);
  auto* toggleRow = new NimUIBoxLayout(0, 0, 5);
  toggleRow->AddPane(mModeToggle, 0, 1, 1);
  toggleRow->AddPane(new NimUIPaneStaticText(this, 0, std::u16string(), 0), 1, 0, 1);
  auto* page = new NimUIBoxLayout(1, 5, 5);
  page->AddPane(new NimUIPaneStaticText(this, 0, GQXMUEditorText(41001828), 0), 0, 0, 0);
  page->AddLayout(baseRow, 0);
  page->AddLayout(inputLabelRow, 0);
  page->AddLayout(mInputLayout, 0);
  page->AddLayout(mCards, 1);
  page->AddLayout(toggleRow, 0);
  SetLayout(page);

  GauSetHelpText(mBaseField, 41002507);
  GauSetHelpText(mInput.field, 41002508);
  GauSetHelpText(mModeToggle, 41002517);
  GauSetHelpText(mInput.button->GetPushButton(), 41002531);
  GauSetHelpText(mInput.button->GetMenuButton(), 41002533);
  GauSetHelpText(mInput.clear, 41002532);
  // From here on messages are acted on. Before this, ListenToMessage would compare senders with
  // controls that may not exist yet.
  mBuilt = true;
}

// Builds one split view with a column per kind and stores its controls under the view number: 20
// sets for the advanced view, 8 for the simple one (3 * 3 less the processed folder of non-PDF
// documents).
void GQXMUEditorPaneFolders::BuildView(int32_t view) {
  mViews[view] = new NimUIPaneSplitView(this, 0, NimUIPaneSplitView::kSideBySide);
  const int32_t* rows = view == eAdvanced ? kAdvancedRows : kSimpleRows;
  const int32_t rowCount = view == eAdvanced ? 7 : 3;
  for (int32_t kind = 0; kind < kKindCount; ++kind) {
    auto* column = new NimUIPaneContaining(mViews[view], 0, nullptr);
    auto* box = new NimUIBoxLayout(1, 0, 5);
    box->AddPane(new NimUIPaneStaticText(column, 0, GQXMUEditorText(kColumnLabels[kind]), 0), 0, 0, 0);
    for (int32_t row = 0; row < rowCount; ++row) {
      const int32_t group = rows[row];
      // Non-PDF documents are never processed: their row has no field in that column, and no
      // label either. It is the last row of both views, so the other rows stay side by side.
      if (!Exists(group, kind)) continue;
      box->AddPane(new NimUIPaneStaticText(column, 0, GQXMUEditorText(RowLabelId(group)), 0), 0, 0, 0);
      // Indexed by group rather than by row, so the same group and kind name the same editor
      // folder in both views, whatever row it stands in.
      FolderControls& controls = mControls[view][group][kind];
      controls.field = new NimUIPaneDataEntry(column, 0);
      controls.button = new GauImageMenuPushButton(column, 0, "Browse", "BrowseAdv", kImageGroup);
      controls.clear = new NimUIPaneImagePushButton(column, 0, "Empty", kImageGroup);
      controls.field->AddListener(this);
      controls.button->GetPushButton()->AddListener(this);
      controls.button->GetMenuButton()->AddListener(this);
      controls.clear->AddListener(this);
      auto* line = new NimUIBoxLayout(0, 0, 5);
      line->AddPane(controls.field, 1, 0, 1);
      line->AddPane(controls.button, 0, 1, 1);
      line->AddPane(controls.clear, 0, 1, 1);
      box->AddLayout(line, 0);
      GauSetHelpText(controls.field, FieldHelp(group)[kind]);
      GauSetHelpText(controls.button->GetPushButton(), 41002531);
      GauSetHelpText(controls.button->GetMenuButton(), 41002533);
      GauSetHelpText(controls.clear, 41002532);
    }
    box->AddLayout(Stretch(), 1);
    column->SetLayout(box);
    mViews[view]->AppendView(column, 1);
  }
}

// Takes back the help registrations made with GauSetHelpText while the controls still exist. The
// base folder's browse buttons and the basic setup button got no help text, so they are not in the
// list.
GQXMUEditorPaneFolders::~GQXMUEditorPaneFolders() {
  for (NimUIPane* control :
       {static_cast<NimUIPane*>(mBaseField), static_cast<NimUIPane*>(mInput.field),
        static_cast<NimUIPane*>(mModeToggle), static_cast<NimUIPane*>(mInput.button->GetPushButton()),
        static_cast<NimUIPane*>(mInput.button->GetMenuButton()), static_cast<NimUIPane*>(mInput.clear)}) {
    GauRemoveHelpPane(control);
  }
  for (auto& view : mControls) {
    for (auto& group : view) {
      for (FolderControls& controls : group) {
        if (controls.field == nullptr) continue;
        GauRemoveHelpPane(controls.field);
        GauRemoveHelpPane(controls.button->GetPushButton());
        GauRemoveHelpPane(controls.button->GetMenuButton());
        GauRemoveHelpPane(controls.clear);
      }
    }
  }
}

// Indexes out of range answer an empty set instead of reading outside the array. A valid index can
// also give a set with a null field, for example a warning folder in the simple view, so callers
// must test the field.
const GQXMUEditorPaneFolders::FolderControls& GQXMUEditorPaneFolders::GetFolderControls(int32_t view, int32_t group,
                                                                                        int32_t kind) const {
  static const FolderControls kNone;
  if (view < 0 || view > 1 || group < 0 || group >= kGroupCount || kind < 0 || kind >= kKindCount) return kNone;
  return mControls[view][group][kind];
}

void GQXMUEditorPaneFolders::Update(GSubject* subject, int property) {
  if (!IsOwnEditor(subject)) return;
  const bool all = property == Editor::eHFE_All;
  if (all || property == Editor::eHFE_WarningFixBehavior || property == Editor::eHFE_ErrorBehavior) {
    // The mode comes from the editor, so a change made elsewhere also switches the view. When
    // SwitchMode caused the notification, the new mode is already shown and ShowMode does nothing.
    ShowMode(mEditor->IsWarningFixFoldersCustom() ? eAdvanced : eSimple);
  }
  if (all || property == Editor::eHFE_BaseFolder) {
    mBaseField->SetText(GStringToWString(mEditor->GetBaseFolderText()));
    // The field is filled before the menus are rebuilt, because the base menu reads the field's
    // text to decide whether folders can be made relative.
    RebuildInputAndBaseMenus();
  }
  if (all || property == Editor::eHFE_InputFolder) {
    mInput.field->SetText(GStringToWString(mEditor->GetInputFolderText()));
    RebuildInputAndBaseMenus();
  }
  bool refreshed = false;
  // The folder properties run in the order of the groups, so the difference is the group:
  // eHFE_SuccessFolders + 4 refreshes group 4. The callers of Batch and CheckDataIntegrity use the
  // same sum the other way round.
  if (property >= Editor::eHFE_SuccessFolders && property <= Editor::eHFE_NonPDFFolders) {
    RefreshGroup(property - Editor::eHFE_SuccessFolders);
    refreshed = true;
  }
  // The groups that ToggleMode compares with the success folders are read again, since this
  // setting decides whether they have folders of their own.
  if (property == Editor::eHFE_WarningFixBehavior) {
    for (int32_t group : {Editor::eNonCritFailure, Editor::eWarning, Editor::eFix}) RefreshGroup(group);
    refreshed = true;
  }
  if (property == Editor::eHFE_ErrorBehavior) {
    RefreshGroup(Editor::eFailure);
    refreshed = true;
  }
  if (all) {
    for (int32_t group = 0; group < kGroupCount; ++group) RefreshGroup(group);
    refreshed = true;
  }
  // The base menu depends on whether any folder is relative or absolute, so it is worked out once
  // after the groups are refreshed, not once per group.
  if (refreshed) RebuildInputAndBaseMenus();
}

// Fills the hidden view as well as the visible one, which is why ShowMode can change cards without
// reading the folders again.
void GQXMUEditorPaneFolders::RefreshGroup(int32_t group) {
  for (int32_t view = 0; view < 2; ++view) {
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
      FolderControls& controls = mControls[view][group][kind];
      if (controls.field == nullptr) continue;
      controls.field->SetText(GStringToWString(mEditor->GetFolderText(group, kind)));
      RebuildFolderMenu(controls.button, mEditor->IsFolderRelative(group, kind));
    }
  }
}

// Replaces the whole menu, because the second item depends on the folder's present form: a
// relative folder can only be made absolute, and an absolute one only relative.
void GQXMUEditorPaneFolders::RebuildFolderMenu(GauImageMenuPushButton* button, bool relative) {
  auto* menu = new NimUIPopupMenu;
  (new NimUIMenuItem(GQXMUEditorText(41001829), menu))->SetCommand(eBrowseOrChange);
  if (relative) {
    (new NimUIMenuItem(GQXMUEditorText(41001830), menu))->SetCommand(eMakeAbsolute);
  } else {
    (new NimUIMenuItem(GQXMUEditorText(41001831), menu))->SetCommand(eMakeRelative);
  }
  button->GetMenuButton()->SetMenu(menu);
}

void GQXMUEditorPaneFolders::RebuildInputAndBaseMenus() {
  RebuildFolderMenu(mInput.button, mEditor->IsInputFolderRelative());
  bool anyRelative = false;
  bool anyAbsolute = false;
  // Stops as soon as both forms have been seen, since further folders cannot change the result.
  // The input folder does not count here, although SetAllRelative converts it too.
  for (int32_t group = 0; group < kGroupCount && !(anyRelative && anyAbsolute); ++group) {
    for (int32_t kind = 0; kind < kKindCount && !(anyRelative && anyAbsolute); ++kind) {
      if (!Exists(group, kind)) continue;
      if (mEditor->IsFolderRelative(group, kind)) {
        anyRelative = true;
      } else {
        anyAbsolute = true;
      }
    }
  }
  NimUIPopupMenu* menu = mBaseButton->GetMenuButton()->GetMenu();
  menu->GetItem(0)->SetEnabled(true);
  menu->GetItem(1)->SetEnabled(anyRelative);
  // Making folders relative needs a base to be relative to, so an empty base field turns the item
  // off even when there are absolute folders.
  menu->GetItem(2)->SetEnabled(!mBaseField->GetText().empty() && anyAbsolute);
}

// Runs a change of one or more steps with the error tool suspended, then checks the finished state
// once for the given property, before the tool resumes. The change has run by the time this
// returns, so callers may capture their local variables by reference.
void GQXMUEditorPaneFolders::Batch(const std::function<void()>& change, int property) {
  GQXMTEditorErrorTool* tool = mEditor->GetErrorTool();
  tool->Suspend();
  change();
  tool->CheckDataIntegrity(mEditor, property);
  tool->Resume();
}

// The part is 0 for the field, 1 for the browse button, 2 for its menu and 3 for the clear button.
// The view is not reported, as both views stand for the same folders. Without a match the three
// results are left as they were.
bool GQXMUEditorPaneFolders::FindFolderControl(NimUIPane* pane, int32_t* group, int32_t* kind, int32_t* part) const {
  for (int32_t view = 0; view < 2; ++view) {
    for (int32_t g = 0; g < kGroupCount; ++g) {
      for (int32_t k = 0; k < kKindCount; ++k) {
        const FolderControls& controls = mControls[view][g][k];
        if (controls.field == nullptr) continue;
        const NimUIPane* parts[] = {controls.field, controls.button->GetPushButton(), controls.button->GetMenuButton(),
                                    controls.clear};
        for (int32_t p = 0; p < 4; ++p) {
          if (parts[p] == pane) {
            *group = g;
            *kind = k;
            *part = p;
            return true;
          }
        }
      }
    }
  }
  return false;
}

bool GQXMUEditorPaneFolders::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                             NimSys::BroadcastParameter* parameter) {
  NimUIPane* pane = mBuilt ? NimUIPane::AsPane(sender) : nullptr;
  const bool hit = message == FourCharCode("phit");
  const bool changed = message == FourCharCode("pvlu");
  uint32_t command = 0;
  if (message == FourCharCode("pope")) {
    if (auto* chosen = dynamic_cast<NimSys::BroadcastSingleParameter<uint32_t>*>(parameter))
      command = chosen->GetValue();
  }
  int32_t group = 0;
  int32_t kind = 0;
  int32_t part = 0;
  // This test has to come first: while the page is being built the pane is null, and the branches
  // below follow pointers such as mBaseButton that may not be set yet.
  if (pane == nullptr) {
    // Nothing of this page.
  } else if (pane == mBaseField && changed) {
    const GString text = WStringToGString(mBaseField->GetText());
    Batch([this, &text] { mEditor->SetBaseFolder(GPathName(text)); }, Editor::eHFE_BaseFolder);
  } else if (pane == mInput.field && changed) {
    const GString text = WStringToGString(mInput.field->GetText());
    Batch([this, &text] { mEditor->SetInputFolderText(text, true); }, Editor::eHFE_InputFolder);
  } else if (pane == mBaseButton->GetPushButton() && hit) {
    ChangeBaseFolder();
  } else if (pane == mBaseButton->GetMenuButton() && command != 0) {
    if (command == eBrowseOrChange) ChangeBaseFolder();
    if (command == eMakeAbsolute) SetAllRelative(false);
    if (command == eMakeRelative) SetAllRelative(true);
  } else if (pane == mInput.button->GetPushButton() && hit) {
    BrowseForInputFolder();
  } else if (pane == mInput.button->GetMenuButton() && command != 0) {
    if (command == eBrowseOrChange) BrowseForInputFolder();
    if (command == eMakeAbsolute) mEditor->SetInputFolderRelative(false);
    if (command == eMakeRelative) mEditor->SetInputFolderRelative(true);
  } else if (pane == mInput.clear && hit) {
    mEditor->SetInputFolderText(GString(), false);
  } else if (pane == mBasicSetup && hit) {
    BasicSetup();
  } else if (pane == mModeToggle && hit) {
    ToggleMode();
  } else if ((pane == mViews[0] || pane == mViews[1]) && message == FourCharCode("pval")) {
    // The input row takes its width from the column sizes of the view, so a change in either view
    // needs a new layout to keep the row lined up.
    Layout();
  } else if (FindFolderControl(pane, &group, &kind, &part)) {
    if (part == 0 && changed) {
      mEditor->SetFolderText(group, kind, WStringToGString(static_cast<NimUIPaneDataEntry*>(pane)->GetText()), true);
      mEditor->GetErrorTool()->CheckDataIntegrity(mEditor, Editor::eHFE_SuccessFolders + group);
    } else if ((part == 1 && hit) || (part == 2 && command == eBrowseOrChange)) {
      BrowseForFolder(group, kind);
    } else if (part == 2 && (command == eMakeAbsolute || command == eMakeRelative)) {
      mEditor->SetFolderRelative(group, kind, command == eMakeRelative);
    } else if (part == 3 && hit) {
      mEditor->SetFolderText(group, kind, GString(), false);
    }
  }
  // The base class gets the message in any case, whether or not a branch above has handled it.
  return GQXMUEditorPane::ListenToMessage(sender, message, parameter);
}

void GQXMUEditorPaneFolders::ChangeBaseFolder() {
  // Each chooser opens where the folder it changes is, else in the hot folder's base folder.
  GPathName folder = mEditor->GetBaseFolder();
  if (!GauChooseFolder(folder, GQXMUEditorFormat(41001884, GQXMUEditorText(41001883)))) return;
  // Reached only when a folder was chosen; cancelling the chooser leaves the editor untouched.
  Batch([this, &folder] { mEditor->SetBaseFolder(folder); }, Editor::eHFE_BaseFolder);
}

void GQXMUEditorPaneFolders::BrowseForFolder(int32_t group, int32_t kind) {
  GPathName folder = mEditor->GetFolderPath(group, kind);
  // An empty or relative path gives the chooser no definite place to open, so it starts in the
  // base folder instead.
  if (folder.IsEmpty() || !folder.IsAbsolute()) folder = mEditor->GetBaseFolder();
  if (!GauChooseFolder(folder, GQXMUEditorFormat(41001884, GQXMUEditorText(FolderLabelId(group * 3 + kind))))) return;
  Batch(
      [this, &folder, group, kind] {
        mEditor->SetFolderText(group, kind, folder.GetNativePath(), false);
        const GPathName base = mEditor->GetBaseFolder();
        // With the base "/data/in", a choice of "/data/in/ok" is stored in full and then made
        // relative, while "/data/out" stays absolute. The full path must be set first, as
        // SetFolderRelative converts the folder the editor holds at that moment.
        if (!base.IsEmpty() && base.IsAbsolute() && IsInside(folder, base)) {
          mEditor->SetFolderRelative(group, kind, true);
        }
      },
      Editor::eHFE_SuccessFolders + group);
}

void GQXMUEditorPaneFolders::BrowseForInputFolder() {
  GPathName folder = mEditor->GetInputFolder();
  if (folder.IsEmpty() || !folder.IsAbsolute()) folder = mEditor->GetBaseFolder();
  if (!GauChooseFolder(folder, GQXMUEditorFormat(41001884, GQXMUEditorText(41001882)))) return;
  Batch(
      [this, &folder] {
        mEditor->SetInputFolderText(folder.GetNativePath(), false);
        const GPathName base = mEditor->GetBaseFolder();
        // Choosing the base folder itself also counts as inside, so the input folder is made
        // relative then too.
        if (!base.IsEmpty() && base.IsAbsolute() && IsInside(folder, base)) mEditor->SetInputFolderRelative(true);
      },
      Editor::eHFE_InputFolder);
}

void GQXMUEditorPaneFolders::SetAllRelative(bool relative) {
  GQXMTEditorErrorTool* tool = mEditor->GetErrorTool();
  // Up to 21 folders change one after another, the input folder and the 20 outcome folders; the
  // error tool stays suspended while some are converted and others not.
  tool->Suspend();
  mEditor->SetInputFolderRelative(relative);
  for (int32_t group = 0; group < kGroupCount; ++group) {
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
      if (Exists(group, kind)) mEditor->SetFolderRelative(group, kind, relative);
    }
  }
  tool->Resume();
}

void GQXMUEditorPaneFolders::BasicSetup() {
  // Works on a copy, so that cancelling the window leaves the editor's base folder as it was.
  GPathName base = mEditor->GetBaseFolder();
  const int32_t type = RunBasicSetup(GetWindow(), base, mMode == eSimple ? 2 : 1);
  if (type == GQXMUEditorFolderFillWindow::eCancelled) return;
  struct Entry {
    int32_t group;
    int32_t kind;
    int32_t text;
  };
  // These 8 folders and the 12 in kMore together make up the 20 outcome folders; the groups here
  // are the ones simple mode shows.
  static const Entry kMinimal[] = {{Editor::eSuccess, 0, 41001841}, {Editor::eError, 0, 41001845},
                                   {Editor::eSuccess, 1, 41001846}, {Editor::eError, 1, 41001850},
                                   {Editor::eNonPDF, 1, 41001851},  {Editor::eSuccess, 2, 41001852},
                                   {Editor::eError, 2, 41001856},   {Editor::eNonPDF, 2, 41001857}};
  static const Entry kMore[] = {{Editor::eFailure, 0, 41001842}, {Editor::eNonCritFailure, 0, 41001858},
                                {Editor::eWarning, 0, 41001843}, {Editor::eFix, 0, 41001844},
                                {Editor::eFailure, 1, 41001847}, {Editor::eNonCritFailure, 1, 41001859},
                                {Editor::eWarning, 1, 41001848}, {Editor::eFix, 1, 41001849},
                                {Editor::eFailure, 2, 41001853}, {Editor::eNonCritFailure, 2, 41001860},
                                {Editor::eWarning, 2, 41001854}, {Editor::eFix, 2, 41001855}};
  GQXMTEditorErrorTool* tool = mEditor->GetErrorTool();
  tool->Suspend();
  GTable<GPathName> toCreate;
  // The base folder is set before the others, because the paths collected for creation are read
  // back from the editor after each text is set, not put together here.
  mEditor->SetBaseFolder(base);
  mEditor->SetInputFolderText(WStringToGString(GQXMUEditorText(41001840)), true);
  toCreate.Append(mEditor->GetInputFolder());
  // Making the error folders custom copies the error folders over the critical failure folders, so
  // the mode follows the choice before the extra folders are set, not after.
  if (type == GQXMUEditorFolderFillWindow::eCreateAll) SwitchMode(eAdvanced);
  for (const Entry& entry : kMinimal) {
    mEditor->SetFolderText(entry.group, entry.kind, WStringToGString(GQXMUEditorText(entry.text)), true);
    toCreate.Append(mEditor->GetFolderPath(entry.group, entry.kind));
  }
  if (type == GQXMUEditorFolderFillWindow::eCreateAll) {
    for (const Entry& entry : kMore) {
      mEditor->SetFolderText(entry.group, entry.kind, WStringToGString(GQXMUEditorText(entry.text)), true);
      toCreate.Append(mEditor->GetFolderPath(entry.group, entry.kind));
    }
  } else {
    // Simple mode is chosen only after the success and error folders have their new texts.
    SwitchMode(eSimple);
  }
  // The list holds 9 folders for the small setup (the input folder and 8 others) and 21 when the
  // 12 extra ones are included.
  mEditor->SetFoldersToCreate(toCreate);
  tool->CheckDataIntegrity(mEditor, Editor::eHFE_BaseFolder);
  tool->Resume();
}

// Going to advanced mode loses nothing and needs no question. Going back asks only if a folder
// would be lost, that is, if a warning, fix or non-critical failure folder differs from the
// success folder of its kind, or a failure folder from the error folder.
void GQXMUEditorPaneFolders::ToggleMode() {
  if (mMode == eSimple) {
    SwitchMode(eAdvanced);
    return;
  }
  bool same = true;
  for (int32_t kind = 0; kind < kKindCount && same; ++kind) {
    const GString success = mEditor->GetFolderText(Editor::eSuccess, kind);
    for (int32_t group : {Editor::eNonCritFailure, Editor::eWarning, Editor::eFix}) {
      // Texts are compared, not resolved paths: one folder written as relative in one place and
      // absolute in another counts as different and leads to the question.
      if (!(mEditor->GetFolderText(group, kind) == success)) same = false;
    }
  }
  for (int32_t kind = 0; kind < kKindCount && same; ++kind) {
    if (!(mEditor->GetFolderText(Editor::eError, kind) == mEditor->GetFolderText(Editor::eFailure, kind))) {
      same = false;
    }
  }
  if (same || AskSwitchToSimpleMode(GetWindow())) SwitchMode(eSimple);
}

// Changes the view and the editor's settings together, whereas ShowMode changes the view alone.
void GQXMUEditorPaneFolders::SwitchMode(int32_t mode) {
  if (mode == mMode) return;
  ShowMode(mode);
  const bool custom = mode == eAdvanced;
  // This flag is set before the error flag because Update takes the mode from it on both
  // notifications. In the other order, a notification about the error folders could bring the old
  // view back.
  mEditor->SetWarningFixFoldersCustom(custom);
  mEditor->SetErrorFoldersCustom(custom);
}

void GQXMUEditorPaneFolders::ShowMode(int32_t mode) {
  if (mode == mMode) return;
  // Both views are looked up before mMode changes, as the old one is still needed for its divider
  // positions.
  NimUIPaneSplitView* before = mViews[mMode];
  NimUIPaneSplitView* after = mViews[mode];
  mMode = mode;
  mModeToggle->SetText(GQXMUEditorText(mode == eSimple ? 41001822 : 41001823));
  mInputLayout->SetView(after);
  mCards->ShowCard(mode);
  // Three columns have two dividers, 0 and 1. Copying their positions keeps the column widths the
  // user has set when the mode changes.
  for (int32_t divider = 0; divider + 1 < before->CountViews(); ++divider) {
    after->SetDividerPosition(divider, before->GetDividerPosition(divider));
  }
  // Comes last, since the input row's width depends on the new view and on the divider positions
  // just copied.
  Layout();
}
