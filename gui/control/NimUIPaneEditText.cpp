#include "gui/control/NimUIPaneEditText.h"

#include <algorithm>

#include "gui/command/NimUICommand.h"
#include "gui/control/NimUIControlImpFactory.h"
#include "gui/control/NimUIImpCast.h"
#include "gui/control/NimUIPaneEditTextImp.h"
#include "gui/menu/NimUIMenuItem.h"
#include "gui/menu/NimUIPopupMenu.h"
#include "gui/text/NimUIFrameworkTexts.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
std::u16string ClipboardTitle(const NimUIFrameworkTexts::Text& text) { return NimUIFrameworkTexts::Get(text); }
}  // namespace

NimUIPaneEditText::NimUIPaneEditText(NimUIPane* superPane, uint32_t id, bool wrap)
    : NimUIPane(superPane, id, nullptr, NimUIControlImpFactory::Get()->CreateEditTextImp(this)),
      mPreferredWidth(100),
      mPreferredHeight(100),
      mReadOnly(false),
      mEditTextImp(NimUIImpCast<NimUIPaneEditTextImp>(GetImp(), "NimUIPaneEditText")) {
  mEditTextImp->Create(superPane, GetImpRect(), wrap);
  CompleteConstruction();
  SetShowsToolTip(false);
}

uint32_t NimUIPaneEditText::GetPaneKind() const { return FourCharCode("etxt"); }

void NimUIPaneEditText::CalcMinimumSize(int32_t* width, int32_t* height) {
  // Lines that do not wrap (a list of paths) are not cut: the platform knows the longest line's
  // width, which the area asks for as far as the platform allows.
  int32_t bestWidth = 0;
  GetPlatformBestSize(&bestWidth, nullptr);
  if (width != nullptr) *width = std::max(mPreferredWidth + 20, bestWidth);
  if (height != nullptr) *height = mPreferredHeight;
}

void NimUIPaneEditText::SetPreferredSize(int32_t width, int32_t height) {
  mPreferredWidth = width;
  mPreferredHeight = height;
}

void NimUIPaneEditText::ValueEdited() { BroadcastMessage(FourCharCode("vale"), nullptr); }

void NimUIPaneEditText::SetReadOnly(bool readOnly) {
  if (readOnly == mReadOnly) return;
  mReadOnly = readOnly;
  mEditTextImp->SetReadOnly(readOnly);
}

void NimUIPaneEditText::InsertText(const std::u16string& text) { mEditTextImp->ReplaceSelection(text); }

void NimUIPaneEditText::SetCaret(int32_t position) { mEditTextImp->SetSelection(position, position); }

bool NimUIPaneEditText::HasSelection() const {
  int32_t start = 0;
  int32_t end = 0;
  mEditTextImp->GetSelection(&start, &end);
  return start != end;
}

bool NimUIPaneEditText::CanCut() const { return HasSelection() && !mReadOnly; }

void NimUIPaneEditText::LoadRichTextFile(const NimSys::NoxFileSpec& file) { mEditTextImp->LoadRichTextFile(file); }

bool NimUIPaneEditText::HandleKey(const NimUIKeyRecord& key) {
  // The text takes line breaks: Enter never presses the default button. Tab moves on to the next
  // control as in every other field, so that a user who tabs through a window can leave the text
  // (a tab character would only widen a description or a message).
  if (key.keyCode == kNimUIKeyReturn) return true;
  return NimUIPane::HandleKey(key);
}

bool NimUIPaneEditText::ObeyCommand(const NimUICommand& command) {
  if (command.code == FourCharCode("cut ")) {
    mEditTextImp->Cut();
    return true;
  }
  if (command.code == FourCharCode("copy")) {
    mEditTextImp->Copy();
    return true;
  }
  if (command.code == FourCharCode("past")) {
    mEditTextImp->Paste();
    return true;
  }
  // The font dialog is the editor's part; whoever else handles 'shfp' still hears it.
  if (command.code == FourCharCode("shfp")) mEditTextImp->ChooseFont();
  return NimUIPane::ObeyCommand(command);
}

bool NimUIPaneEditText::UpdateMenuItem(NimUIMenuItem* item) {
  if (item != nullptr && item->GetCommand() == FourCharCode("shfp")) {
    item->Enable();
    return true;
  }
  return NimUIPane::UpdateMenuItem(item);
}

void NimUIPaneEditText::SetupContextMenu(NimUIContextualMenu* menu, const NimUIPoint&) {
  if (menu == nullptr) return;
  menu->AddCommand(ClipboardTitle(NimUIFrameworkTexts::kClipboardCut), FourCharCode("cut "), CanCut());
  menu->AddCommand(ClipboardTitle(NimUIFrameworkTexts::kClipboardCopy), FourCharCode("copy"), HasSelection());
  menu->AddCommand(ClipboardTitle(NimUIFrameworkTexts::kClipboardPaste), FourCharCode("past"), !mReadOnly && mEditTextImp->CanPaste());
}

void NimUIPaneEditText::ExecuteContextMenu(uint32_t command) {
  NimUICommand chosen;
  chosen.code = command;
  ObeyCommand(chosen);
}
