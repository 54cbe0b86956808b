/*
 * Backs the editing of one hot folder: a typical setter compares the new value with the one in
 * mData, returns when they are equal, and otherwise stores it and announces the changed field
 * through Notify. Data is changed before the notice goes out, so a listener that reads back gets
 * the new state. The selected action list and font folder are indices kept beside the data, and
 * the methods that change those lists also keep the indices in step. Construction sets up the
 * error tool and colour model first, then fills gaps in the data with defaults while the error
 * tool is suspended.
 */
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"

#include "common/settings/GQXCColorManagementSettings.h"
#include "common/settings/GQXCEmailConfig.h"
#include "monitor/hotfolders/GQXMTEditorErrorTool.h"
#include "monitor/hotfolders/GQXMTHotFolderColorModel.h"
#include "monitor/tools/GQXMTColorProfileKinds.h"

namespace {

// Indexed by the editor's priority index, so the order has to match the numbers GetPriority
// returns.
constexpr int32_t kPriorities[] = {GQXCDataExtended::kPriorityLow, GQXCDataExtended::kPriorityNormal,
                                   GQXCDataExtended::kPriorityHigh};
// The history logging indices (0 the global preference, 1 on, 2 off) as the stored tri-state.
constexpr int32_t kHistoryLogging[] = {1, 2, 0};

// Default texts for naming conventions: kinds 0 to 2 use the first, kinds 3 and 4 the one ending
// in _log.
constexpr const char* kCurrentName = "%Current Document Name%";
constexpr const char* kCurrentLogName = "%Current Document Name%_log";
constexpr const char* kDefaultTemplateName = "ServerReportDefault.prefs";

// One counter for the whole process; the first serial handed out is 1.
int gSerialCounter = 1;

}  // namespace

int GQXMTHotFolderEditor::TakeSerial() { return gSerialCounter++; }

// The serial comes from the caller and is not taken from the counter here. The font folder
// selection starts at -1, so selecting folder 0 counts as a change when the hot folder has font
// folders and does nothing when it has none.
GQXMTHotFolderEditor::GQXMTHotFolderEditor(const GQXCDataExtended& data, int serial)
    : mData(data),
      mActionListSelection(0),
      mFontFolderSelection(-1),
      mSerial(serial),
      mErrorTool(nullptr),
      mColorModel(nullptr),
      mOwnsColorModel(true) {
  mErrorTool = new GQXMTEditorErrorTool(this, mData.GetErrorStringIDs(), mData.GetWarningStringIDs());
  mColorModel = new GQXMTHotFolderColorModel(this);
  // Stays suspended until the defaults are in, because filling them goes through the editor's own
  // selection and profile methods. Resume below has to stay paired with this call.
  mErrorTool->Suspend();
  SelectFontFolder(0);
  ApplyInitialDefaults();
  // Comes after the defaults so that the cached colour values include profiles chosen there.
  mColorModel->Refresh();
  mErrorTool->Resume();
}

// Takes over the other editor's data and selections without applying the defaults again. The error
// tool is copied but bound to this editor, while the colour model is built afresh and filled by
// Refresh.
GQXMTHotFolderEditor::GQXMTHotFolderEditor(const GQXMTHotFolderEditor& other, int serial)
    : mData(other.mData),
      mActionListSelection(other.mActionListSelection),
      mFontFolderSelection(other.mFontFolderSelection),
      mSerial(serial),
      mErrorTool(nullptr),
      mColorModel(nullptr),
      mOwnsColorModel(true) {
  mErrorTool = new GQXMTEditorErrorTool(*other.mErrorTool, this);
  mColorModel = new GQXMTHotFolderColorModel(this);
  mColorModel->Refresh();
}

GQXMTHotFolderEditor::~GQXMTHotFolderEditor() {
  delete mErrorTool;
  mErrorTool = nullptr;
  // Both constructors start out owning the model; once the flag is cleared, deleting it is left to
  // someone else.
  if (mOwnsColorModel) delete mColorModel;
  mColorModel = nullptr;
}

// Fills only what is empty: a report layout or colour profile that is already named is kept.
void GQXMTHotFolderEditor::ApplyInitialDefaults() {
  if (mData.GetPdfReportLayoutPath().IsEmpty()) {
    std::vector<GString> names;
    std::vector<GPathName> paths;
    GetReportTemplates(names, paths);
    // -1 means no match yet. The loop ends at the first template with the default leaf name;
    // without one, index 0 is selected.
    int found = -1;
    for (size_t i = 0; i < paths.size() && found < 0; ++i)
      if (paths[i].GetLeafName() == GString(kDefaultTemplateName)) found = static_cast<int>(i);
    SelectReportTemplate(found >= 0 ? found : 0);
  }
  // Image profiles are handled separately only when objects have differing settings. The
  // other-data set is always included, since it also serves all objects.
  std::vector<int32_t> types;
  if (mData.GetColorManagementObjectType() != GQXCColorManagementSettings::kAllObjectsSame)
    types.push_back(GQXCColorManagementSettings::kImageData);
  types.push_back(GQXCColorManagementSettings::kOtherData);
  for (int32_t type : types) {
    for (int selector = 0; selector < 8; ++selector) {
      if (GetCurrentProfileIndex(type, selector) >= 0) continue;
      // A profile that has a name but no index is left alone, so the reference is not lost. Only a
      // slot with neither gets entry 0.
      if (!GQXMTProfileOfKind(mData.GetColorManagementSettings(), type, selector).GetLeafName().IsEmpty()) continue;
      SetProfileByIndex(type, selector, 0);
    }
  }
}

// --- General -----------------------------------------------------------------------------------

void GQXMTHotFolderEditor::SetName(const GString& name) {
  if (name == mData.GetName()) return;
  mData.SetName(name);
  Notify(eHFE_Name);
}

void GQXMTHotFolderEditor::SetDescription(const GString& description) {
  if (description == mData.GetDescription()) return;
  mData.SetDescription(description);
  Notify(eHFE_Description);
}

void GQXMTHotFolderEditor::SetActive(bool active) {
  if (active == mData.GetActive()) return;
  mData.SetActive(active);
  Notify(eHFE_Active);
}

// A stored value that is neither low nor high reads as 1, normal.
int GQXMTHotFolderEditor::GetPriority() const {
  switch (mData.GetPriority()) {
    case GQXCDataExtended::kPriorityLow:
      return 0;
    case GQXCDataExtended::kPriorityHigh:
      return 2;
    default:
      return 1;
  }
}

void GQXMTHotFolderEditor::SetPriority(int index) {
  if (index < 0 || index > 2) {
    // A rejected index stores nothing but still sends the notice, so a control showing it can go
    // back to the stored value.
    Notify(eHFE_Priority);
    return;
  }
  // Compares indices, not stored values: an unknown stored priority already reads as 1, so
  // choosing 1 leaves it as it is.
  if (index == GetPriority()) return;
  mData.SetPriority(kPriorities[index]);
  Notify(eHFE_Priority);
}

// Searches the table backwards: a stored 2 gives index 1, a stored 0 gives index 2. An unknown
// value falls back to 0, the global preference.
int GQXMTHotFolderEditor::GetHistoryLogging() const {
  for (int index = 0; index < 3; ++index)
    if (kHistoryLogging[index] == mData.GetHistoryLogging()) return index;
  return 0;
}

void GQXMTHotFolderEditor::SetHistoryLogging(int index) {
  if (index < 0 || index > 2) {
    Notify(eHFE_HistoryLogging);
    return;
  }
  if (kHistoryLogging[index] == mData.GetHistoryLogging()) return;
  mData.SetHistoryLogging(kHistoryLogging[index]);
  Notify(eHFE_HistoryLogging);
}

void GQXMTHotFolderEditor::SetVouchedPDFSettings(int index) {
  // Out-of-range input is not refused here: 1 and 2 are stored as given, and anything else, such
  // as 0 or 7, becomes "keep unchanged".
  const int32_t value = index == 1 || index == 2 ? index : GQXCDataBasic::kKeepDocumentStatusUnchanged;
  if (value == mData.GetVouchedPDFSettings()) return;
  mData.SetVouchedPDFSettings(value);
  Notify(eHFE_VouchedPDFSettings);
}

void GQXMTHotFolderEditor::SetChangePdfProfileToHotFolderPdfProfile(bool change) {
  if (change == mData.GetChangePdfProfileToHotFolderPdfProfile()) return;
  mData.SetChangePdfProfileToHotFolderPdfProfile(change);
  Notify(eHFE_ChangePdfProfile);
}

void GQXMTHotFolderEditor::SetAllowRollbackToPreviousSession(bool allow) {
  if (allow == mData.GetAllowRollbackToPreviousSession()) return;
  mData.SetAllowRollbackToPreviousSession(allow);
  Notify(eHFE_AllowRollback);
}

void GQXMTHotFolderEditor::SetSessionComment(const GString& comment) {
  if (comment == mData.GetSessionComment()) return;
  mData.SetSessionComment(comment);
  Notify(eHFE_SessionComment);
}

bool GQXMTHotFolderEditor::GetNotifyFlag(int flag) const {
  switch (flag) {
    case eNotifySuccess:
      return mData.GetDocumentIsSuccessfullyProcessed();
    case eNotifyWarning:
      return mData.GetDocumentGeneratedWarning();
    case eNotifyError:
      return mData.GetDocumentGeneratedError();
    case eNotifyCriticalFailure:
      return mData.GetDocumentGeneratedCritFail();
    case eNotifyNonCriticalFailure:
      return mData.GetDocumentGeneratedNonCritFail();
    case eNotifyFixes:
      return mData.GetDocumentGeneratedFixes();
    case eNotifyNonPDF:
      return mData.GetDocumentWasNonPDF();
    default:
      return false;
  }
}

void GQXMTHotFolderEditor::SetNotifyFlag(int flag, bool on) {
  // Relies on the success and non-PDF flags being the lowest and highest. With this check, the
  // default branch below stands for the non-PDF flag alone; a flag added in between needs its own
  // case in both switches, or setting it would change the non-PDF value.
  if (flag < eNotifySuccess || flag > eNotifyNonPDF || on == GetNotifyFlag(flag)) return;
  switch (flag) {
    case eNotifySuccess:
      mData.SetDocumentIsSuccessfullyProcessed(on);
      break;
    case eNotifyWarning:
      mData.SetDocumentGeneratedWarning(on);
      break;
    case eNotifyError:
      mData.SetDocumentGeneratedError(on);
      break;
    case eNotifyCriticalFailure:
      mData.SetDocumentGeneratedCritFail(on);
      break;
    case eNotifyNonCriticalFailure:
      mData.SetDocumentGeneratedNonCritFail(on);
      break;
    case eNotifyFixes:
      mData.SetDocumentGeneratedFixes(on);
      break;
    default:
      mData.SetDocumentWasNonPDF(on);
      break;
  }
  // One event covers all the flags, so a listener has to read them all again.
  Notify(eHFE_NotifyFlags);
}

void GQXMTHotFolderEditor::SetNotificationEmailAddress(const GString& address) {
  if (address == mData.GetNotificationEmailAddress()) return;
  mData.SetNotificationEmailAddress(address);
  Notify(eHFE_NotificationAddress);
}

const GQXCEmailConfig& GQXMTHotFolderEditor::GetEmailConfig() const { return mData.GetEmailConfig(); }

void GQXMTHotFolderEditor::SetEmailConfig(const GQXCEmailConfig& config) {
  if (!mData.GetEmailConfig().NotEquals(config)) return;
  mData.SetEmailConfig(config);
  Notify(eHFE_EmailConfig);
}

bool GQXMTHotFolderEditor::HasPdfReport() const {
  // The report formats are bits of one mask, so PDF and XML can be switched independently.
  return (mData.GetReportOutputFormat() & GQXCDataBasic::kReportPDF) != 0;
}

void GQXMTHotFolderEditor::SetPdfReport(bool on) {
  if (on == HasPdfReport()) return;
  if (on)
    mData.AddReportOutputFormat(GQXCDataBasic::kReportPDF);
  else
    mData.RemoveReportOutputFormat(GQXCDataBasic::kReportPDF);
  Notify(eHFE_PdfReport);
}

bool GQXMTHotFolderEditor::HasXmlReport() const {
  return (mData.GetReportOutputFormat() & GQXCDataBasic::kReportXML) != 0;
}

void GQXMTHotFolderEditor::SetXmlReport(bool on) {
  if (on == HasXmlReport()) return;
  if (on)
    mData.AddReportOutputFormat(GQXCDataBasic::kReportXML);
  else
    mData.RemoveReportOutputFormat(GQXCDataBasic::kReportXML);
  Notify(eHFE_XmlReport);
}

void GQXMTHotFolderEditor::SetSubFolderHandling(int handling) {
  if (handling == mData.GetSubFolderHandling()) return;
  mData.SetSubFolderHandling(handling);
  Notify(eHFE_SubFolderHandling);
}

void GQXMTHotFolderEditor::SetRemoveEmptyFolders(bool remove) {
  if (remove == mData.GetRemoveEmptyFolders()) return;
  mData.SetRemoveEmptyFolders(remove);
  Notify(eHFE_RemoveEmptyFolders);
}

void GQXMTHotFolderEditor::SetOptimisation(int optimisation) {
  if (optimisation == mData.GetOptimisation()) return;
  mData.SetOptimisation(optimisation);
  Notify(eHFE_Optimisation);
}

void GQXMTHotFolderEditor::SetOverrideGeneralColorSettings(bool override) {
  if (override == mData.GetOverrideGeneralColorSettings()) return;
  mData.SetOverrideGeneralColorSettings(override);
  Notify(eHFE_OverrideColorSettings);
}

void GQXMTHotFolderEditor::GetNamingConvention(int kind, GString& out) const {
  // A kind outside 0 to 4 also ends up with a default: 5 gives the log text, -1 the plain one.
  out = kind >= 0 && kind <= 4 ? mData.GetNamingConventions().GetNamingConvention(kind) : GString();
  if (out.IsEmpty()) out = GString(kind >= 3 ? kCurrentLogName : kCurrentName);
}

void GQXMTHotFolderEditor::SetNamingConvention(int kind, const GString& text) {
  if (kind < 0 || kind > 4) return;
  GString current;
  GetNamingConvention(kind, current);
  // Empty text means a return to the default. The comparison uses the effective name, so entering
  // the default while nothing is stored writes nothing.
  const GString wanted = text.IsEmpty() ? GString(kind >= 3 ? kCurrentLogName : kCurrentName) : text;
  const bool differs = wanted != current;
  if (differs) mData.SetNamingConvention(kind, wanted);
  // Clearing the text notifies even without a change: for kind 3 with the default in force, the
  // field is empty while the name is still "%Current Document Name%_log" and has to be shown
  // again.
  if (differs || text.IsEmpty()) Notify(eHFE_NamingConvention);
}

// --- Action lists, PDF profile, font folders ---------------------------------------------------

void GQXMTHotFolderEditor::AddActionLists(const GTable<GPathName>& paths) {
  if (paths.IsEmpty()) return;
  for (const GPathName& path : paths) mData.AddActionList(path);
  // The last list of the table becomes the selection.
  mActionListSelection = GetActionListCount() - 1;
  Notify(eHFE_ActionLists);
  Notify(eHFE_ActionListSelection);
}

void GQXMTHotFolderEditor::RemoveSelectedActionList() {
  if (mActionListSelection < 0 || mActionListSelection >= GetActionListCount()) return;
  mData.RemoveActionList(mActionListSelection);
  // The index normally stays and now means the following list. Removing the last of three (index
  // 2) leaves two, so it steps back to 1; removing the only list gives -1, no selection.
  if (mActionListSelection == GetActionListCount()) --mActionListSelection;
  Notify(eHFE_ActionLists);
  Notify(eHFE_ActionListSelection);
}

void GQXMTHotFolderEditor::MoveSelectedActionListUp() {
  if (mActionListSelection <= 0 || mActionListSelection >= GetActionListCount()) return;
  mData.MoveActionList(mActionListSelection, mActionListSelection - 1);
  // The selection follows the moved list, so repeated calls carry the same one further up.
  --mActionListSelection;
  Notify(eHFE_ActionLists);
  Notify(eHFE_ActionListSelection);
}

void GQXMTHotFolderEditor::MoveSelectedActionListDown() {
  if (mActionListSelection < 0 || mActionListSelection + 1 >= GetActionListCount()) return;
  mData.MoveActionList(mActionListSelection, mActionListSelection + 1);
  ++mActionListSelection;
  Notify(eHFE_ActionLists);
  Notify(eHFE_ActionListSelection);
}

void GQXMTHotFolderEditor::SelectActionList(int index) {
  // A negative index becomes 0 while there are lists. There is no upper limit here; the remove and
  // move methods check the range themselves.
  if (index < 0 && GetActionListCount() > 0) index = 0;
  if (index == mActionListSelection) return;
  mActionListSelection = index;
  Notify(eHFE_ActionListSelection);
}

void GQXMTHotFolderEditor::SetPdfProfile(const GPathName& path) {
  if (path == mData.GetPdfProfile()) return;
  mData.SetPdfProfile(path);
  Notify(eHFE_PdfProfile);
}

void GQXMTHotFolderEditor::ClearPdfProfile() {
  if (mData.GetPdfProfile().IsEmpty()) return;
  mData.ClearPdfProfile();
  Notify(eHFE_PdfProfile);
}

void GQXMTHotFolderEditor::GetFontFolderTexts(GTable<GString>& out) const {
  // Rebuilt in stored order, so a position in the result matches the font folder selection.
  out.RemoveAll();
  for (const GPathName& folder : mData.GetFontFolderPaths()) out.Append(folder.GetNativePath());
}

void GQXMTHotFolderEditor::AddFontFolder(const GPathName& path) {
  // A folder is listed only once: adding one that is present just selects it.
  const int present = mData.GetFontFolderPaths().Find(path);
  if (present >= 0) {
    SelectFontFolder(present);
    return;
  }
  mData.AddFontFolderPath(path);
  // The list is announced before the selection, so the new entry is known when its index arrives.
  Notify(eHFE_FontFolders);
  SelectFontFolder(mData.GetFontFolderPaths().Count() - 1);
}

void GQXMTHotFolderEditor::RemoveSelectedFontFolder() {
  const int count = mData.GetFontFolderPaths().Count();
  if (mFontFolderSelection < 0 || mFontFolderSelection >= count) return;
  mData.RemoveFontFolderPath(mFontFolderSelection);
  // The count is from before the removal. With three folders and index 1 selected, the index stays
  // but now means another folder; SelectFontFolder would see no change, so the notice is sent
  // directly. With index 2, the new last folder, 1, is selected.
  if (mFontFolderSelection < count - 1)
    Notify(eHFE_FontFolderSelection);
  else
    SelectFontFolder(count - 2);
  Notify(eHFE_FontFolders);
}

void GQXMTHotFolderEditor::SelectFontFolder(int index) {
  const int count = mData.GetFontFolderPaths().Count();
  // Past the end means the last folder, negative means the first, and an empty list always gives
  // -1.
  if (index >= count) index = count - 1;
  if (index < 0) index = count > 0 ? 0 : -1;
  if (index == mFontFolderSelection) return;
  mFontFolderSelection = index;
  Notify(eHFE_FontFolderSelection);
}
