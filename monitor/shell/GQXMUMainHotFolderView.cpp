/*
 * Shows the hot folders known to the manager tool as a sortable four-column list with a tool row
 * and two status lines, and carries out commands on the selected rows. Buttons, double clicks, the
 * Delete key and the command-state manager lead to RunCommand, while the context menu has its own
 * dispatcher over the same helpers. Rows are copied from the tool whenever it reports an event.
 * Commands work on editors opened for the selected rows: each is released by its serial and then
 * deleted, unless an editor window takes it over, which leaves a null in the vector. The list and
 * the view can go in either order, so each tells the other.
 */
#include "monitor/shell/GQXMUMainHotFolderView.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/file/GFileSystem.h"
#include "base/locale/GLocalization.h"
#include "base/path/GPathName.h"
#include "base/process/GProcess.h"
#include "base/string/GBuffer.h"
#include "base/system/GSystem.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/image/NimUIPaneImage.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/layout/NimUIBorderLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUICardLayout.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/menu/NimUIPopupMenu.h"
#include "gui/model/NimUIListSelection.h"
#include "gui/model/NimUIStringModel.h"
#include "gui/model/NimUIStringModelComparator.h"
#include "gui/model/NimUIStringTableModel.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "gui/view/NimUIStringModelRenderer.h"
#include "monitor/hotfolders/GQXMTExpandedHotfolder.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/hotfolders/GQXMTHotFolderMgrTool.h"
#include "monitor/shell/GQXMUViewPrefs.h"
#include "monitor/shell/GQXMUViewStrings.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauAlerts.h"
#include "monitor/widgets/GauEnumStringModelComparator.h"
#include "monitor/widgets/GauFilePanels.h"
#include "monitor/widgets/GauSecureImagePushButton.h"
#include "monitor/widgets/GauSecurity.h"
#include "monitor/widgets/GauStringModelIntComparator.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysConvert.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
constexpr const char* kImageGroup = "QXMW";
constexpr const char* kPrefsGroup = "QXMHFlist";
// Column 0 holds the status word, 1 the priority, 2 the name and 3 a number that is sorted as an
// integer. Export and Remove read the name as text 2 of a row, so a new column order must change
// them too.
constexpr int kColumnCount = 4;
constexpr int32_t kDefaultWidths[kColumnCount] = {50, 50, 250, 50};
constexpr uint16_t kCheckMark = 18;

// Commands of the command-state manager.
enum Command : int {
  eSelectAll = 18,
  eDeselectAll = 19,
  eNew = 20,
  eEdit = 21,
  eImport = 22,
  eExport = 23,
  eRemove = 24,
  eDuplicate = 25,
  eEnable = 26,
  eDisable = 27,
  // 29 has no name here but is the medium priority: Submit subtracts ePriorityLow, so 28, 29 and
  // 30 become the levels 0, 1 and 2.
  ePriorityLow = 28,
  ePriorityHigh = 30,
  // The numbers 32 to 51 between the input folder and eLastReveal are the outcome folders that
  // RevealTarget decodes, so this range must stay without gaps.
  eRevealInput = 31,
  eLastReveal = 51,
  eShowHotFolders = 52,
};

std::u16string Text(int id) { return GauLocalizedString(id); }

// The import and export panels share this record, so both work with the same type and extension.
GauFileTypeRecord HotFolderFileType() {
  GauFileTypeRecord type;
  type.type = FourCharCode("QXHF");
  type.description = u"Corvane Hot Folder";
  type.extension = u"chf";
  return type;
}

// Returns a reference so that the setter can assign through it. The pointer is null until one is
// set, so users of it have to test it.
GQXMUHotFolderViewWindows*& TheWindows() {
  static GQXMUHotFolderViewWindows* windows = nullptr;
  return windows;
}

// The folder a reveal command names: group and kind of the editor's folders. The menu bar lists the
// outcomes as success, fix, warning, critical failure, non-critical failure, error and non-PDF,
// each with original, processed and report (non-PDF without processed).
bool RevealTarget(int command, int& group, int& kind) {
  static const int kGroups[] = {GQXMTHotFolderEditor::eSuccess,        GQXMTHotFolderEditor::eFix,
                                GQXMTHotFolderEditor::eWarning,        GQXMTHotFolderEditor::eFailure,
                                GQXMTHotFolderEditor::eNonCritFailure, GQXMTHotFolderEditor::eError};
  static const int kKinds[] = {GQXMTHotFolderEditor::eOriginal, GQXMTHotFolderEditor::eProcessed,
                               GQXMTHotFolderEditor::eReport};
  // Six groups of three kinds fill 32 to 49. Command 40, for example, gives 40 - 32 = 8, so group
  // index 8 / 3 = 2 (warning) and kind index 8 % 3 = 2 (report).
  if (command >= 32 && command <= 49) {
    group = kGroups[(command - 32) / 3];
    kind = kKinds[(command - 32) % 3];
    return true;
  }
  // The non-PDF group has only two kinds, which breaks the pattern of three and needs its own
  // branch.
  if (command == 50 || command == 51) {
    group = GQXMTHotFolderEditor::eNonPDF;
    kind = command == 50 ? GQXMTHotFolderEditor::eOriginal : GQXMTHotFolderEditor::eReport;
    return true;
  }
  return false;
}

// Fix and warning folders count only while they are the hot folder's own, and so do the failure
// folders; otherwise they are the success or error folders under another name.
bool GroupCounts(const GQXMTHotFolderEditor& editor, int group) {
  switch (group) {
    case GQXMTHotFolderEditor::eFix:
    case GQXMTHotFolderEditor::eWarning:
      return editor.IsWarningFixFoldersCustom();
    case GQXMTHotFolderEditor::eFailure:
    case GQXMTHotFolderEditor::eNonCritFailure:
      return editor.IsErrorFoldersCustom();
    default:
      return true;
  }
}

// Asks the file system, so the answer holds only for the moment of the call. The group and kind
// are read only after RevealTarget has succeeded, which the short-circuit order of the test
// ensures.
bool RevealableFolder(const GQXMTHotFolderEditor& editor, int command) {
  if (command == eRevealInput) return GFolderExists(editor.GetInputFolder());
  int group = 0;
  int kind = 0;
  if (!RevealTarget(command, group, kind) || !GroupCounts(editor, group)) return false;
  return GFolderExists(editor.GetFolderPath(group, kind));
}

void AddMenuItem(NimUIMenu* menu, int textID, uint32_t code) {
  auto* item = new NimUIMenuItem(GauLocalizedString(textID), menu);
  item->SetCommand(code);
}

// The submenu is attached before it has items; the caller fills it through the returned pointer.
NimUIMenu* AddSubMenu(NimUIMenu* menu, int titleID) {
  auto* sub = new NimUIPopupMenu;
  sub->SetTitle(GauLocalizedString(titleID));
  menu->AppendSubMenu(sub);
  return sub;
}

// Revealing is a convenience: a folder gone meanwhile or no file manager must not end the monitor.
void RevealPath(const GPathName& folder) {
  try {
    GRevealInExplorer(folder);
  } catch (...) {
  }
}

void RevealFolder(const GQXMTHotFolderEditor* editor, int group, int kind) {
  if (editor != nullptr) RevealPath(editor->GetFolderPath(group, kind));
}

// Suggests a file name for an export: characters that Windows forbids in file names become
// underscores, so "A/B: 1" turns into "A_B_ 1". The length and all other characters stay as they
// are.
std::u16string ExportName(const GString& name) {
  std::u16string text = GStringToWString(name);
  for (char16_t& unit : text) {
    if (std::u16string(u":/\\*?\"<>|").find(unit) != std::u16string::npos) unit = u'_';
  }
  return text;
}

}  // namespace

// Only the pointer is exchanged and nothing is deleted; the previous one goes back to the caller,
// who can restore it later.
GQXMUHotFolderViewWindows* GQXMUSetHotFolderViewWindows(GQXMUHotFolderViewWindows* windows) {
  GQXMUHotFolderViewWindows* previous = TheWindows();
  TheWindows() = windows;
  return previous;
}

GQXMUHotFolderViewWindows* GQXMUGetHotFolderViewWindows() { return TheWindows(); }

// ---------------------------------------------------------------------------------------------
// ImageRenderer

// The cell shows the status image; without it (the image group lacks it) the same state as a word,
// so a user still tells a stopped or failing hot folder from an active one.
NimUIPane* ImageRenderer::CreateCellPane(NimUIPane* parent) {
  // The order of creation matters: UpdateCellPane fetches the image as sub-pane 0 and the text as
  // sub-pane 1, and the card numbers follow the same order.
  auto* cell = new NimUIPaneContaining(parent, 0, nullptr);
  auto* image = new NimUIPaneImage(cell, 0);
  image->SetImageByName("StatusError", kImageGroup);
  auto* text = new NimUIPaneStaticText(cell, 0, std::u16string(), 0);
  auto* cards = new NimUICardLayout();
  cards->AddCard(0, image);
  cards->AddCard(1, text);
  cards->ShowCard(0);
  cell->SetLayout(cards);
  return cell;
}

// Turns the status word of the model into an image name and a localized word. The word is set even
// when the image shows, as it also serves as the image's text and tool tip.
void ImageRenderer::UpdateCellPane(NimUIPane* cell, NimUIModel* columnModel, const NimUICellState&) {
  if (cell == nullptr) return;
  auto* image = dynamic_cast<NimUIPaneImage*>(cell->GetSubPane(0));
  auto* text = dynamic_cast<NimUIPaneStaticText*>(cell->GetSubPane(1));
  auto* cards = dynamic_cast<NimUICardLayout*>(cell->GetLayout());
  // A cell that does not have the structure built by CreateCellPane is left untouched.
  if (image == nullptr || text == nullptr || cards == nullptr) return;
  auto* model = dynamic_cast<NimUIStringModel*>(columnModel);
  const std::u16string value = model != nullptr ? model->GetString() : std::u16string();
  // The result of loading the image picks the card: 0 for the image, 1 for the word when there is
  // no such image.
  const bool shown = image->SetImageByName(ImageNameFor(value), kImageGroup);
  const std::u16string word = TextFor(value);
  text->SetText(word);
  image->ChangeText(word);
  image->SetToolTipText(word);
  cards->ShowCard(shown ? 0 : 1);
}

// Compares with the exact status words of the model; everything else, the empty text included,
// gets the last text. It runs for each cell update, so repeating the registration of the strings
// must stay harmless.
std::u16string ImageRenderer::TextFor(const std::u16string& value) {
  GQXMURegisterViewStrings();
  if (value == u"OK") return GauLocalizedString(41000270);
  if (value == u"Stop") return GauLocalizedString(41000271);
  if (value == u"ErrorStop") return GauLocalizedString(41000273);
  return GauLocalizedString(41000272);
}

// The image name is the status word behind a fixed prefix: "OK" gives "StatusOK" and "ErrorStop"
// gives "StatusErrorStop". A new status word therefore needs an image of that name, or the cell
// falls back to text.
std::string ImageRenderer::ImageNameFor(const std::u16string& value) {
  if (value.empty()) return "StatusError";
  return "Status" + NimSys::WideToNarrowString(value);
}

// ---------------------------------------------------------------------------------------------
// ContextMenuContainingListView

ContextMenuContainingListView::ContextMenuContainingListView(GQXMUMainHotFolderView* view, NimUIPane* superPane,
                                                             uint32_t id)
    : NimUIPaneListView(superPane, id), mView(view), mModel(std::make_unique<NimUIStringTableModel>(kColumnCount)) {}

// A menu that was closed without a command can leave editors behind, so they are given back first.
// The view is told while the list still exists, because ListGone saves the column header from it.
ContextMenuContainingListView::~ContextMenuContainingListView() {
  ReleaseMenuEditors();
  if (mView != nullptr) mView->ListGone();
  // The frame goes with the sub-panes, after this body: it must not keep the model.
  SetModel(nullptr);
}

// Delete counts only without the modifiers in the mask; otherwise the base class gets the key. The
// key is used up even when RemoveByKey finds the command disabled.
bool ContextMenuContainingListView::HandleKey(const NimUIKeyRecord& key) {
  constexpr uint32_t kDeleteKey = 46;
  if (key.keyCode == kDeleteKey && (key.modifiers & 0x8000001Bu) == 0 && mView != nullptr) {
    mView->RemoveByKey();
    return true;
  }
  return NimUIPaneListView::HandleKey(key);
}

void ContextMenuContainingListView::SetupContextMenu(NimUIContextualMenu* menu, const NimUIPoint& point) {
  // FillContextMenu overwrites the vector, so editors left from an earlier menu have to be
  // released before it, or their pointers would be lost.
  ReleaseMenuEditors();
  if (mView != nullptr && menu != nullptr) mView->FillContextMenu(menu, mMenuEditors);
  NimUIPaneListView::SetupContextMenu(menu, point);
}

// The editors taken when the menu was built are used for the command and given back afterwards,
// also for command 0, which runs nothing in the view.
void ContextMenuContainingListView::ExecuteContextMenu(uint32_t command) {
  // An editor that an opened editor window took over leaves the list as null.
  if (mView != nullptr && command != 0) mView->ExecuteContextMenu(command, mMenuEditors);
  ReleaseMenuEditors();
  NimUIPaneListView::ExecuteContextMenu(command);
}

// Clearing the vector at the end makes a second call do nothing, which matters as setup, execution
// and the destructor all call this. Without a tool the editors are still deleted; an error text
// from the release is dropped.
void ContextMenuContainingListView::ReleaseMenuEditors() {
  GQXMTHotFolderMgrTool* tool = GetHotFolderMgrTool();
  for (GQXMTHotFolderEditor* editor : mMenuEditors) {
    if (editor == nullptr) continue;
    GString error;
    // The release needs the serial from the editor, so it has to come before the delete.
    if (tool != nullptr) tool->ReleaseEditor(editor->GetSerial(), error);
    delete editor;
  }
  mMenuEditors.clear();
}

// ---------------------------------------------------------------------------------------------
// GQXMUMainHotFolderView

GQXMUMainHotFolderView::GQXMUMainHotFolderView(GQXMTHotFolderMgrTool* tool, GQXMTCommandStateTool* commands)
    : mTool(tool), mCommands(commands), mOpenWindows(13) {
  GQXMURegisterViewStrings();
  GQXMTTools* tools = GetMonitorTools();
  // Null arguments fall back to the monitor's own tools. These can be null as well, which is why
  // later methods keep testing both pointers.
  if (mTool == nullptr) mTool = GetHotFolderMgrTool();
  if (mCommands == nullptr && tools != nullptr) mCommands = tools->mCommandStateTool;
  AddTool(mTool);
  if (mCommands != nullptr) mCommands->Attach(this);
  // The view begins hidden as far as commands are concerned; StartObserving switches the set on.
  SetCommandSetEnabled(false);
}

GQXMUMainHotFolderView::~GQXMUMainHotFolderView() {
  // The tools may be gone already at shut-down: only a manager that still holds the view is asked.
  if (mCommands != nullptr && Watches(mCommands)) mCommands->Detach(this);
  // Here the view goes before its list: the header is saved while the pointer is still valid, and
  // the list is then told to forget the view. In the opposite order ListGone has already cleared
  // mList and nothing is left to do.
  if (mList != nullptr) {
    SaveHeader();
    mList->Forget();
    mList = nullptr;
  }
}

void GQXMUMainHotFolderView::GetName(std::u16string& name) const { name = Text(41000100); }

void GQXMUMainHotFolderView::StartObserving() {
  SetCommandSetEnabled(true);
  if (mTool != nullptr) mTool->Activate();
  UpdateCommandStates();
  GQXMUMainView::StartObserving();
}

// Disables the commands through SetCommandSetEnabled, which does not ask whether the view is
// observing, so the whole set goes off whatever is selected.
void GQXMUMainHotFolderView::StopObserving() {
  SetCommandSetEnabled(false);
  if (mTool != nullptr) mTool->Deactivate();
  GQXMUMainView::StopObserving();
}

NimUIPane* GQXMUMainHotFolderView::CreateToolRow(NimUIPaneContaining* parent) {
  // This order is shared with mButtons, with the button indexes used in UpdateCommandStates and
  // with kButtonCommands in ListenToMessage. Moving an image here without the others would tie a
  // button to the wrong command.
  static const char* const kImages[] = {"new", "edit", "duplicate", "delete", "import", "export"};
  static const int kTips[] = {41000180, 41000181, 41000182, 41000183, 41000184, 41000185};
  auto* row = new NimUIPaneContaining(parent, 0, nullptr);
  auto* layout = new NimUIBoxLayout(0, 5, 5);
  for (int index = 0; index < 6; ++index) {
    NimUIPaneImagePushButton* button = nullptr;
    if (index < 5) {
      auto* secure = new GauSecureImagePushButton(row, 0, nullptr);
      secure->SetImages(kImages[index], kImageGroup);
      mButtons[index] = secure;
      button = secure;
    } else {
      // Export changes nothing on the server, so the settings lock leaves it usable.
      mExportButton = new NimUIPaneImagePushButton(row, 0, kImages[index], kImageGroup);
      button = mExportButton;
    }
    button->SetToolTipText(Text(kTips[index]));
    button->AddListener(this);
    layout->AddPane(button, 0, 0, 1);
  }
  row->SetLayout(layout);
  mToolRowPane = row;
  // Gives the new buttons their first state: with no list yet no row is selected, so edit,
  // duplicate, delete and export start disabled.
  UpdateCommandStates();
  return row;
}

NimUIPane* GQXMUMainHotFolderView::CreateUpperPane(NimUIPaneContaining* parent) {
  mList = new ContextMenuContainingListView(this, parent, FourCharCode("QXM1"));
  // The list owns the model; the view keeps a plain pointer to it, which ListGone must clear when
  // the list is destroyed.
  mModel = mList->GetModel();
  mList->SetColumnSizingMode(0);
  mList->SetColumnCount(kColumnCount);
  mList->SetSelectionMode(NimUIPaneColumnView::kPlatformSelection);
  mList->SetScrollBarMode(0);
  mList->ShowHeader(true);
  mList->SetModel(mModel);

  GTable<GString> titles;
  GQXMTHotFolderMgrTool::GetColumnTitles(titles);
  // The tool supplies its own order of the status and priority texts for the comparators below, so
  // these columns need not sort by the alphabet.
  GTable<GString> statusOrder;
  GQXMTHotFolderMgrTool::GetStatusOrder(statusOrder);
  GTable<GString> priorityOrder;
  GQXMTHotFolderMgrTool::GetPriorityOrder(priorityOrder);
  std::vector<std::u16string> statuses;
  for (const GString& text : statusOrder) statuses.push_back(GStringToWString(text));
  std::vector<std::u16string> priorities;
  for (const GString& text : priorityOrder) priorities.push_back(GStringToWString(text));

  for (int column = 0; column < kColumnCount; ++column) {
    // Fewer titles than columns are accepted; the columns beyond them keep no title from here.
    if (column < titles.Count()) mList->SetColumnTitle(column, GStringToWString(titles[column]));
    mList->FitColumnWidth(column, kDefaultWidths[column]);
    if (column == 0) {
      mList->SetColumnRenderer(column, new ImageRenderer);
    } else {
      mList->SetColumnRenderer(column, new NimUIStringModelRenderer(1, 2));
    }
  }
  mList->SetColumnComparator(0, new GauEnumStringModelComparator(statuses));
  mList->SetColumnComparator(1, new GauEnumStringModelComparator(priorities));
  mList->SetColumnComparator(2, new NimUIStringModelComparator);
  mList->SetColumnComparator(3, new GauStringModelIntComparator);

  NimSys::NoxPreferencesGroupRef group = GQXMUViewPrefsGroup(mList, kPrefsGroup);
  // Loaded after the default widths, so that saved settings replace them. Without a preferences
  // group the defaults stay.
  if (group) mList->GetHeader()->LoadPreferences(group);

  mList->AddListener(this);
  mSelection = mList->GetSelection();
  // Each change of the selection comes back through ListenToMessage and refreshes the buttons and
  // commands.
  if (mSelection != nullptr) mSelection->AddListener(this);
  mUpperPane = mList;
  // When the view is already shown, the rows are filled at once instead of waiting for the tool's
  // next event.
  if (IsObserving()) UpdateFromTool(GQXMTHotFolderMgrTool::eListChanged);
  UpdateCommandStates();
  return mList;
}

NimUIPane* GQXMUMainHotFolderView::CreateLowerPane(NimUIPaneContaining* parent) {
  auto* lines = new NimUIPaneContaining(parent, 0, nullptr);
  GString user;
  // A login name that cannot be read, or is empty, is replaced by a fixed text, so the line never
  // shows a gap.
  if (!GSystem::GetUserName(user) || user.IsEmpty()) user = GGetString(41000101);
  GString viewer = GGetString(41000190);
  viewer.Format(user);
  mViewerLine = new NimUIPaneStaticText(lines, 0, GStringToWString(viewer), 0);
  mProcessorLine = new NimUIPaneStaticText(lines, 0, std::u16string(), 0);
  auto* layout = new NimUIBoxLayout(1, 5, 5);
  layout->AddPane(mViewerLine, 0, 0, 0);
  layout->AddPane(mProcessorLine, 0, 0, 0);
  lines->SetLayout(layout);
  mLowerPane = lines;
  // The processor line is created empty; passing the tool's event by hand fills it when the view
  // is already shown.
  if (IsObserving()) UpdateFromTool(GQXMTHotFolderMgrTool::eProcessControllerChanged);
  return lines;
}

// Called from the list's destructor. The header has to be saved first, as SaveHeader does nothing
// once mList is null; the cleared pointers turn later updates and selection queries into no-ops.
void GQXMUMainHotFolderView::ListGone() {
  SaveHeader();
  mList = nullptr;
  mModel = nullptr;
  mSelection = nullptr;
}

void GQXMUMainHotFolderView::SaveHeader() {
  if (mList == nullptr) return;
  NimSys::NoxPreferencesGroupRef group = GQXMUViewPrefsGroup(mList, kPrefsGroup);
  if (group) mList->SaveHeaderState(group);
}

// --- Updates -----------------------------------------------------------------------------------

void GQXMUMainHotFolderView::Update(GSubject* subject, int event) {
  if (subject == nullptr) return;
  // The rows are brought up to date before the command states, because the states depend on which
  // selected rows still exist.
  if (subject == mTool) {
    UpdateFromTool(event);
    UpdateCommandStates();
    return;
  }
  if (subject != mCommands) return;
  UpdateCommandStates();
  // The event of the command manager is the command number itself. Selecting all acts only while
  // the view is shown, whereas the other commands bring the view to the front first.
  if (event == eSelectAll || event == eDeselectAll) {
    if (IsObserving()) SelectAll(event == eSelectAll);
  } else if (event >= eNew && event <= eShowHotFolders) {
    RunCommand(event, true);
  }
}

// Takes the tool's events: a list change rewrites every row, an entry change only one. The
// processor line is handled before the test of the model, so it is updated even when there is no
// list.
void GQXMUMainHotFolderView::UpdateFromTool(int event) {
  if (mTool == nullptr) return;
  if ((event == GQXMTHotFolderMgrTool::eListChanged || event == GQXMTHotFolderMgrTool::eProcessControllerChanged) &&
      mProcessorLine != nullptr) {
    GString name = mTool->GetProcessControllerName();
    if (name.IsEmpty()) name = GGetString(41000192);
    GString line = GGetString(41000191);
    line.Format(name);
    mProcessorLine->SetText(GStringToWString(line));
  }
  if (mModel == nullptr) return;
  if (event == GQXMTHotFolderMgrTool::eListChanged) {
    // The model gets its new size first, because SetRow writes into rows that must exist.
    ResizeModel(mTool->GetCount());
    for (int row = 0; row < mTool->GetCount(); ++row) SetRow(row);
  } else if (event >= GQXMTHotFolderMgrTool::eEntryChanged) {
    ResizeModel(mTool->GetCount());
    // The row number is coded into the event: eEntryChanged + 3 means row 3. A row that is no
    // longer in the tool is ignored.
    const int row = event - GQXMTHotFolderMgrTool::eEntryChanged;
    if (row < mTool->GetCount()) SetRow(row);
  }
}

void GQXMUMainHotFolderView::ResizeModel(int count) {
  if (mSelection != nullptr) {
    // The rows are collected first because deselecting while iterating would change the selection
    // under the iterator. With a new count of 3 and rows 1, 3 and 4 selected, rows 3 and 4 are
    // deselected and row 1 stays; only then are rows removed from the end.
    std::vector<int> beyond;
    for (auto it = mSelection->SelectedBegin(); it != mSelection->SelectedEnd(); ++it) {
      if (*it >= count) beyond.push_back(*it);
    }
    for (int row : beyond) mSelection->SetSelected(row, false);
  }
  while (mModel->GetSize() > count) mModel->RemoveRow(mModel->GetSize() - 1);
  while (mModel->GetSize() < count) mModel->AppendRow();
}

void GQXMUMainHotFolderView::SetRow(int row) {
  GTable<GString> texts;
  mTool->GetRowTexts(row, texts);
  for (int column = 0; column < kColumnCount && column < texts.Count(); ++column) {
    const std::u16string text = GStringToWString(texts[column]);
    // Only cells whose text differs are written, so an event that changes nothing leaves the model
    // untouched.
    if (mModel->GetItemText(row, column) != text) mModel->SetItemText(row, column, text);
  }
}

std::vector<int> GQXMUMainHotFolderView::SelectedRows() const {
  std::vector<int> rows;
  if (mSelection == nullptr) return rows;
  // The selection can still name rows the tool has dropped, for example before the model is
  // resized, so rows are checked against the tool's count. Without a tool the count is 0 and the
  // result is empty.
  const int count = mTool != nullptr ? mTool->GetCount() : 0;
  for (auto it = mSelection->SelectedBegin(); it != mSelection->SelectedEnd(); ++it) {
    if (*it < count) rows.push_back(*it);
  }
  return rows;
}

// Editing, duplicating, removing, enabling and the priorities need at least one selected row;
// exporting and revealing need exactly one. Import and New do not depend on the selection and are
// not touched here.
void GQXMUMainHotFolderView::UpdateCommandStates() {
  const std::vector<int> rows = SelectedRows();
  const bool any = !rows.empty();
  for (int button : {eEditButton, eDuplicateButton, eRemoveButton}) {
    if (mButtons[button] != nullptr) mButtons[button]->SetEnabled(any);
  }
  SetCommandEnabled(eEdit, any);
  // Covers 24 to 30: remove, duplicate, enable, disable and the three priorities, with the unnamed
  // 29 among them.
  for (int command = eRemove; command <= ePriorityHigh; ++command) SetCommandEnabled(command, any);

  const bool one = rows.size() == 1;
  if (mExportButton != nullptr) mExportButton->SetEnabled(one);
  SetCommandEnabled(eExport, one);
  // A temporary editor is opened just to ask for the folders of the single row. Without one the
  // loop still runs and disables each reveal command.
  GQXMTHotFolderEditor* editor = one && mTool != nullptr ? mTool->OpenEditor(rows[0]) : nullptr;
  for (int command = eRevealInput; command <= eLastReveal; ++command) {
    SetCommandEnabled(command, editor != nullptr && RevealableFolder(*editor, command));
  }
  if (editor != nullptr) {
    GString error;
    mTool->ReleaseEditor(editor->GetSerial(), error);
    delete editor;
  }
}

// Switches the set without asking for IsObserving, so it also works in the constructor and while
// the view is being hidden. New and the show command lie outside the loop and keep their state.
void GQXMUMainHotFolderView::SetCommandSetEnabled(bool enabled) {
  if (mCommands == nullptr) return;
  for (int command = eEdit; command <= eLastReveal; ++command) {
    if (IsViewCommand(command)) mCommands->SetCommandEnabled(command, enabled);
  }
}

void GQXMUMainHotFolderView::SetCommandEnabled(int command, bool enabled) {
  // A hidden view leaves its whole set disabled; the selection decides only while it is shown.
  if (mCommands == nullptr || !IsObserving()) return;
  mCommands->SetCommandEnabled(command, enabled);
}

void GQXMUMainHotFolderView::SelectAll(bool select) {
  if (mSelection == nullptr || mModel == nullptr || mModel->GetSize() == 0) return;
  // The row changes are bracketed as one change; the early return above comes before it, so begin
  // and end stay paired.
  mSelection->BeginChanges();
  if (select) {
    for (int row = 0; row < mModel->GetSize(); ++row) mSelection->SetSelected(row, true);
  } else {
    mSelection->Clear();
  }
  mSelection->EndChanges();
}

bool GQXMUMainHotFolderView::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                             NimSys::BroadcastParameter* parameter) {
  // The view holds pointers of derived types, so they are cast to the broadcaster base before the
  // comparison with the sender.
  if (mSelection != nullptr && sender == static_cast<NimSys::Broadcaster*>(mSelection) &&
      message == NimUIListSelection::kSelectionChanged) {
    UpdateCommandStates();
    return true;
  }
  if (mList != nullptr && sender == static_cast<NimSys::Broadcaster*>(mList) && message == FourCharCode("pclc")) {
    auto* click = dynamic_cast<NimUIPane::BroadcastClickActionParameters*>(parameter);
    // A double click edits the selected rows unless the settings are locked. Single clicks are
    // reported as handled too, though they run nothing.
    if (click != nullptr && click->clickCount == 2 && !IsNewLocked()) RunCommand(eEdit, false);
    return true;
  }
  // Every hit of a button ends in 'phit'; an image push button reports 'pvlu' before it, which
  // must not run the command a second time.
  if (message != FourCharCode("phit")) return false;
  // The command at each index belongs to the button that CreateToolRow stored in mButtons at the
  // same index.
  static const int kButtonCommands[] = {eNew, eEdit, eDuplicate, eRemove, eImport};
  for (int index = 0; index < 5; ++index) {
    if (mButtons[index] != nullptr && sender == static_cast<NimSys::Broadcaster*>(mButtons[index])) {
      RunCommand(kButtonCommands[index], false);
      return true;
    }
  }
  if (mExportButton != nullptr && sender == static_cast<NimSys::Broadcaster*>(mExportButton)) {
    RunCommand(eExport, false);
    return true;
  }
  return false;
}

// The lock state of the New button stands for the settings lock in the whole view. Before the tool
// row exists the answer is false.
bool GQXMUMainHotFolderView::IsNewLocked() const {
  return mButtons[eNewButton] != nullptr && GauSecurity::GetInstance()->IsLocked(mButtons[eNewButton]);
}

// --- Commands ----------------------------------------------------------------------------------

std::vector<GQXMTHotFolderEditor*> GQXMUMainHotFolderView::TakeEditors() {
  // Opens one editor for each selected row and passes them to the caller, who must give back what
  // no window takes over. Rows without an editor are skipped, so there can be fewer editors than
  // rows, but no null among them.
  std::vector<GQXMTHotFolderEditor*> editors;
  if (mTool == nullptr) return editors;
  for (int row : SelectedRows()) {
    if (GQXMTHotFolderEditor* editor = mTool->OpenEditor(row)) editors.push_back(editor);
  }
  return editors;
}

void GQXMUMainHotFolderView::ReleaseEditors(std::vector<GQXMTHotFolderEditor*>& editors) {
  for (GQXMTHotFolderEditor*& editor : editors) {
    // A null marks an editor that a window has taken over; it must be neither released nor deleted
    // here.
    if (editor == nullptr) continue;
    GString error;
    if (mTool != nullptr) mTool->ReleaseEditor(editor->GetSerial(), error);
    delete editor;
    editor = nullptr;
  }
  editors.clear();
}

// The key does not come through the command manager, so the enabled state is tested here. Without
// a manager the command runs, and Remove still asks the user.
void GQXMUMainHotFolderView::RemoveByKey() {
  if (mCommands != nullptr && !mCommands->IsCommandEnabled(eRemove)) return;
  RunCommand(eRemove, false);
}

void GQXMUMainHotFolderView::RunCommand(int command, bool bringToFront) {
  if (command < eNew || command > eShowHotFolders) return;
  // The view comes to the front before the selection is read, so the editors are opened for the
  // rows as they stand afterwards.
  if (bringToFront) BringToFront();
  std::vector<GQXMTHotFolderEditor*> editors = TakeEditors();
  CarryOut(command, editors);
  // Editors are taken for every command in the range, also for those that do not use them, and
  // whatever is left in the vector is given back here.
  ReleaseEditors(editors);
}

void GQXMUMainHotFolderView::CarryOut(int command, std::vector<GQXMTHotFolderEditor*>& editors) {
  if (mTool == nullptr) return;
  switch (command) {
    case eNew:
      NewHotFolder();
      break;
    case eEdit:
      Edit(editors);
      break;
    case eImport:
      Import();
      break;
    case eExport:
      Export();
      break;
    case eRemove:
      Remove();
      break;
    case eDuplicate: {
      // Duplicating works on row numbers, not on the opened editors.
      GTable<int> selection;
      for (int row : SelectedRows()) selection.Append(row);
      mTool->DuplicateHotFolders(selection);
      break;
    }
    // RunCommand has already brought the view to the front when the command manager sent this, so
    // nothing remains to be done.
    case eShowHotFolders:
      break;
    default:
      // 26 to 30 change the editors and submit them; the reveal commands use only the first
      // editor, as they are enabled for a single row.
      if (command >= eEnable && command <= ePriorityHigh) {
        Submit(editors, command);
      } else if (command >= eRevealInput && command <= eLastReveal && !editors.empty()) {
        Reveal(editors.front(), command);
      }
      break;
  }
}

void GQXMUMainHotFolderView::NewHotFolder() {
  GQXMTHotFolderEditor* editor = mTool->NewHotFolder();
  if (editor == nullptr) return;
  GQXMUHotFolderViewWindows* windows = TheWindows();
  // On success the window keeps the editor. In the other cases nobody else holds it, so it is
  // released and deleted here.
  if (windows == nullptr || windows->OpenEditorWindow(this, editor) == nullptr) {
    GString error;
    mTool->ReleaseEditor(editor->GetSerial(), error);
    delete editor;
  }
}

void GQXMUMainHotFolderView::Edit(std::vector<GQXMTHotFolderEditor*>& editors) {
  GQXMUHotFolderViewWindows* windows = TheWindows();
  // The loop runs over references, because setting an entry to null is how the caller learns that
  // a window now owns that editor.
  for (GQXMTHotFolderEditor*& editor : editors) {
    if (editor == nullptr) continue;
    const int row = mTool->GetEditorEntry(editor->GetSerial());
    if (row < 0) continue;
    // Open windows are found by the entry's id and not by its row, since rows shift when hot
    // folders are added or removed.
    const GString id = mTool->GetEntryId(row);
    GQXMUEditorWindow* open = nullptr;
    if (mOpenWindows.Lookup(id, open) && open != nullptr) {
      // One hot folder gets one window. The editor just taken is not needed then and stays in the
      // vector for the caller to release.
      if (windows != nullptr) windows->BringEditorWindowToFront(open);
      continue;
    }
    if (windows == nullptr) continue;
    GQXMUEditorWindow* window = windows->OpenEditorWindow(this, editor);
    if (window == nullptr) continue;
    // The window owns the editor now; it is no longer a temporary one.
    editor = nullptr;
    mOpenWindows.Insert(id, window);
  }
}

void GQXMUMainHotFolderView::Import() {
  std::vector<GPathName> paths;
  const GauFileTypeRecord type = HotFolderFileType();
  if (!GauOpenFilesPanelOf(paths, Text(41000105), &type) || paths.empty()) return;
  ImportFiles(paths);
}

void GQXMUMainHotFolderView::Export() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  GTable<GString> texts;
  mTool->GetRowTexts(rows[0], texts);
  // Text 2 is the name shown in the list; a row with fewer texts gives an empty suggestion.
  const std::u16string name = texts.Count() > 2 ? ExportName(texts[2]) : std::u16string();
  GPathName path;
  if (!GauSaveFilePanel(path, Text(41000106), name, HotFolderFileType())) return;
  mTool->ExportHotFolder(rows[0], path);
}

void GQXMUMainHotFolderView::Remove() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  GString question;
  // A single hot folder is named in the question; several share one general text.
  if (rows.size() == 1) {
    GTable<GString> texts;
    mTool->GetRowTexts(rows[0], texts);
    question = GGetString(41000171);
    question.Format(texts.Count() > 2 ? texts[2] : GString());
  } else {
    question = GGetString(41000172);
  }
  const int answer = GauShowAlert(Text(41000170), GStringToWString(question), 0, Text(15), Text(16), std::u16string(),
                                  std::u16string());
  // Only the first button removes; every other answer leaves the hot folders as they are.
  if (answer != 1) return;
  GTable<int> selection;
  for (int row : rows) selection.Append(row);
  mTool->RemoveHotFolders(selection);
  UpdateCommandStates();
}

// Changes all editors first and then submits them in one call. The vector must not hold nulls,
// which is true for what TakeEditors returns; the editors still belong to the caller afterwards.
void GQXMUMainHotFolderView::Submit(std::vector<GQXMTHotFolderEditor*>& editors, int command) {
  if (editors.empty()) return;
  for (GQXMTHotFolderEditor* editor : editors) {
    if (command == eEnable || command == eDisable) {
      editor->SetActive(command == eEnable);
    } else {
      // Turns the command into a level: 28 gives 0, 29 gives 1 and 30 gives 2, the same levels
      // that FillContextMenu compares for its check marks.
      editor->SetPriority(command - ePriorityLow);
    }
  }
  GString error;
  mTool->SubmitEditors(editors, error);
  if (error.IsEmpty()) return;
  GauShowAlert(Text(41001003), GStringToWString(error), 0, Text(11), std::u16string(), std::u16string(),
               std::u16string());
}

void GQXMUMainHotFolderView::Reveal(const GQXMTHotFolderEditor* editor, int command) {
  if (editor == nullptr) return;
  if (command == eRevealInput) {
    RevealPath(editor->GetInputFolder());
    return;
  }
  int group = 0;
  int kind = 0;
  if (RevealTarget(command, group, kind)) RevealFolder(editor, group, kind);
}

// --- Import and editor windows -------------------------------------------------------------------

void GQXMUMainHotFolderView::ImportFiles(const std::vector<GPathName>& paths) {
  GQXMUHotFolderViewWindows* windows = TheWindows();
  if (windows == nullptr || mTool == nullptr || paths.empty()) return;
  GTable<GQXMTExpandedHotfolder> imported;
  bool openInEditors = false;
  windows->RunImportWizard(paths, imported, openInEditors);
  // Clashes are settled before the two ways part, so the editors and the direct import both see
  // the user's choices. Imports that were dropped here appear in neither.
  SettleInputFolderClashes(imported);
  if (openInEditors) {
    for (const GQXMTExpandedHotfolder& definition : imported) {
      GQXMTHotFolderEditor* editor = mTool->OpenImportedEditor(definition);
      if (editor == nullptr) continue;
      if (windows->OpenEditorWindow(this, editor) == nullptr) {
        // Without a window the import still lands, as abandoning its editor would add it.
        GString error;
        mTool->ReleaseEditor(editor->GetSerial(), error);
        delete editor;
      }
    }
    return;
  }
  if (imported.Count() > 0) mTool->AddHotFolders(imported);
}

namespace {
// Paths name the same folder when they are equal without a trailing separator.
std::string FolderKey(const GPathName& path) {
  // "/in/jobs/" and "/in/jobs" both give "/in/jobs". The loop stops at one character, so the root
  // "/" keeps its separator, and an empty path stays empty.
  const GBuffer bytes = path.GetPathString().ToUTF8();
  std::string text(bytes.CStr(), static_cast<size_t>(bytes.Length()));
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}
}  // namespace

// An export imported on the machine it came from names the input folder of a hot folder that is
// there already: two active hot folders on one folder would take each other's files, so the user
// chooses, for each such import, to import it inactive (the default), not at all, or active anyway.
void GQXMUMainHotFolderView::SettleInputFolderClashes(GTable<GQXMTExpandedHotfolder>& imported) {
  GQXMURegisterViewStrings();
  // The active hot folders so far: the server's, then the imports kept active.
  std::vector<std::pair<std::string, GString>> watched;
  for (int i = 0; mTool != nullptr && i < mTool->GetCount(); ++i) {
    // This editor belongs to the tool's entry and is only read; unlike one from OpenEditor it is
    // not released or deleted here.
    const GQXMTHotFolderEditor* editor = mTool->GetEntryEditor(i);
    if (editor != nullptr && editor->IsActive())
      watched.emplace_back(FolderKey(editor->GetInputFolder()), editor->GetName());
  }
  // The loop header does not advance the index, because removing an import moves the next one into
  // the same place.
  for (int index = 0; index < imported.Count();) {
    GQXMTExpandedHotfolder& definition = imported[index];
    const std::string key = FolderKey(definition.GetInputFolderPath());
    const auto clash = std::find_if(watched.begin(), watched.end(),
                                    [&key](const std::pair<std::string, GString>& item) { return item.first == key; });
    // An inactive import, one without a folder and one whose folder is still free all pass without
    // a question. An active one joins the list, so of two imports on the same new folder the first
    // passes and the second is asked about.
    if (!definition.GetActive() || key.empty() || clash == watched.end()) {
      if (definition.GetActive()) watched.emplace_back(key, definition.GetName());
      ++index;
      continue;
    }
    GString text = GGetString(41000277);
    // The clash points into the list of watched folders, so it has to be read before the list
    // grows again, which can move its items.
    text.Format(clash->second, definition.GetName(), definition.GetInputFolderPath().GetPathString());
    const int32_t answer = GauShowAlert(Text(41000276), GStringToWString(text), 2, Text(41000278), Text(41000279),
                                        Text(41000280), std::u16string());
    // Answer 1 imports it inactive and 3 keeps it active and watched; any other answer drops the
    // import from the table.
    if (answer == 1) {
      definition.SetActive(false);
    } else if (answer == 3) {
      watched.emplace_back(key, definition.GetName());
    } else {
      imported.RemoveAt(index);
      continue;
    }
    ++index;
  }
}

// Settles the editor of a window that finishes: saving submits it, any other mode releases it. The
// editor is not deleted here, and the error text tells the caller whether the window is done.
void GQXMUMainHotFolderView::EditorWindowDone(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor, int mode,
                                              GString& error) {
  error.Clear();
  if (mTool != nullptr && editor != nullptr) {
    if (mode == eSave) {
      mTool->SubmitEditor(editor, error);
    } else {
      mTool->ReleaseEditor(editor->GetSerial(), error);
    }
  }
  // After an error the window stays registered, so Edit brings it to the front instead of opening
  // a second one for the same hot folder.
  if (!error.IsEmpty()) return;
  // The table is keyed by entry id but only the window is known here, so the slots are searched by
  // value. A window opened for a new or imported hot folder was never entered, and the search then
  // ends without a match.
  for (int slot = 0; slot < mOpenWindows.Capacity(); ++slot) {
    if (mOpenWindows.IsSlotOccupied(slot) && mOpenWindows.SlotValue(slot) == window) {
      // The id is copied first, since the slot that holds it is emptied by the removal.
      const GString id = mOpenWindows.SlotKey(slot);
      mOpenWindows.Remove(id);
      break;
    }
  }
}

// --- Context menu --------------------------------------------------------------------------------

void GQXMUMainHotFolderView::FillContextMenu(NimUIContextualMenu* menu, std::vector<GQXMTHotFolderEditor*>& editors) {
  // Replaces the contents of the vector, so the caller must have released earlier editors. The
  // editors stay with the caller until the chosen command has run.
  editors = TakeEditors();
  const size_t n = editors.size();
  if (n > 0) {
    size_t active = 0;
    for (const GQXMTHotFolderEditor* editor : editors) active += editor->IsActive() ? 1 : 0;
    // Only the change that makes sense is offered: with three of three active just disabling, with
    // none just enabling, and with one of three a submenu with both.
    if (active == n) {
      AddMenuItem(menu, 41000112, kMenuDisable);
    } else if (active == 0) {
      AddMenuItem(menu, 41000111, kMenuEnable);
    } else {
      NimUIMenu* enabling = AddSubMenu(menu, 41000110);
      AddMenuItem(enabling, 41000111, kMenuEnable);
      AddMenuItem(enabling, 41000112, kMenuDisable);
    }
    NimUIMenu* priority = AddSubMenu(menu, 41100002);
    // The position in both tables is the priority level, 0 for low to 2 for high, as GetPriority
    // returns it.
    static const int kTexts[] = {41000120, 41000119, 41000118};
    static const uint32_t kCodes[] = {kMenuLow, kMenuMedium, kMenuHigh};
    for (int level = 0; level < 3; ++level) {
      auto* item = new NimUIMenuItem(Text(kTexts[level]), priority);
      item->SetCommand(kCodes[level]);
      // The check mark appears only when all selected hot folders share this level; with mixed
      // priorities no level is marked.
      bool all = true;
      for (const GQXMTHotFolderEditor* editor : editors) all = all && editor->GetPriority() == level;
      if (all) item->SetMarkCharacter(kCheckMark);
    }
  }
  if (!IsNewLocked()) {
    NimUIMenu* manage = AddSubMenu(menu, 41000167);
    AddMenuItem(manage, 41000161, kMenuNew);
    if (n == 1) AddMenuItem(manage, 41000162, kMenuEdit);
    if (n > 0) {
      AddMenuItem(manage, 41000163, kMenuDuplicate);
      AddMenuItem(manage, 41000164, kMenuRemove);
    }
    AddMenuItem(manage, 41000165, kMenuImport);
    if (n == 1) AddMenuItem(manage, 41000166, kMenuExport);
  } else if (n == 1) {
    AddMenuItem(menu, 41000166, kMenuExport);
  }
  if (n == 1) {
    const GQXMTHotFolderEditor& editor = *editors[0];
    NimUIMenu* explore = nullptr;
    auto add = [&](const std::u16string& text, uint32_t code) {
      // The submenu is created with its first item, so a hot folder without an existing folder
      // gets no empty submenu.
      if (explore == nullptr) explore = AddSubMenu(menu, 41000130);
      auto* item = new NimUIMenuItem(text, explore);
      item->SetCommand(code);
    };
    if (GFolderExists(editor.GetInputFolder())) add(Text(41000131), kMenuInputFolder);
    // These tables are indexed by the editor's kind and group numbers, so they must follow the
    // order of its enumerators.
    static const int kKindTexts[] = {41000132, 41000134, 41000133};
    static const int kGroupTexts[] = {41000135, 41000140, 41000138, 41000136, 41000137, 41000139, 41000141};
    for (int kind = 0; kind < 3; ++kind) {
      for (int group = 0; group < 7; ++group) {
        // A negative folder type marks a pair of group and kind that has no folder.
        if (GQXMTHotFolderEditor::FolderType(group, kind) < 0 || !GroupCounts(editor, group)) continue;
        if (!GFolderExists(editor.GetFolderPath(group, kind))) continue;
        GString text = GGetString(kKindTexts[kind]);
        text.Format(GGetString(kGroupTexts[group]));
        // Packs both numbers into one code: kind 2 and group 3 give 7 * 2 + 3 = 17, which
        // ExecuteContextMenu splits again into 17 % 7 = 3 and 17 / 7 = 2.
        add(GStringToWString(text), kMenuFirstFolder + static_cast<uint32_t>(7 * kind + group));
      }
    }
  }
  const int rows = mModel != nullptr ? mModel->GetSize() : 0;
  if (rows > 0) {
    const int selected = mSelection != nullptr ? mSelection->GetSelectedCount() : 0;
    // With nothing selected only selecting is offered, with all rows selected only deselecting,
    // and in between both in a submenu. An empty list gets neither.
    if (selected == 0) {
      AddMenuItem(menu, 41000151, kMenuSelectAll);
    } else if (selected == rows) {
      AddMenuItem(menu, 41000152, kMenuDeselectAll);
    } else {
      NimUIMenu* selection = AddSubMenu(menu, 41000150);
      AddMenuItem(selection, 41000151, kMenuSelectAll);
      AddMenuItem(selection, 41000152, kMenuDeselectAll);
    }
  }
}

// Enabling, priorities, editing and revealing use the editors taken when the menu was built, while
// duplicating, removing and exporting read the selection at the time of the call.
void GQXMUMainHotFolderView::ExecuteContextMenu(uint32_t code, std::vector<GQXMTHotFolderEditor*>& editors) {
  if (mTool == nullptr) return;
  GQXMTHotFolderEditor* first = editors.empty() ? nullptr : editors.front();
  switch (code) {
    case kMenuEnable:
      Submit(editors, eEnable);
      return;
    case kMenuDisable:
      Submit(editors, eDisable);
      return;
    case kMenuHigh:
      Submit(editors, ePriorityHigh);
      return;
    case kMenuMedium:
      // The medium priority is the unnamed command 29 between low and high.
      Submit(editors, ePriorityLow + 1);
      return;
    case kMenuLow:
      Submit(editors, ePriorityLow);
      return;
    case kMenuNew:
      NewHotFolder();
      return;
    case kMenuEdit:
      Edit(editors);
      return;
    case kMenuDuplicate:
      CarryOut(eDuplicate, editors);
      return;
    case kMenuRemove:
      Remove();
      return;
    case kMenuImport:
      Import();
      return;
    case kMenuExport:
      Export();
      return;
    case kMenuSelectAll:
    case kMenuDeselectAll:
      SelectAll(code == kMenuSelectAll);
      return;
    case kMenuInputFolder:
      if (first != nullptr) RevealPath(first->GetInputFolder());
      return;
    default:
      break;
  }
  // Three kinds of seven groups make 21 codes; the bounds keep both split numbers within the
  // ranges used by FillContextMenu. RevealFolder accepts a null editor, so an empty selection does
  // nothing.
  if (code >= kMenuFirstFolder && code < kMenuFirstFolder + 21) {
    const int k = static_cast<int>(code - kMenuFirstFolder);
    RevealFolder(first, k % 7, k / 7);
  }
}
