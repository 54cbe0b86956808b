/*
 * Leads the user through importing exported hot folder files: reads them, offers resource and
 * folder choices for each definition, applies the definitions and shows a summary. The pages are
 * cards that stay in place, while mStep is a plain counter that StepToPage turns into a page kind
 * and a definition index, using the lists filled during reading. GoToStep fills and shows the page
 * for a step. Reading and applying handle one item per repeater tick, share mProcessed as their
 * position, and move on through EndWork. RunImportWizard runs the window modally and copies the
 * result out before the wizard is destroyed.
 */
#include "monitor/config/GQXMUImportHFWizard.h"

#include <set>

#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "colour/BCMICCProfile.h"
#include "common/settings/GQXCColorManagementSettings.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneProgressBar.h"
#include "gui/control/NimUIPaneRadioButton.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/core/NimUIApplication.h"
#include "gui/cursor/NimUICursorManager.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUICardLayout.h"
#include "gui/model/NimUIStringTableModel.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/view/NimUIPaneListHeader.h"
#include "gui/view/NimUIPaneListView.h"
#include "gui/view/NimUIPaneListViewFrame.h"
#include "gui/view/NimUIStringModelRenderer.h"
#include "monitor/config/CheckboxRenderer.h"
#include "monitor/config/GQXMUConfigHelpers.h"
#include "monitor/config/GQXMUConfigStringTableInit.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/hotfolders/GQXMTHotFolderMgrTool.h"
#include "monitor/widgets/GauAlerts.h"
#include "monitor/widgets/GauFilePanels.h"
#include "monitor/widgets/GauLayoutHelpers.h"
#include "monitor/widgets/GauTextGrid.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "processing/profile/ProfileLibFiles.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
using NimSys::FourCharCode;

constexpr uint32_t kWizardAttributes = 0x1308;
constexpr char kPrefsGroup[] = "ImportHFWizard";
constexpr int32_t kArrowCursor = 1;
constexpr int32_t kWaitCursor = 11;

// Result bits of reading an export file.
constexpr int kUnreadable = 1;
// A mask of several bits matches when at least one of them is set. ReadNextFile tests the masks in
// a fixed order, so a result with several bits set is filed by the first rejecting mask that
// matches.
constexpr int kNotHotFolder = 2 | 4;
constexpr int kMissing = 8 | 16 | 32;
constexpr int kLaterVersion = 64;
constexpr int kPartlyUnderstood = 128;

// The label is a text number and also the key of a row in the folder list; the type is the index
// the definition uses for its folder paths and create flags. Labels must stay unique across the
// tables below, because FindFolderRow returns the first match.
struct FolderLabel {
  int32_t label;
  int32_t type;
};
// The order of these tables, and of the entries inside them, is the order of the rows that
// PrepareFolders builds.
constexpr FolderLabel kInput = {41001882, 21};
constexpr FolderLabel kSuccess[] = {{41001861, 0}, {41001866, 2}, {41001872, 1}};
constexpr FolderLabel kWarningFix[] = {{41001863, 12}, {41001868, 14}, {41001874, 13}, {41001864, 9}, {41001869, 11},
                                       {41001875, 10}, {41001878, 18}, {41001879, 20}, {41001880, 19}};
constexpr FolderLabel kError[] = {{41001865, 3}, {41001870, 5}, {41001876, 4}};
constexpr FolderLabel kCritical[] = {{41001862, 6}, {41001867, 8}, {41001873, 7}};
constexpr FolderLabel kNonPdf[] = {{41001871, 17}, {41001877, 16}};

std::u16string LeafName(const GPathName& path) { return GStringToWString(path.GetLeafName()); }

// Text counts as usable only when it gives a path that is not relative; UpdateNext uses this to
// hold back Next on the resource location page.
bool IsEmptyOrRelative(const std::u16string& text) { return text.empty() || GQXMUPathOfText(text).IsRelative(); }

// Gets a display name out of the file itself: the description of an ICC profile, or the name
// reported by the profile library for other files. A profile that throws, a library result of 2000
// or more and an empty name all end in the same placeholder text, so a bad file still gets a row.
std::u16string ResourceName(const GPathName& file, bool iccProfile) {
  GString name;
  if (iccProfile) {
    try {
      BCMICCProfile profile(file);
      profile.GetDescription(name);
    } catch (GException&) {
      name.Clear();
    }
  } else {
    GString description;
    GString author;
    GString summary;
    if (GetProfileFileInfoShort(file, name, description, author, summary) >= 2000) name.Clear();
  }
  return name.IsEmpty() ? GQXMUText(41004258) : GStringToWString(name);
}
}  // namespace

GQXMUImportHFWizard::GQXMUImportHFWizard(NimUIWindow*, const std::vector<GPathName>& paths)
    : GQXMUModalWindow(kWizardAttributes, FourCharCode("QXMi")), mPaths(paths) {
  // The texts have to be registered before BuildPages looks them up. GoToStep(0) comes last
  // because it fills controls that BuildPages creates and starts the repeater that reads the
  // files.
  GQXMURegisterConfigStrings();
  BuildPages(GetRootPane());
  GoToStep(0);
}

GQXMUImportHFWizard::~GQXMUImportHFWizard() {
  // No tick may arrive while the members that RepeaterTick works on are being torn down.
  StopRepeater();
  // The list goes with the panes, after this body: it must not keep the model.
  mFolderList->SetModel(nullptr);
  delete mFolderModel;
}

// The page kind doubles as the card number, which lets GoToStep pass the kind from StepToPage
// straight to ShowCard.
NimUIPaneContaining* GQXMUImportHFWizard::NewPage(NimUIPaneContaining* root, int32_t kind) {
  auto* page = new NimUIPaneContaining(root, 0, nullptr);
  mCards->AddCard(kind, page);
  return page;
}

// Creates every page once, mostly with empty texts; PreparePage fills in what depends on the files
// or on the current definition each time a step is entered.
void GQXMUImportHFWizard::BuildPages(NimUIPaneContaining* root) {
  mCards = new NimUICardLayout();
  auto column = [](NimUIPane* page) {
    NimUIBoxLayout* box = GQXMUMakeColumn(5, 5);
    page->SetLayout(box);
    return box;
  };
  // Returns the pane so that a caller can keep it and set its text later. Calls that pass an empty
  // string and drop the result only add a blank line.
  auto text = [](NimUIPane* page, NimUIBoxLayout* box, const std::u16string& content) {
    auto* pane = new NimUIPaneStaticText(page, 0, content, 0);
    box->AddPane(pane, 0, 0, 1);
    return pane;
  };

  NimUIPaneContaining* page = NewPage(root, eReading);
  NimUIBoxLayout* box = column(page);
  text(page, box, std::u16string());
  text(page, box, GQXMUText(41004220));
  mReadingBar = new NimUIPaneProgressBar(page, 0);
  box->AddPane(mReadingBar, 0, 0, 1);
  GQXMUAddStretch(box);

  page = NewPage(root, eNotImported);
  box = column(page);
  // The loop variable is a reference to the array element, so each new pane is stored in
  // mNotImportedTexts for PrepareNotImported to fill.
  for (NimUIPaneStaticText*& line : mNotImportedTexts) line = text(page, box, std::u16string());
  GQXMUAddStretch(box);

  page = NewPage(root, eImportedWithLosses);
  box = column(page);
  mLossesText = text(page, box, std::u16string());
  mLossesText->SetWordWrap(true);
  GQXMUAddStretch(box);

  // Both radio buttons lie in one page, so that choosing one turns the other off.
  page = NewPage(root, eResourceLocation);
  box = column(page);
  // Index 0 is the folder for all resources and index 1 the folder for missing resources only.
  // Radios, fields, browse buttons and the definition's "save only missing" flag all rely on this
  // numbering.
  const int32_t radioTexts[] = {41004250, 41004251};
  for (int32_t index = 0; index < 2; ++index) {
    mResourceRadios[index] = new NimUIPaneRadioButton(
        page, 0, GQXMUFormat(GQXMUText(radioTexts[index]), {std::u16string(), std::u16string()}));
    box->AddPane(mResourceRadios[index], 0, 0, 1);
    mResourceFields[index] = new NimUIPaneDataEntry(page, 0, false);
    mResourceBrowse[index] = new NimUIPaneImagePushButton(page, 0, "Browse", "QXME");
    NimUIBoxLayout* row = GQXMUMakeRow();
    row->AddPane(mResourceFields[index], 1, 0, 1);
    row->AddPane(mResourceBrowse[index], 0, 0, 1);
    box->AddLayout(row, 0);
    for (NimUIPane* pane :
         {static_cast<NimUIPane*>(mResourceRadios[index]), static_cast<NimUIPane*>(mResourceFields[index]),
          static_cast<NimUIPane*>(mResourceBrowse[index])})
      pane->AddListener(this);
  }
  GQXMUAddStretch(box);

  page = NewPage(root, eResources);
  box = column(page);
  const std::vector<std::u16string> titles = {GQXMUText(41004252), GQXMUText(41004253), GQXMUText(41004254)};
  mResourceGrid = new GauTextGrid(page, 0, 3, true, &titles, 0);
  box->AddPane(mResourceGrid, 1, 0, 0);

  page = NewPage(root, eFolders);
  box = column(page);
  mBaseText = text(page, box, std::u16string());
  mRemap = new NimUIPaneCheckBox(page, 0, std::u16string());
  mBaseField = new NimUIPaneDataEntry(page, 0, false);
  mBaseBrowse = new NimUIPaneImagePushButton(page, 0, "Browse", "QXME");
  NimUIBoxLayout* remapRow = GQXMUMakeRow();
  remapRow->AddPane(mRemap, 0, 0, 1);
  std::vector<NimUIPane*> pieces;
  GauSplitTextWithPanes(GQXMUText(41004261), page, {mBaseField, mBaseBrowse}, pieces);
  // Only the base folder field gets a weight, so it takes the spare width while the other pieces
  // of the sentence keep their own size.
  for (NimUIPane* piece : pieces) remapRow->AddPane(piece, piece == mBaseField ? 1 : 0, 0, 1);
  box->AddLayout(remapRow, 0);
  for (NimUIPane* pane :
       {static_cast<NimUIPane*>(mRemap), static_cast<NimUIPane*>(mBaseField), static_cast<NimUIPane*>(mBaseBrowse)})
    pane->AddListener(this);
  text(page, box, GQXMUText(41004262));
  mFolderList = new NimUIPaneListView(page, 0);
  // The wizard owns this model, not the list: the destructor detaches it from the list and then
  // deletes it.
  mFolderModel = new NimUIStringTableModel(3);
  mFolderList->SetColumnCount(3);
  mFolderList->SetSelectionMode(NimUIPaneColumnView::kNoSelection);
  mFolderList->ShowHeader(true);
  mFolderList->SetColumnSizingMode(NimUIPaneListHeader::kSizingByWeight);
  // The callbacks receive a label number, which PrepareFolders writes as text into the create
  // column. They look up the current definition at the time of the call, so one renderer serves
  // all definitions in turn.
  mCreateRenderer = new CheckboxRenderer(
      [this](int32_t label, bool* checked, bool* enabled) { GetCreateState(label, checked, enabled); },
      [this](int32_t label, bool checked) { CreateClicked(label, checked); });
  mFolderList->SetColumnRenderer(eCreateColumn, mCreateRenderer);
  const int32_t headers[] = {41004263, 41004264, 41004265};
  // Shares of the list width: of 23 parts, the create column gets 2, the type column 7 and the
  // path column 14.
  const int32_t weights[] = {2, 7, 14};
  // No comparators: the rows keep the order of the folder types.
  for (int32_t column = 0; column < 3; ++column) {
    if (column != eCreateColumn) mFolderList->SetColumnRenderer(column, new NimUIStringModelRenderer(1, 2));
    mFolderList->SetColumnTitle(column, GQXMUText(headers[column]));
    mFolderList->SetColumnWeight(column, weights[column]);
  }
  mFolderList->SetModel(mFolderModel);
  box->AddPane(mFolderList, 1, 0, 0);

  page = NewPage(root, eImporting);
  box = column(page);
  text(page, box, std::u16string());
  text(page, box, GQXMUText(41004270));
  mImportingBar = new NimUIPaneProgressBar(page, 0);
  box->AddPane(mImportingBar, 0, 0, 1);
  GQXMUAddStretch(box);

  page = NewPage(root, eDone);
  box = column(page);
  mSummary = text(page, box, std::u16string());
  text(page, box, std::u16string());
  text(page, box, GQXMUText(41004282));
  text(page, box, std::u16string());
  mOpenEditorsBox = new NimUIPaneCheckBox(page, 0, std::u16string());
  box->AddPane(mOpenEditorsBox, 0, 0, 1);
  mOpenEditorsBox->AddListener(this);
  GQXMUAddStretch(box);

  mPrevious = new NimUIPaneButton(root, kPrevious, GQXMUText(41004201));
  mNext = new NimUIPaneButton(root, kNext, GQXMUText(41004200));
  mCancel = new NimUIPaneButton(root, kCancel, GQXMUText(12));
  for (NimUIPaneButton* button : {mPrevious, mNext, mCancel}) button->AddListener(this);

  NimUIBoxLayout* layout = GQXMUMakeColumn(5, 5);
  layout->AddLayout(mCards, 1);
  NimUIBoxLayout* buttons = GQXMUMakeRow();
  // An empty text with all the weight takes up the spare width and pushes the three buttons to the
  // end of the row.
  buttons->AddPane(new NimUIPaneStaticText(root, 0, std::u16string(), 0), 1, 0, 1);
  buttons->AddPane(mPrevious, 0, 0, 1);
  buttons->AddPane(mNext, 0, 0, 1);
  buttons->AddPane(mCancel, 0, 0, 1);
  layout->AddLayout(buttons, 0);
  root->SetLayout(layout);
}

// Must agree with StepToPage. With two definitions, some rejected files and no warnings, first is
// 2 and the count is 2 + 3 * 2 + 2 = 10: reading, not imported, six definition pages, importing,
// done. Without definitions there is no importing page, only the done page after the first ones.
int32_t GQXMUImportHFWizard::CountSteps() const {
  const int32_t errors = (!mNotHotFolder.empty() || !mUnreadable.empty() || !mLaterVersion.empty()) ? 1 : 0;
  const int32_t warnings = (!mPartlyUnderstood.empty() || !mMissingResources.empty()) ? 1 : 0;
  const int32_t first = 1 + errors + warnings;
  const int32_t definitions = mImported.Count();
  return definitions > 0 ? first + 3 * definitions + 2 : first + 1;
}

// Translates a step into a page kind and the index of the definition it belongs to, or -1 for
// pages that belong to none. With first = 2 and two definitions, step 6 gives index (6 - 2) / 3 =
// 1 and remainder 1, the resources page of the second definition. The remainder is added to
// eResourceLocation, so eResourceLocation, eResources and eFolders must stay consecutive and in
// this order.
void GQXMUImportHFWizard::StepToPage(int32_t step, int32_t* kind, int32_t* hotFolder) const {
  const bool errors = !mNotHotFolder.empty() || !mUnreadable.empty() || !mLaterVersion.empty();
  const bool warnings = !mPartlyUnderstood.empty() || !mMissingResources.empty();
  const int32_t first = 1 + (errors ? 1 : 0) + (warnings ? 1 : 0);
  const int32_t definitions = mImported.Count();
  *hotFolder = -1;
  // Step 0 is the reading page whatever the lists hold, so the page does not shift while
  // ReadNextFile is still adding to them.
  if (step == 0) {
    *kind = eReading;
  } else if (step > 0 && step < first) {
    *kind = errors && step == 1 ? eNotImported : eImportedWithLosses;
  } else if (step >= first && step < first + 3 * definitions) {
    *hotFolder = (step - first) / 3;
    *kind = eResourceLocation + (step - first) % 3;
  } else if (step == first + 3 * definitions && definitions > 0) {
    *kind = eImporting;
  } else {
    *kind = eDone;
  }
}

int32_t GQXMUImportHFWizard::GetKind() const {
  int32_t kind = 0;
  int32_t hotFolder = 0;
  StepToPage(mStep, &kind, &hotFolder);
  return kind;
}

int32_t GQXMUImportHFWizard::CurrentHotFolder() const {
  int32_t kind = 0;
  int32_t hotFolder = 0;
  StepToPage(mStep, &kind, &hotFolder);
  return hotFolder;
}

// Points into mImported, so what the user changes on a page goes directly into the definition that
// is applied later. Null on pages that belong to no definition, which callers have to check.
GQXMTExpandedHotfolder* GQXMUImportHFWizard::CurrentDefinition() {
  const int32_t hotFolder = CurrentHotFolder();
  return hotFolder >= 0 && hotFolder < mImported.Count() ? &mImported[hotFolder] : nullptr;
}

// The order matters. mStep is set first because GetKind and CurrentDefinition, used by the calls
// below, derive from it; the page is filled before UpdateButtons, because UpdateNext reads the
// radios and fields to decide whether Next is enabled.
void GQXMUImportHFWizard::GoToStep(int32_t step) {
  mStep = step;
  int32_t kind = 0;
  int32_t hotFolder = 0;
  StepToPage(step, &kind, &hotFolder);
  PreparePage(kind, hotFolder);
  mCards->ShowCard(kind);
  SetWindowTitle(kind, hotFolder);
  UpdateButtons(kind, hotFolder);
  GetRootPane()->Layout();
}

// The hot folder index is used without a check, so the three definition pages need an index from
// StepToPage that matches mImported.
void GQXMUImportHFWizard::PreparePage(int32_t kind, int32_t hotFolder) {
  switch (kind) {
    case eReading:
    case eImporting: {
      NimUIPaneProgressBar* bar = kind == eReading ? mReadingBar : mImportingBar;
      // The bar counts whole items: files while reading, definitions while importing. Both phases
      // restart mProcessed at 0, and entering either page is what starts the work.
      bar->SetMaximum(static_cast<float>(kind == eReading ? mPaths.size() : static_cast<size_t>(mImported.Count())));
      bar->PostProgress(0);
      mProcessed = 0;
      StartRepeater();
      break;
    }
    case eNotImported:
      PrepareNotImported();
      break;
    case eImportedWithLosses: {
      std::vector<int32_t> files = mPartlyUnderstood;
      files.insert(files.end(), mMissingResources.begin(), mMissingResources.end());
      mLossesText->SetText(GQXMUFormat(GQXMUText(41004240), {JoinedNames(files)}));
      break;
    }
    case eResourceLocation: {
      GQXMTExpandedHotfolder& definition = mImported[hotFolder];
      mResourceRadios[definition.GetSaveOnlyMissingResources() ? 1 : 0]->Select();
      mResourceFields[0]->SetText(GQXMUNativeText(definition.GetAllResourcesFolder()));
      mResourceFields[1]->SetText(GQXMUNativeText(definition.GetMissingResourcesFolder()));
      break;
    }
    case eResources:
      PrepareResources(mImported[hotFolder]);
      break;
    case eFolders:
      PrepareFolders(mImported[hotFolder]);
      break;
    default:
      PrepareDone();
      break;
  }
}

// Takes indexes into mPaths and folds the names from the left through a localised pattern for two
// items: for a, b and c it first joins a and b, then joins that result with c. An empty list gives
// an empty text.
std::u16string GQXMUImportHFWizard::JoinedNames(const std::vector<int32_t>& files) const {
  std::u16string joined;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::u16string name = LeafName(mPaths[static_cast<size_t>(files[i])]);
    joined = i == 0 ? name : GQXMUFormat(GQXMUText(41004231), {joined, name});
  }
  return joined;
}

void GQXMUImportHFWizard::PrepareNotImported() {
  for (NimUIPaneStaticText* line : mNotImportedTexts) line->SetText(std::u16string());
  const struct {
    const std::vector<int32_t>* files;
    int32_t reason;
  } groups[] = {{&mNotHotFolder, 41004232}, {&mUnreadable, 41004233}, {&mLaterVersion, 41004234}};
  int32_t line = 0;
  for (const auto& group : groups) {
    if (group.files->empty()) continue;
    if (line < kNotImportedTextCount)
      mNotImportedTexts[line]->SetText(GQXMUFormat(GQXMUText(41004230), {JoinedNames(*group.files)}));
    if (line + 1 < kNotImportedTextCount) mNotImportedTexts[line + 1]->SetText(GQXMUText(group.reason));
    line += 3;
  }
}

// Collects the rows first and then fills the grid, since the row count must be set before the
// cells. The rows come in the order PDF profile, action lists, colour profiles.
void GQXMUImportHFWizard::PrepareResources(GQXMTExpandedHotfolder& definition) {
  // Finding the names below opens the resource files one after another, which can take a while.
  NimUICursorManager::Get()->SetCursorByID(kWaitCursor);
  definition.RestoreReferences();
  struct Row {
    int32_t type;
    GPathName path;
    bool actionList;
    bool icc;
  };
  std::vector<Row> rows;
  if (!definition.GetPdfProfile().IsEmpty()) rows.push_back({41004256, definition.GetPdfProfile(), false, false});
  const GTable<GPathName>& lists = definition.GetActionLists();
  for (int i = 0; i < lists.Count(); ++i) rows.push_back({41004255, lists[i], true, false});
  // The same ICC profile can be chosen for several colour settings but is listed once. The key is
  // the path's exact UTF-8 text, so two spellings of one path would count as two profiles.
  std::set<std::string> seen;
  const GQXCColorManagementSettings& colour = definition.GetColorManagementSettings();
  for (int i = 0; i < GQXCColorManagementSettings::kProfileCount; ++i) {
    const GPathName& profile = colour.GetProfileByIndex(i, false);
    if (profile.IsEmpty()) continue;
    const GBuffer key = profile.GetInternalString().ToUTF8();
    if (!seen.insert(std::string(key.CStr(), static_cast<size_t>(key.Length()))).second) continue;
    rows.push_back({41004257, profile, false, true});
  }

  mResourceGrid->BeginUpdate();
  mResourceGrid->SetRowCount(static_cast<int32_t>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    // An absolute path serves both purposes. A relative one belongs to the import: it is read from
    // the import folder but shown in the resource target folder, under the name recorded for it or
    // else its leaf name.
    GPathName shown = row.path;
    GPathName read = row.path;
    if (row.path.IsRelative()) {
      GString name;
      if (!definition.GetResourceNames().Lookup(row.path, name)) name = row.path.GetLeafName();
      shown = GPathName(definition.GetResourceTargetFolder(), name);
      read = GPathName(definition.GetImportFolder(), row.path.GetInternalString());
    }
    const std::u16string location =
        row.icc ? GQXMUNativeText(shown)
                : GStringToWString(GQXMTHotFolderEditor::ProfileDisplayText(shown, row.actionList));
    const int32_t index = static_cast<int32_t>(i);
    mResourceGrid->SetCellText(GQXMUText(row.type), index, 0);
    // The name comes from the readable path and the location column from the shown one; swapping
    // them would look for an imported resource at its destination.
    mResourceGrid->SetCellText(ResourceName(read, row.icc), index, 1);
    mResourceGrid->SetCellText(location, index, 2);
  }
  mResourceGrid->EndUpdate();
  mResourceGrid->GetListView()->FitColumnsToContent();
  NimUICursorManager::Get()->SetCursorByID(kArrowCursor);
}

// An absolute folder is not affected by remapping. A relative one is appended to the new base if
// remapping is on and the base field has text, otherwise to the original base: "Out" under /old
// becomes /new/Out once /new is the new base. As the field is read here, it must already show the
// current definition's base.
GPathName GQXMUImportHFWizard::TargetFolder(const GQXMTExpandedHotfolder& definition, int32_t type) const {
  const GPathName& folder = definition.GetFolderPath(type);
  if (folder.IsAbsolute()) return folder;
  const bool remapped = definition.GetRemapBaseFolder() && !mBaseField->GetText().empty();
  const GPathName& base = remapped ? definition.GetNewBaseFolder() : definition.GetBaseFolderPath();
  return GPathName(base, folder.GetInternalString());
}

void GQXMUImportHFWizard::PrepareFolders(GQXMTExpandedHotfolder& definition) {
  // Each visit to the page sets the flags afresh: relative folders are to be created, absolute
  // ones are not. Ticks from an earlier visit are therefore not kept.
  for (int32_t type = 0; type < GQXMTExpandedHotfolder::kFolderTypeCount; ++type) {
    // Type 15 appears in none of the label tables, so it has no row and its flag is left as it is.
    if (type == 15) continue;
    definition.SetCreateFlag(type, definition.GetFolderPath(type).IsRelative());
  }
  mBaseText->SetText(GQXMUFormat(GQXMUText(41004260), {GQXMUNativeText(definition.GetBaseFolderPath())}));
  // Remap box and base field are set before the rows are drawn, because the create column asks
  // TargetFolder, which reads the field.
  mRemap->SetChecked(definition.GetRemapBaseFolder() ? 1 : 0);
  mBaseField->SetText(GQXMUNativeText(definition.GetNewBaseFolder()));

  std::vector<FolderLabel> labels = {kInput};
  labels.insert(labels.end(), std::begin(kSuccess), std::end(kSuccess));
  // The warning and fix rows, like the critical ones below, are offered only for behaviour value
  // 0. With both groups the list has 21 rows, with neither it has 9.
  if (definition.GetWarningFixFoldersBehavior() == 0)
    labels.insert(labels.end(), std::begin(kWarningFix), std::end(kWarningFix));
  labels.insert(labels.end(), std::begin(kError), std::end(kError));
  if (definition.GetErrorFoldersBehavior() == 0)
    labels.insert(labels.end(), std::begin(kCritical), std::end(kCritical));
  labels.insert(labels.end(), std::begin(kNonPdf), std::end(kNonPdf));

  // mFolderRows and the model are emptied and refilled together; a row missing from mFolderRows
  // would be drawn unticked and disabled.
  mFolderRows.clear();
  mFolderList->BeginUpdate();
  mFolderModel->RemoveAll();
  for (const FolderLabel& label : labels) {
    const GPathName& folder = definition.GetFolderPath(label.type);
    std::u16string path = GQXMUNativeText(folder);
    // A relative folder shows as relative to the current folder, in the native form.
    if (folder.IsRelative()) path = u"./" + path;
    const int32_t row = mFolderModel->GetSize();
    mFolderModel->AppendRow();
    // This cell holds the label number as text, not a caption: it tells the checkbox renderer
    // which row it is drawing.
    mFolderModel->SetItemText(row, eCreateColumn, GQXMUDecimalText(label.label));
    mFolderModel->SetItemText(row, eTypeColumn, GQXMUText(label.label));
    mFolderModel->SetItemText(row, ePathColumn, path);
    mFolderRows.push_back(FolderRow{label.label, label.type});
  }
  mFolderList->EndUpdate();
  mFolderList->FitColumnsToContent();
  // The list asks for the room of every folder it offers to create: the wizard grows to show them
  // all where the screen has room, and the list scrolls where it has not.
  int32_t width = 0;
  int32_t header = 0;
  mFolderList->GetHeader()->GetMinimumSize(&width, &header);
  constexpr int32_t kBorder = 4;
  // For 21 rows of 20 pixels under a 22 pixel header, the minimum height is 22 + 21 * 20 + 4 =
  // 446. The width is left at 0, so only the height is demanded.
  mFolderList->SetMinimumSizeFloor(
      0, header + mFolderModel->GetSize() * mFolderList->GetListFrame()->GetRowHeight() + kBorder);
  RedrawCreateColumn();
}

void GQXMUImportHFWizard::RedrawCreateColumn() { mCreateRenderer->Refresh(); }

// Null when the label is not among the rows now listed. The pointer goes into mFolderRows and must
// not be kept across PrepareFolders, which rebuilds that vector.
const GQXMUImportHFWizard::FolderRow* GQXMUImportHFWizard::FindFolderRow(int32_t label) const {
  for (const FolderRow& row : mFolderRows)
    if (row.label == label) return &row;
  return nullptr;
}

// A folder that already exists shows as ticked and locked, whatever its create flag says. The disk
// is asked on each call and the target depends on the base folder, which is why the handlers that
// store a new base or switch remapping redraw the column.
void GQXMUImportHFWizard::GetCreateState(int32_t label, bool* checked, bool* enabled) {
  GQXMTExpandedHotfolder* definition = CurrentDefinition();
  const FolderRow* row = FindFolderRow(label);
  if (definition == nullptr || row == nullptr) {
    *checked = false;
    *enabled = false;
  } else if (GFolderExists(TargetFolder(*definition, row->type))) {
    *checked = true;
    *enabled = false;
  } else {
    *checked = definition->GetCreateFlag(row->type);
    *enabled = true;
  }
}

void GQXMUImportHFWizard::CreateClicked(int32_t label, bool checked) {
  GQXMTExpandedHotfolder* definition = CurrentDefinition();
  const FolderRow* row = FindFolderRow(label);
  if (definition == nullptr || row == nullptr) return;
  definition->SetCreateFlag(row->type, checked);
  // Folders of the same path follow the flag.
  RedrawCreateColumn();
}

NimUIPaneCheckBox* GQXMUImportHFWizard::GetCreateBox(int32_t label) const { return mCreateRenderer->FindBox(label); }

void GQXMUImportHFWizard::PrepareDone() {
  const int32_t definitions = mImported.Count();
  // One definition and several have separate preferences. ListenToMessage builds the key by the
  // same rule when it stores the choice, so both places must change together.
  const char* key = definitions == 1 ? "OpenHFEditorAfterClose1" : "OpenHFEditorAfterCloseN";
  if (definitions == 1) {
    mSummary->SetText(GQXMUFormat(GQXMUText(41004280), {GStringToWString(mImported[0].GetName())}));
    mOpenEditorsBox->SetText(GQXMUText(41004283));
  } else if (definitions > 1) {
    mSummary->SetText(GQXMUText(41004281));
    mOpenEditorsBox->SetText(GQXMUFormat(GQXMUText(41004284), {GQXMUDecimalText(definitions)}));
  } else {
    mSummary->SetText(GQXMUText(41004285));
  }
  mOpenEditorsBox->SetVisible(definitions > 0);
  const GString& stored = GPrefs::GetValueAt(GPrefs::kUserLevel, GBuffer(kPrefsGroup), GBuffer(key));
  // Without a stored value, editors open by default for a single definition and stay closed for
  // several. A stored value counts as yes only if it is 1, and with no definitions the answer is
  // no regardless of the preference.
  mOpenEditors = definitions > 0 && (stored.IsEmpty() ? definitions == 1 : stored.ToInt() == 1);
  mOpenEditorsBox->SetChecked(mOpenEditors ? 1 : 0);
}

void GQXMUImportHFWizard::SetWindowTitle(int32_t kind, int32_t hotFolder) {
  const std::u16string importing = GQXMUText(41004210);
  std::u16string title;
  const int32_t definitions = mImported.Count();
  switch (kind) {
    case eReading:
    case eNotImported:
    case eImportedWithLosses:
      // These pages count the chosen files, because the number of definitions is not known until
      // reading ends.
      title = mPaths.size() == 1
                  ? GQXMUFormat(importing, {LeafName(mPaths.front())})
                  : GQXMUFormat(GQXMUText(41004211), {GQXMUDecimalText(static_cast<int32_t>(mPaths.size()))});
      break;
    // With several definitions the title also gives the position, counted from 1: index 1 of 3 is
    // shown with the numbers 2 and 3.
    case eResourceLocation: {
      const std::u16string name = GStringToWString(mImported[hotFolder].GetName());
      title = definitions == 1
                  ? GQXMUFormat(importing, {name})
                  : GQXMUFormat(importing, {GQXMUFormat(GQXMUText(41004212), {name, GQXMUDecimalText(hotFolder + 1),
                                                                              GQXMUDecimalText(definitions)})});
      break;
    }
    case eResources:
      title = GQXMUFormat(importing,
                          {GQXMUFormat(GQXMUText(41004214), {GStringToWString(mImported[hotFolder].GetName())})});
      break;
    case eFolders:
      title = GQXMUFormat(importing,
                          {GQXMUFormat(GQXMUText(41004215), {GStringToWString(mImported[hotFolder].GetName())})});
      break;
    case eImporting:
    case eDone:
      title = GQXMUText(41004213);
      break;
    default:
      title = u"unknown";
      break;
  }
  SetTitle(title);
}

void GQXMUImportHFWizard::UpdateButtons(int32_t kind, int32_t hotFolder) {
  UpdateNext();
  // Going back is possible only within the definition pages, and not from the very first. Entering
  // the reading page again would read the files a second time and append their definitions once
  // more; the test relies on the order of the page kinds.
  mPrevious->SetEnabled(kind >= eResourceLocation && kind <= eFolders &&
                        !(kind == eResourceLocation && hotFolder == 0));
  if (kind == eDone) {
    mNext->SetText(GQXMUText(11));
    mCancel->Disable();
  } else {
    // On the last folders page the next step is the import itself, so the button gets a different
    // text there.
    const bool lastFolders = kind == eFolders && hotFolder == mImported.Count() - 1;
    mNext->SetText(GQXMUText(lastFolders ? 41004202 : 41004200));
    mCancel->Enable();
  }
}

// Looks at the controls rather than the definition, so that Next follows the typing before a path
// has been stored.
void GQXMUImportHFWizard::UpdateNext() {
  const int32_t kind = GetKind();
  bool enabled = true;
  if (kind == eReading || kind == eImporting) {
    enabled = false;
  } else if (kind == eResourceLocation) {
    // Only the field beside the selected radio has to hold an absolute path; the other may be
    // empty.
    const int32_t chosen = mResourceRadios[1]->IsSelected() ? 1 : 0;
    enabled = !IsEmptyOrRelative(mResourceFields[chosen]->GetText());
  } else if (kind == eFolders) {
    // An empty base field blocks Next only while remapping is ticked; unticking the box is enough
    // to go on.
    enabled = !(mRemap->IsChecked() && mBaseField->GetText().empty());
  }
  mNext->SetEnabled(enabled);
}

// Called when the last item is done. After reading, the lists are complete, so the next step is
// the first page they call for: rejected files, losses, the first definition or the final page.
void GQXMUImportHFWizard::EndWork() {
  StopRepeater();
  GoToStep(mStep + 1);
}

// Handles one file per tick, which leaves the window responsive between files. Each file advances
// mProcessed whatever its outcome, so a failing file cannot hold up the rest.
void GQXMUImportHFWizard::ReadNextFile() {
  const size_t index = static_cast<size_t>(mProcessed);
  if (index < mPaths.size()) {
    const GPathName& path = mPaths[index];
    GQXMTHotFolderMgrTool* tool = GetHotFolderMgrTool();
    try {
      GQXMTExpandedHotfolder definition;
      // Without a manager tool each file is reported as unreadable.
      const int result = tool != nullptr ? tool->ImportHotFolder(path, definition) : kUnreadable;
      const int32_t file = static_cast<int32_t>(index);
      if (result == 0) {
        mImported.Append(definition);
      } else if ((result & kUnreadable) != 0) {
        // Rejecting bits come first and a file lands in just one of these lists. For example 72 =
        // 64 + 8 is filed as a later version and its missing resources are not reported.
        mUnreadable.push_back(file);
      } else if ((result & kNotHotFolder) != 0) {
        mNotHotFolder.push_back(file);
      } else if ((result & kLaterVersion) != 0) {
        mLaterVersion.push_back(file);
      } else {
        // What is left is imported in spite of its warnings, and may be noted twice: 136 = 128 + 8
        // puts the file in both warning lists.
        mImported.Append(definition);
        if ((result & kPartlyUnderstood) != 0) mPartlyUnderstood.push_back(file);
        if ((result & kMissing) != 0) mMissingResources.push_back(file);
      }
    } catch (GException& exception) {
      GString description;
      exception.GetDescription(description);
      // The repeater rests while the alert is open. mProcessed still points at this file, so a
      // tick arriving meanwhile would read it again.
      StopRepeater();
      GauShowAlert(GQXMUFormat(GQXMUText(41004230), {LeafName(path)}), GStringToWString(description), 1, GQXMUText(11),
                   std::u16string(), std::u16string(), std::u16string());
      StartRepeater();
    }
    ++mProcessed;
    mReadingBar->PostProgress(static_cast<float>(mProcessed));
  }
  // Checked on the same tick as the last file, so the page changes without waiting for another
  // one.
  if (static_cast<size_t>(mProcessed) >= mPaths.size()) EndWork();
}

// Applies one definition per tick, so Cancel can step in between two of them; mProcessed is then
// the number already applied.
void GQXMUImportHFWizard::ApplyNextDefinition() {
  if (mProcessed < mImported.Count()) {
    // Failures are written to the debug log by the definition and do not stop the import.
    mImported[mProcessed].Apply();
    ++mProcessed;
    mImportingBar->PostProgress(static_cast<float>(mProcessed));
  }
  if (mProcessed >= mImported.Count()) EndWork();
}

void GQXMUImportHFWizard::RepeaterTick() {
  const int32_t kind = GetKind();
  if (kind == eReading) {
    ReadNextFile();
  } else if (kind == eImporting) {
    ApplyNextDefinition();
  } else {
    StopRepeater();
  }
}

// Asks only if there is something worth keeping: earlier definitions already set up, or an import
// in progress. Answer 1 keeps those and drops the rest, 2 gives up everything, and any other
// answer returns to the page as it was.
void GQXMUImportHFWizard::Cancel() {
  const int32_t kind = GetKind();
  const int32_t hotFolder = CurrentHotFolder();
  const bool askFolders = kind >= eResourceLocation && kind <= eFolders && hotFolder > 0;
  if (askFolders || kind == eImporting) {
    // The work is paused so that no further definition is applied while the question is open, and
    // resumed only if it was running before.
    const bool wasWorking = IsRepeaterRunning();
    StopRepeater();
    const int32_t answer = GauShowAlert(GQXMUText(41004290), GQXMUText(kind == eImporting ? 41004293 : 41004291), 2,
                                        GQXMUText(15), GQXMUText(16), std::u16string(), GQXMUText(41004292));
    if (answer == 1) {
      // During the import, the definitions already applied are kept. On the definition pages,
      // those before the current one are: cancelling at index 2 of four keeps the first two.
      const int32_t keep = kind == eImporting ? mProcessed : hotFolder;
      while (mImported.Count() > keep) mImported.RemoveAt(mImported.Count() - 1);
      if (kind == eImporting) {
        // The last step is the done page, also when nothing had been applied yet and the list is
        // now empty.
        GoToStep(CountSteps() - 1);
      } else {
        // Removing definitions moves the later steps, so the importing page is searched for again.
        // With first = 1 and two definitions kept it is step 1 + 3 * 2 = 7. It exists, because at
        // least one definition is kept here.
        int32_t first = 0;
        while (first < CountSteps()) {
          int32_t pageKind = 0;
          int32_t index = 0;
          StepToPage(first, &pageKind, &index);
          if (pageKind == eImporting) break;
          ++first;
        }
        GoToStep(first);
      }
      return;
    }
    if (answer != 2) {
      if (wasWorking) StartRepeater();
      return;
    }
  }
  StopRepeater();
  // With the list empty and the flag off, RunImportWizard hands its caller no definitions and no
  // request to open editors.
  mImported.RemoveAll();
  mOpenEditors = false;
  Close();
}

// Only the done page lets the close box through directly. Elsewhere Cancel takes over and closes
// the window itself if the user agrees, hence the false.
bool GQXMUImportHFWizard::AllowClose() {
  if (GetKind() == eDone) return true;
  Cancel();
  return false;
}

// Changes the radio and the definition's flag together, so that the choice on screen and the
// stored one cannot drift apart.
void GQXMUImportHFWizard::ChooseResourceRadio(int32_t index) {
  mResourceRadios[index]->Select();
  if (GQXMTExpandedHotfolder* definition = CurrentDefinition()) definition->SetSaveOnlyMissingResources(index == 1);
}

// Clicks drive the navigation and the choices. While a field is being typed in, only the matching
// radio or tick box and the Next button follow; the path itself is stored on the later change
// message.
bool GQXMUImportHFWizard::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                          NimSys::BroadcastParameter* parameter) {
  NimUIPane* pane = NimUIPane::AsPane(sender);
  // Fetched before the navigation branches, but used only in the last one, where the step has not
  // changed.
  GQXMTExpandedHotfolder* definition = CurrentDefinition();
  const bool hit = message == FourCharCode("phit");
  const bool changed = message == FourCharCode("pvlu");
  const bool typed = message == FourCharCode("vale");
  if (hit && pane == mPrevious) {
    GoToStep(mStep - 1);
  } else if (hit && pane == mNext) {
    if (GetKind() == eDone) {
      Close();
    } else {
      GoToStep(mStep + 1);
    }
  } else if (hit && pane == mCancel) {
    Cancel();
  } else if (hit && pane == mOpenEditorsBox) {
    mOpenEditors = mOpenEditorsBox->IsChecked();
    const char* key = mImported.Count() == 1 ? "OpenHFEditorAfterClose1" : "OpenHFEditorAfterCloseN";
    // The choice is stored at the click, not when the window closes.
    GPrefs::SetString(GPrefs::kUserLevel, GBuffer(kPrefsGroup), GBuffer(key), GString(mOpenEditors ? "1" : "0"));
  } else if (definition != nullptr) {
    for (int32_t index = 0; index < 2; ++index) {
      if (hit && pane == mResourceRadios[index]) {
        ChooseResourceRadio(index);
        UpdateNext();
      } else if (hit && pane == mResourceBrowse[index]) {
        GPathName chosen;
        if (GauChooseFolder(chosen, GQXMUText(41001827))) {
          if (index == 0) {
            definition->SetAllResourcesFolder(chosen);
          } else {
            definition->SetMissingResourcesFolder(chosen);
          }
          // Setting the text here and storing the path above keep the field and the definition
          // equal; a cancelled folder dialog changes neither.
          mResourceFields[index]->SetText(GQXMUNativeText(chosen));
          ChooseResourceRadio(index);
          UpdateNext();
        }
      } else if (changed && pane == mResourceFields[index]) {
        const GPathName folder = GQXMUPathOfText(mResourceFields[index]->GetText());
        if (index == 0) {
          definition->SetAllResourcesFolder(folder);
        } else {
          definition->SetMissingResourcesFolder(folder);
        }
        // The field is rewritten from the parsed path, so the user sees the path in the form that
        // was stored.
        mResourceFields[index]->SetText(GQXMUNativeText(folder));
        ChooseResourceRadio(index);
        UpdateNext();
      } else if (typed && pane == mResourceFields[index]) {
        ChooseResourceRadio(index);
        UpdateNext();
      }
    }
    if (hit && pane == mBaseBrowse) {
      GPathName chosen;
      if (GauChooseFolder(chosen, GQXMUText(41001832))) {
        definition->SetNewBaseFolder(chosen);
        // The field is filled before the redraw, because TargetFolder ignores remapping while the
        // field is empty.
        mBaseField->SetText(GQXMUNativeText(chosen));
        definition->SetRemapBaseFolder(true);
        mRemap->SetChecked(1);
        RedrawCreateColumn();
        UpdateNext();
      }
    } else if (hit && pane == mRemap) {
      definition->SetRemapBaseFolder(mRemap->IsChecked());
      RedrawCreateColumn();
      UpdateNext();
    } else if (changed && pane == mBaseField) {
      const GPathName folder = GQXMUPathOfText(mBaseField->GetText());
      definition->SetNewBaseFolder(folder);
      mBaseField->SetText(GQXMUNativeText(folder));
      // Clearing the field does not untick remapping; if it was ticked, Next stays disabled until
      // the user enters a base or unticks the box.
      if (!mBaseField->GetText().empty()) {
        definition->SetRemapBaseFolder(true);
        mRemap->SetChecked(1);
      }
      RedrawCreateColumn();
      UpdateNext();
    } else if (typed && pane == mBaseField) {
      definition->SetRemapBaseFolder(true);
      mRemap->SetChecked(1);
      UpdateNext();
    }
  }
  // The base class gets the message even if it was handled above, possibly after Close. The wizard
  // still exists then, as RunImportWizard holds it on its stack until RunModal returns.
  return GQXMUModalWindow::ListenToMessage(sender, message, parameter);
}

// Returns once the wizard has closed. Both results are reset first, so an empty list of paths
// gives no definitions and opens no window.
void RunImportWizard(NimUIWindow* mainWindow, const std::vector<GPathName>& paths,
                     GTable<GQXMTExpandedHotfolder>& definitions, bool& openEditors) {
  definitions.RemoveAll();
  openEditors = false;
  if (paths.empty()) return;
  GQXMUImportHFWizard wizard(mainWindow, paths);
  wizard.RunModal();
  // The definitions are copied because the wizard's own list ends with this function. After a
  // cancel that gives up everything, the copy is empty.
  definitions.CopyFrom(wizard.GetImported());
  openEditors = wizard.GetOpenEditors();
}
