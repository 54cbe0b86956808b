/*
 * Edits the ordered action lists of a hot folder and its single PDF profile. ListenToMessage turns
 * button presses and list selections into calls on the hot folder editor, and Update redraws the
 * part that the reported property names. New files come from RunChooser, which asks the profile
 * library's dialog and turns to a file panel if that dialog is not available. A message is acted
 * on only when the page is built, is not refreshing itself and no other message is being handled,
 * which mBuilt, mRefreshing and the process-wide gHandling record.
 */
#include "monitor/config/GQXMUEditorPaneMutators.h"

#include <vector>

#include "base/string/GString.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/image/NimUIPaneImagePushButton.h"
#include "gui/layout/NimUIAreaLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUIGridLayout.h"
#include "gui/pane/NimUIPaneImp.h"
#include "monitor/config/GQXMUEditorStrings.h"
#include "monitor/config/GauLimiterLayout.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/widgets/GauFilePanels.h"
#include "monitor/widgets/GauHelpHandlerListener.h"
#include "monitor/widgets/GauListBox.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "platform/profilelib/CQMLibrary.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;
using Editor = GQXMTHotFolderEditor;

namespace {
const char* const kImageGroup = "QXME";
// A format with one slot: the constructor fills it with an empty string, the Show methods with the
// text the editor returns.
constexpr int32_t kCreatedBy = 41001203;

// A chooser runs its own event loop, in which a second press of Add would reach the page again;
// one flag for the process, because the chooser is the library's one modal dialog.
bool gHandling = false;

// Leading blanks, tabs, line feeds, vertical tabs, carriage returns and backspaces go.
std::u16string TrimLeft(const std::u16string& text) {
  // Ends at the first unit that is not in the list, so "\n  Fix" gives 3 and leaves "Fix". Text
  // made only of such units runs to the end and returns empty, which the callers replace with a
  // standard text. Trailing blanks stay.
  size_t first = 0;
  while (first < text.size()) {
    const char16_t unit = text[first];
    if (unit != u' ' && unit != u'\t' && unit != u'\n' && unit != u'\v' && unit != u'\r' && unit != u'\b') break;
    ++first;
  }
  return text.substr(first);
}

// The chosen paths of the library's chooser: its text, UTF-16 in the machine's order, one path
// per line.
void SplitChosen(const std::u16string& text, GTable<GPathName>& paths) {
  // For "a\nb\n" the passes start at 0, 2 and 4. The last one finds an empty piece and adds
  // nothing, so a closing line feed or an empty line yields no path. The step to end + 1 takes
  // start past the size and ends the loop, also for empty text.
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    if (end > start) paths.Append(GPathName(WStringToGString(text.substr(start, end - start))));
    start = end + 1;
  }
}
}  // namespace

// Returns true only with at least one path in the table, so a caller may read paths[0] without a
// check; after false the table is empty. Any kind other than ePdfProfile is treated as an action
// list. The start folder reaches only the file panel, because the request to the library carries
// no folder.
bool GQXMUEditorPaneMutators::RunChooser(int32_t kind, GTable<GPathName>& paths, const GPathName& startFolder) {
  paths.RemoveAll();
  std::vector<char16_t> buffer(32768);
  CQM_StringOut chosen{};
  chosen.size = sizeof chosen;
  chosen.buffer = buffer.data();
  // The length is given in bytes, not in units: 32768 units of two bytes make 65536.
  chosen.length = static_cast<int32_t>(buffer.size() * sizeof(char16_t));
  CQM_ChooserDialogParams request{};
  request.size = sizeof request;
  request.kind = kind == ePdfProfile ? CQM_KIND_PROFILE : CQM_KIND_ACTION_LIST;
  request.encoding = CQM_ENC_UTF16;
  request.chosen = &chosen;
  const CQM_Result result = CQM_ShowMutatorChooserDialog(&request);
  // Only this result leads to the file panel. Any other failure ends below with false and shows no
  // second dialog.
  if (result == CQM_ERR_NOT_AVAILABLE) {
    GauFileTypeRecord type;
    type.description = GQXMUEditorText(kind == ePdfProfile ? 41001202 : 41001201);
    type.extension = kind == ePdfProfile ? u"qxprofile" : u"qxactions";
    std::vector<GPathName> files;
    if (!GauOpenFilesPanelOf(files, GQXMUEditorText(kind == ePdfProfile ? 41001202 : 41001201), &type, startFolder))
      return false;
    for (const GPathName& file : files) paths.Append(file);
    return !paths.IsEmpty();
  }
  // The sign has to be tested before the cast below, where a negative length would turn into a
  // huge unsigned number.
  if (result != CQM_OK || chosen.length <= 0) return false;
  // The library reports bytes again, so 10 becomes 5 units and an odd byte is dropped. The cap
  // keeps the string within the buffer, even if the reported length is larger than it.
  const size_t units = std::min(buffer.size(), static_cast<size_t>(chosen.length) / sizeof(char16_t));
  SplitChosen(std::u16string(buffer.data(), units), paths);
  return !paths.IsEmpty();
}

GQXMUEditorPaneMutators::GQXMUEditorPaneMutators(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor,
                                                 NimUIPane* containingPane)
    : GQXMUEditorPane(window, editor, containingPane) {
  SetTitle(WStringToGString(GQXMUEditorText(41001200)));
  SetHelpTextId(41002548);
  const std::u16string createdBy = GQXMUEditorFormat(kCreatedBy, std::u16string());

  auto* lists = new NimUIPaneLabelledGroup(this, 0, GQXMUEditorText(41001201));
  mList = new GauListBox(lists, 0, 1);
  mListAuthor = new NimUIPaneStaticText(lists, 0, createdBy, 0);
  mListDescription = new NimUIPaneEditText(lists, 0, true);
  mListDescription->SetReadOnly(true);
  mListLocation = new NimUIPaneDataEntry(lists, 0);
  // The location is for display only: the field is disabled and ListenToMessage has no branch for
  // it.
  mListLocation->Disable();
  mUp = new NimUIPaneImagePushButton(lists, 0, "Up", kImageGroup);
  mDown = new NimUIPaneImagePushButton(lists, 0, "Down", kImageGroup);
  mAddList = new NimUIPaneImagePushButton(lists, 0, "Add", kImageGroup);
  mRemoveList = new NimUIPaneImagePushButton(lists, 0, "Remove", kImageGroup);
  for (NimUIPane* control :
       {static_cast<NimUIPane*>(mList), static_cast<NimUIPane*>(mUp), static_cast<NimUIPane*>(mDown),
        static_cast<NimUIPane*>(mAddList), static_cast<NimUIPane*>(mRemoveList)}) {
    control->AddListener(this);
  }
  auto* listButtons = new NimUIBoxLayout(0, 0, 5);
  listButtons->AddPane(mUp, 0, 1, 1);
  listButtons->AddPane(mDown, 0, 1, 1);
  listButtons->AddLayout(new NimUIAreaLayout(0, 0), 1);
  listButtons->AddPane(mAddList, 0, 1, 1);
  listButtons->AddPane(mRemoveList, 0, 1, 1);
  auto* listLeft = new NimUIBoxLayout(1, 5, 5);
  // An empty text takes the first place, as mListAuthor does on the right, so the list and the
  // description are both second in their columns.
  listLeft->AddPane(new NimUIPaneStaticText(lists, 0, std::u16string(), 0), 0, 0, 0);
  listLeft->AddLayout(new GauLimiterLayout(mList, 0, 0), 1);
  listLeft->AddLayout(listButtons, 0);
  auto* listRight = new NimUIBoxLayout(1, 5, 5);
  listRight->AddPane(mListAuthor, 0, 0, 0);
  listRight->AddPane(mListDescription, 1, 0, 0);
  listRight->AddLayout(new GauLimiterLayout(mListLocation, 0, 0), 0);
  auto* listColumns = new NimUIGridLayout(2, 1, 0, 5);
  listColumns->SetCell(0, 0, listLeft);
  listColumns->SetCell(1, 0, listRight);
  listColumns->SetRowWeight(0, 1);
  lists->SetLayout(listColumns);

  auto* profile = new NimUIPaneLabelledGroup(this, 0, GQXMUEditorText(41001202));
  mProfileName = new NimUIPaneDataEntry(profile, 0);
  mProfileName->Disable();
  mProfileLocation = new NimUIPaneDataEntry(profile, 0);
  mProfileLocation->Disable();
  mProfileAuthor = new NimUIPaneStaticText(profile, 0, createdBy, 0);
  mProfileDescription = new NimUIPaneEditText(profile, 0, true);
  mProfileDescription->SetReadOnly(true);
  // Its "Created by" line shows only with a profile: the description is named after its group.
  mProfileDescription->GetImp()->SetAccessibleName(GQXMUEditorText(41001202));
  mAddProfile = new NimUIPaneImagePushButton(profile, 0, "Add", kImageGroup);
  mRemoveProfile = new NimUIPaneImagePushButton(profile, 0, "Remove", kImageGroup);
  mAddProfile->AddListener(this);
  mRemoveProfile->AddListener(this);
  auto* profileButtons = new NimUIBoxLayout(0, 0, 5);
  profileButtons->AddLayout(new NimUIAreaLayout(0, 0), 1);
  profileButtons->AddPane(mAddProfile, 0, 1, 1);
  profileButtons->AddPane(mRemoveProfile, 0, 1, 1);
  auto* profileLeft = new NimUIBoxLayout(1, 5, 5);
  profileLeft->AddPane(new NimUIPaneStaticText(profile, 0, std::u16string(), 0), 0, 0, 0);
  profileLeft->AddLayout(new GauLimiterLayout(mProfileName, 0, 0), 0);
  profileLeft->AddLayout(profileButtons, 0);
  profileLeft->AddLayout(new NimUIAreaLayout(0, 0), 1);
  auto* profileRight = new NimUIBoxLayout(1, 5, 5);
  profileRight->AddPane(mProfileAuthor, 0, 0, 0);
  profileRight->AddPane(mProfileDescription, 1, 0, 0);
  profileRight->AddLayout(new GauLimiterLayout(mProfileLocation, 0, 0), 0);
  auto* profileColumns = new NimUIGridLayout(2, 1, 0, 5);
  profileColumns->SetCell(0, 0, profileLeft);
  profileColumns->SetCell(1, 0, profileRight);
  profileColumns->SetRowWeight(0, 1);
  profile->SetLayout(profileColumns);

  auto* page = new NimUIBoxLayout(1, 5, 5);
  page->AddPane(lists, 1, 0, 0);
  page->AddPane(profile, 1, 0, 0);
  SetLayout(page);

  GauSetHelpText(mList, 41002549);
  GauSetHelpText(mListAuthor, 41002550);
  GauSetHelpText(mUp, 41002551);
  GauSetHelpText(mDown, 41002552);
  GauSetHelpText(mAddList, 41002553);
  GauSetHelpText(mRemoveList, 41002554);
  GauSetHelpText(mProfileName, 41002555);
  GauSetHelpText(mProfileAuthor, 41002556);
  GauSetHelpText(mAddProfile, 41002557);
  GauSetHelpText(mRemoveProfile, 41002558);
  // Set last: until here ListenToMessage ignores what the controls send and only passes it to the
  // base class.
  mBuilt = true;
}

GQXMUEditorPaneMutators::~GQXMUEditorPaneMutators() {
  // These ten are the controls that received a help text in the constructor; the two lists have to
  // change together.
  for (NimUIPane* control :
       {static_cast<NimUIPane*>(mList), static_cast<NimUIPane*>(mListAuthor), static_cast<NimUIPane*>(mUp),
        static_cast<NimUIPane*>(mDown), static_cast<NimUIPane*>(mAddList), static_cast<NimUIPane*>(mRemoveList),
        static_cast<NimUIPane*>(mProfileName), static_cast<NimUIPane*>(mProfileAuthor),
        static_cast<NimUIPane*>(mAddProfile), static_cast<NimUIPane*>(mRemoveProfile)}) {
    GauRemoveHelpPane(control);
  }
}

// Decides from the position which moves are possible. With three entries, selection 0 allows only
// Down, 1 allows both and 2 only Up; a single entry can be removed but not moved. A selection of
// -1, or one past the end, switches all three buttons off, while Add stays usable in each case.
void GQXMUEditorPaneMutators::SetButtonStates(int32_t selection, int32_t count) {
  if (selection < 0 || selection >= count) {
    mUp->Disable();
    mDown->Disable();
    mRemoveList->Disable();
  } else {
    mUp->SetEnabled(selection != 0);
    mDown->SetEnabled(selection != count - 1);
    mRemoveList->Enable();
  }
  mAddList->Enable();
}

void GQXMUEditorPaneMutators::ShowActionLists() {
  GTable<GString> names;
  mEditor->GetActionListNames(names);
  // Selection and count come from the editor, not from the list box, which still shows the old
  // entries at this point.
  SetButtonStates(mEditor->GetActionListSelection(), names.Count());
  std::vector<std::u16string> texts;
  // The texts keep the editor's order, so an editor index is also a row of the list box and can be
  // passed to SelectIndex as it is.
  for (const GString& name : names) texts.push_back(GStringToWString(name));
  mList->DetachModel();
  mList->RemoveAll();
  mList->AttachModel();
  mList->SetItems(texts);
  const int32_t selection = mEditor->GetActionListSelection();
  if (selection >= 0) mList->SelectIndex(selection);
}

void GQXMUEditorPaneMutators::ShowActionListSelection() {
  const int32_t selection = mEditor->GetActionListSelection();
  // Without a selection the author and the location disappear, but the description stays visible
  // and carries the notice.
  if (selection < 0) {
    mListAuthor->Hide();
    mListDescription->SetText(GQXMUEditorText(41001205));
    mListLocation->Hide();
  } else {
    // When the user's own click caused the change, the row is already right, and clearing and
    // selecting it again is spared.
    if (mList->GetSelectedIndex() != selection) {
      mList->ClearSelection();
      mList->SelectIndex(selection);
    }
    GString title;
    GString fourth;
    // Going by their use here, the first string fills the created-by line and the second is the
    // description.
    mEditor->GetSelectedActionListTitle(title, fourth);
    mListAuthor->SetText(GQXMUEditorFormat(kCreatedBy, GStringToWString(title)));
    mListAuthor->Show();
    const std::u16string description = TrimLeft(GStringToWString(fourth));
    mListDescription->SetText(description.empty() ? GQXMUEditorText(41001206) : description);
    mListLocation->SetText(GStringToWString(mEditor->GetActionListText(selection)));
    mListLocation->Show();
  }
  GTable<GString> names;
  mEditor->GetActionListNames(names);
  // A change of selection alone does not pass through ShowActionLists, so the buttons are set here
  // too: going from row 0 to row 1 has to enable Up.
  SetButtonStates(selection, names.Count());
}

void GQXMUEditorPaneMutators::ShowPdfProfile() {
  // Without a profile the library has nothing to name and the editor answers its invalid-profile
  // text; the page shows that no profile is selected instead.
  const bool none = mEditor->GetPdfProfile().IsEmpty();
  const GString name = none ? GString() : mEditor->GetPdfProfileName();
  mProfileName->SetText(GStringToWString(name));
  // The name is tested rather than none, so a profile whose name comes back empty is shown as no
  // profile as well, and Remove is disabled with it.
  if (name.IsEmpty()) {
    mProfileAuthor->Hide();
    mProfileDescription->SetText(GQXMUEditorText(41001204));
    mProfileLocation->Hide();
    mRemoveProfile->Disable();
    return;
  }
  GString title;
  GString fourth;
  mEditor->GetPdfProfileTitle(title, fourth);
  mProfileAuthor->SetText(GQXMUEditorFormat(kCreatedBy, GStringToWString(title)));
  mProfileAuthor->Show();
  const std::u16string description = TrimLeft(GStringToWString(fourth));
  mProfileDescription->SetText(description.empty() ? GQXMUEditorText(41001206) : description);
  mProfileLocation->SetText(GStringToWString(mEditor->GetPdfProfileText()));
  mProfileLocation->Show();
  mRemoveProfile->Enable();
}

void GQXMUEditorPaneMutators::Update(GSubject* subject, int property) {
  if (!IsOwnEditor(subject)) return;
  const bool all = property == Editor::eHFE_All;
  const bool wasRefreshing = mRefreshing;
  mRefreshing = true;
  // The destructor puts the flag back on every way out, an exception included. It restores the
  // earlier value instead of false, so a nested Update leaves the outer one protected.
  struct Restore {
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{mRefreshing, wasRefreshing};
  // The order matters for eHFE_All: the list must hold the new rows before ShowActionListSelection
  // compares and selects one of them.
  if (all || property == Editor::eHFE_ActionLists) ShowActionLists();
  if (all || property == Editor::eHFE_ActionListSelection) ShowActionListSelection();
  if (all || property == Editor::eHFE_PdfProfile) ShowPdfProfile();
}

bool GQXMUEditorPaneMutators::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                              NimSys::BroadcastParameter* parameter) {
  // While a chooser is open gHandling is set, so messages from its event loop get a null pane here
  // and go straight to the base class. As the flag is shared, this holds for every page of this
  // class, not just the one that opened the chooser.
  NimUIPane* pane = mBuilt && !gHandling && !mRefreshing ? NimUIPane::AsPane(sender) : nullptr;
  if (pane != nullptr) {
    gHandling = true;
    // Clears the flag when the block is left, also by an exception; otherwise no page of this
    // class would react again. Plain false is enough, since the block is entered only with the
    // flag clear.
    struct Release {
      ~Release() { gHandling = false; }
    } release;
    const bool hit = message == FourCharCode("phit");
    GTable<GPathName> paths;
    if (pane == mUp && hit) {
      mEditor->MoveSelectedActionListUp();
    } else if (pane == mDown && hit) {
      mEditor->MoveSelectedActionListDown();
    } else if (pane == mAddList && hit) {
      if (RunChooser(eActionList, paths)) mEditor->AddActionLists(paths);
    } else if (pane == mRemoveList && hit) {
      mEditor->RemoveSelectedActionList();
    } else if (pane == mAddProfile && hit) {
      // The chooser opens where the hot folder's profile is kept: its like is picked there.
      const GPathName profile = mEditor->GetPdfProfile();
      // A start folder is derived only from an existing profile. The dialog may return several
      // paths, but the hot folder keeps one profile, so the first is used.
      if (RunChooser(ePdfProfile, paths, profile.IsEmpty() ? GPathName() : profile.GetParent()))
        mEditor->SetPdfProfile(paths[0]);
    } else if (pane == mRemoveProfile && hit) {
      mEditor->ClearPdfProfile();
    } else if (pane == mList && message == GauListBox::kSelectionChanged) {
      // Reached only for selections made outside Update; those made by the Show methods are held
      // back by mRefreshing.
      mEditor->SelectActionList(mList->GetSelectedIndex());
    }
  }
  // Runs for handled and ignored messages alike, after this call has released gHandling.
  return GQXMUEditorPane::ListenToMessage(sender, message, parameter);
}
