/*
 * Keeps the text and selection of the headless fields and plays typing and clipboard commands on
 * them. Typing, cutting and pasting all end in ReplaceSelection, which changes the text, puts the
 * caret behind the inserted part and then reports ValueEdited. That needs 0 <= start <= end <=
 * text length, a range that SetSelection and SetText restore. The two fields differ in SetText:
 * the single-line one stays silent, the editor reports a change.
 */
#include "gui/testing/NimUITestTextImps.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "gui/dragdrop/NimUIClipboard.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/dragdrop/NimUIStringMimeData.h"
#include "gui/pane/NimUIPane.h"
#include "gui/testing/NimUITestControlImps.h"
#include "sysframework/core/NimSysConvert.h"
#include "sysframework/file/NoxFileSpec.h"

NimUIPaneImp* NimUITestControlImpFactory::CreateDataEntryImp(NimUIPane* pane) {
  return new NimUITestDataEntryImp(pane);
}
NimUIPaneImp* NimUITestControlImpFactory::CreateEditTextImp(NimUIPane* pane) { return new NimUITestEditTextImp(pane); }

namespace {
void PutOnClipboard(const std::u16string& text) {
  auto* map = new NimUIMimeDataMap();
  map->Put(new NimUIStringMimeData(text));
  NimUIClipboard::Get()->SetData(map);
}

// Decodes the item's bytes into a fresh string item, because the clipboard may hand out a proxy
// that offers only bytes. Returns false, with *text untouched, when there is no string item; a
// null text only asks whether there is one.
bool ReadClipboard(std::u16string* text) {
  NimUIMimeDataMap* map = NimUIClipboard::Get()->GetData();
  NimUIMimeData* item = map != nullptr ? map->Get(NimUIStringMimeData::kMimeType) : nullptr;
  if (item == nullptr) return false;
  NimUIStringMimeData decoded;
  decoded.SetData(item->GetData());
  if (text != nullptr) *text = decoded.GetText();
  return true;
}

// A selection as a desktop field takes it: -1 and ends past the text stand for the end, and the
// two ends may come in either order.
void ClampSelection(int32_t length, int32_t start, int32_t end, int32_t* from, int32_t* to) {
  // With length 5, the ends 4 and 1 give 1 to 4, and 0 and -1 select the whole text.
  auto clamp = [length](int32_t at) { return at < 0 || at > length ? length : at; };
  *from = std::min(clamp(start), clamp(end));
  *to = std::max(clamp(start), clamp(end));
}

std::u16string Selected(const std::u16string& text, int32_t from, int32_t to) {
  return text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}
}  // namespace

void NimUITestDataEntryImp::SetText(const std::u16string& text) {
  NimUITestPaneImp::SetText(text);
  const int32_t length = static_cast<int32_t>(text.size());
  // Both ends shrink with the text: 4 to 6 in a six-character text becomes 3 to 3 when three
  // characters remain.
  mSelectionStart = std::min(mSelectionStart, length);
  mSelectionEnd = std::min(mSelectionEnd, length);
}

void NimUITestDataEntryImp::SetSelection(int32_t start, int32_t end) {
  std::u16string text;
  GetText(&text);
  ClampSelection(static_cast<int32_t>(text.size()), start, end, &mSelectionStart, &mSelectionEnd);
}

void NimUITestDataEntryImp::GetSelection(int32_t* start, int32_t* end) const {
  if (start != nullptr) *start = mSelectionStart;
  if (end != nullptr) *end = mSelectionEnd;
}

void NimUITestDataEntryImp::ReplaceSelection(const std::u16string& inserted) {
  std::u16string text;
  GetText(&text);
  // In "abcd" with 1 to 3 selected, inserting "X" gives "aXd" and the caret at 2. A start past the
  // text would make replace throw.
  text.replace(static_cast<size_t>(mSelectionStart), static_cast<size_t>(mSelectionEnd - mSelectionStart), inserted);
  NimUITestPaneImp::SetText(text);
  mSelectionStart += static_cast<int32_t>(inserted.size());
  mSelectionEnd = mSelectionStart;
  GetPane()->ValueEdited();
}

void NimUITestDataEntryImp::Type(const std::u16string& characters) {
  if (!IsEnabled()) return;
  for (char16_t character : characters) {
    if (character == u'\t' || character == u'\r' || character == u'\n' || character == 27) continue;
    // One call per character, so typing two characters reports two edits.
    ReplaceSelection(std::u16string(1, character));
  }
}

void NimUITestDataEntryImp::Cut() {
  // A password's characters never leave the field.
  if (mPassword || mSelectionStart == mSelectionEnd) return;
  Copy();
  ReplaceSelection(std::u16string());
}

void NimUITestDataEntryImp::Copy() {
  if (mPassword || mSelectionStart == mSelectionEnd) return;
  std::u16string text;
  GetText(&text);
  PutOnClipboard(Selected(text, mSelectionStart, mSelectionEnd));
}

void NimUITestDataEntryImp::Paste() {
  std::u16string pasted;
  if (!IsEnabled() || !ReadClipboard(&pasted)) return;
  // One line: a paste ends at its first line break.
  pasted = pasted.substr(0, pasted.find_first_of(u"\r\n"));
  // An empty remainder, as when the clipboard starts with a line break, still deletes the
  // selection.
  ReplaceSelection(pasted);
}

bool NimUITestDataEntryImp::CanPaste() const { return ReadClipboard(nullptr); }

void NimUITestDataEntryImp::GetBestRect(NimUIRect* rect) const {
  std::u16string text;
  GetText(&text);
  const int32_t width = text.empty() ? 8 : static_cast<int32_t>(text.size()) * kCharWidth + 8;
  *rect = NimUIRect{0, 0, kTextHeight + 8, width};
}

void NimUITestDataEntryImp::LeftPressed(uint32_t) {
  if (IsEnabled() && GetPane()->IsVisible()) SetFocus(true);
}

std::u16string NimUITestDataEntryImp::GetShownText() const {
  std::u16string text;
  GetText(&text);
  // One bullet per UTF-16 unit, so selection positions fit the shown text too.
  if (mPassword) text.assign(text.size(), u'\u2022');
  return text;
}

void NimUITestEditTextImp::SetText(const std::u16string& text) {
  std::u16string current;
  GetText(&current);
  NimUITestPaneImp::SetText(text);
  const int32_t length = static_cast<int32_t>(text.size());
  mSelectionStart = std::min(mSelectionStart, length);
  mSelectionEnd = std::min(mSelectionEnd, length);
  // Reported last, so a handler sees the new text and a valid selection. Setting an equal text
  // stays silent, so a handler that sets the same text again does not loop.
  if (text != current) GetPane()->ValueEdited();
}

void NimUITestEditTextImp::SetSelection(int32_t start, int32_t end) {
  std::u16string text;
  GetText(&text);
  ClampSelection(static_cast<int32_t>(text.size()), start, end, &mSelectionStart, &mSelectionEnd);
}

void NimUITestEditTextImp::GetSelection(int32_t* start, int32_t* end) const {
  if (start != nullptr) *start = mSelectionStart;
  if (end != nullptr) *end = mSelectionEnd;
}

// Makes no read-only check: Type, Cut and Paste do that, so the program can still change a
// read-only editor.
void NimUITestEditTextImp::ReplaceSelection(const std::u16string& inserted) {
  std::u16string text;
  GetText(&text);
  text.replace(static_cast<size_t>(mSelectionStart), static_cast<size_t>(mSelectionEnd - mSelectionStart), inserted);
  // The base class's SetText is called because this class's own would report the edit a second
  // time.
  NimUITestPaneImp::SetText(text);
  mSelectionStart += static_cast<int32_t>(inserted.size());
  mSelectionEnd = mSelectionStart;
  GetPane()->ValueEdited();
}

void NimUITestEditTextImp::Type(const std::u16string& characters) {
  if (mReadOnly || !IsEnabled()) return;
  for (char16_t character : characters) ReplaceSelection(std::u16string(1, character));
}

void NimUITestEditTextImp::Cut() {
  if (mReadOnly || mSelectionStart == mSelectionEnd) return;
  Copy();
  ReplaceSelection(std::u16string());
}

void NimUITestEditTextImp::Copy() {
  // An empty selection leaves the clipboard's content alone.
  if (mSelectionStart == mSelectionEnd) return;
  std::u16string text;
  GetText(&text);
  PutOnClipboard(Selected(text, mSelectionStart, mSelectionEnd));
}

void NimUITestEditTextImp::Paste() {
  std::u16string pasted;
  if (mReadOnly || !ReadClipboard(&pasted)) return;
  ReplaceSelection(pasted);
}

bool NimUITestEditTextImp::CanPaste() const { return ReadClipboard(nullptr); }

// Leaves the text as it was when the path, the file or the UTF-8 conversion fails. Success goes
// through SetText, so a changed text reports ValueEdited even in a read-only editor.
void NimUITestEditTextImp::LoadRichTextFile(const NimSys::NoxFileSpec& file) {
  NimSys::NoxFileSpec spec(file);
  std::string path;
  if (!spec.getPath(path)) return;
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::u16string text;
  if (!NimSys::Utf8ToWide(bytes, text)) return;
  SetText(text);
}
