/*
 * Shows the hot folder's own font folders in a list and turns button presses and list selections
 * into calls on the hot folder editor. The handlers do not change the list themselves:
 * ListenToMessage passes the request to the editor, and Update refills the list or moves the
 * selection when it is called with the matching property. mRefreshing is held during Update so
 * that messages raised by the refill are not taken for the user's choice, and mBuilt keeps the
 * handlers quiet until the constructor is done.
 */
#include "monitor/config/GQXMUEditorPaneFonts.h"

#include <vector>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIAreaLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/config/GQXMUEditorStrings.h"
#include "monitor/config/GQXMUPreferencesOpener.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/widgets/GauFilePanels.h"
#include "monitor/widgets/GauHelpHandlerListener.h"
#include "monitor/widgets/GauListBox.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;
using Editor = GQXMTHotFolderEditor;

namespace {
// The page number handed to GQXMUOpenPreferences; it has to follow that function's numbering.
constexpr int32_t kFontFolderPage = 5;
}  // namespace

GQXMUEditorPaneFonts::GQXMUEditorPaneFonts(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor,
                                           NimUIPane* containingPane)
    : GQXMUEditorPane(window, editor, containingPane) {
  SetTitle(WStringToGString(GQXMUEditorText(41001300)));
  SetHelpTextId(41002576);

  auto* own = new NimUIPaneLabelledGroup(this, 0, GQXMUEditorText(41001301));
  mList = new GauListBox(own, 0, 1);
  mAdd = new NimUIPaneButton(own, 0, GQXMUEditorText(41001303));
  mRemove = new NimUIPaneButton(own, 0, GQXMUEditorText(41001304));
  auto* buttons = new NimUIBoxLayout(1, 0, 5);
  buttons->AddPane(mAdd, 0, 0, 0);
  buttons->AddPane(mRemove, 0, 0, 0);
  buttons->AddLayout(new NimUIAreaLayout(0, 0), 1);
  auto* ownRow = new NimUIBoxLayout(0, 5, 5);
  ownRow->AddPane(mList, 1, 0, 0);
  ownRow->AddLayout(buttons, 0);
  own->SetLayout(ownRow);

  auto* general = new NimUIPaneLabelledGroup(this, 0, GQXMUEditorText(41001302));
  auto* text = new NimUIPaneStaticText(general, 0, GQXMUEditorText(41001305), 0);
  text->SetWordWrap(true);
  text->SetMinimumSizeFloor(250, 0);
  mModify = new NimUIPaneButton(general, 0, GQXMUEditorText(41001306));
  auto* generalRow = new NimUIBoxLayout(0, 5, 5);
  generalRow->AddPane(text, 0, 0, 0);
  generalRow->AddLayout(new NimUIAreaLayout(0, 0), 1);
  generalRow->AddPane(mModify, 0, 1, 1);
  general->SetLayout(generalRow);

  auto* page = new NimUIBoxLayout(1, 5, 5);
  page->AddPane(own, 1, 0, 0);
  page->AddPane(general, 0, 0, 0);
  SetLayout(page);

  GauSetHelpText(mAdd, 41002577);
  GauSetHelpText(mRemove, 41002578);
  GauSetHelpText(mModify, 41002579);
  // The casts give the braced list one element type; with mixed pointer types the loop would not
  // compile.
  for (NimUIPane* control : {static_cast<NimUIPane*>(mList), static_cast<NimUIPane*>(mAdd),
                             static_cast<NimUIPane*>(mRemove), static_cast<NimUIPane*>(mModify)}) {
    control->AddListener(this);
  }
  mBuilt = true;
}

GQXMUEditorPaneFonts::~GQXMUEditorPaneFonts() {
  GauRemoveHelpPane(mAdd);
  GauRemoveHelpPane(mRemove);
  GauRemoveHelpPane(mModify);
}

void GQXMUEditorPaneFonts::Update(GSubject* subject, int property) {
  if (!IsOwnEditor(subject)) return;
  const bool all = property == Editor::eHFE_All;
  // The old value is kept and put back, so an Update nested in another one does not clear the flag
  // while the outer one is still filling the list.
  const bool wasRefreshing = mRefreshing;
  mRefreshing = true;
  if (all || property == Editor::eHFE_FontFolders) {
    // Read before RemoveAll, which takes the selection with it. For eHFE_All the next block then
    // replaces this index with the editor's own selection.
    const int32_t remembered = mList->GetSelectedIndex();
    GTable<GString> folders;
    mEditor->GetFontFolderTexts(folders);
    std::vector<std::u16string> texts;
    for (const GString& folder : folders) texts.push_back(GStringToWString(folder));
    mList->RemoveAll();
    mList->SetItems(texts);
    mList->ClearSelection();
    if (remembered < 0) {
      mRemove->Disable();
    } else {
      mList->SelectIndex(remembered);
      mRemove->Enable();
    }
  }
  if (all || property == Editor::eHFE_FontFolderSelection) {
    // Cleared first, so that a negative selection from the editor leaves no row marked.
    mList->ClearSelection();
    const int32_t selection = mEditor->GetFontFolderSelection();
    if (selection < 0) {
      mRemove->Disable();
    } else {
      mList->SelectIndex(selection);
      mRemove->Enable();
    }
  }
  mRefreshing = wasRefreshing;
}

bool GQXMUEditorPaneFonts::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                           NimSys::BroadcastParameter* parameter) {
  // A null pane skips the branches below, but the message still reaches the base class at the end.
  NimUIPane* pane = mBuilt && !mRefreshing ? NimUIPane::AsPane(sender) : nullptr;
  const bool hit = message == FourCharCode("phit");
  if (pane == nullptr) {
    // Not one of the page's controls, or the page's own refresh.
  } else if (pane == mList && (message == FourCharCode("pclc") || message == GauListBox::kSelectionChanged)) {
    mEditor->SelectFontFolder(mList->GetSelectedIndex());
  } else if (pane == mAdd && hit) {
    GPathName folder;
    // The editor is touched only if the panel reports a choice; otherwise the folder is dropped.
    if (GauChooseFolder(folder, GQXMUEditorText(41001307))) mEditor->AddFontFolder(folder);
  } else if (pane == mRemove && hit) {
    mEditor->RemoveSelectedFontFolder();
  } else if (pane == mModify && hit) {
    GQXMUOpenPreferences(kFontFolderPage);
  }
  return GQXMUEditorPane::ListenToMessage(sender, message, parameter);
}
