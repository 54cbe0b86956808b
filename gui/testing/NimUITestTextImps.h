#pragma once

#include <cstdint>
#include <string>

#include "gui/control/NimUIPaneDataEntryImp.h"
#include "gui/control/NimUIPaneEditTextImp.h"
#include "gui/testing/NimUITestImps.h"

// Headless text fields. They keep their text and selection as a desktop field does, and the
// clipboard commands go through the framework's clipboard as plain text. The user's actions are
// played with Type and the clipboard commands; each change the user makes reports ValueEdited.

// A single-line field, 8 pixels of margin beside its text, 28 pixels high. A press takes the
// keyboard focus as a native field does.
class NimUITestDataEntryImp : public NimUITestPaneImp, public NimUIPaneDataEntryImp {
 public:
  explicit NimUITestDataEntryImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect&, bool password) override {
    mCreatedIn = superPane;
    mPassword = password;
  }
  void SetText(const std::u16string& text) override;
  void SetSelection(int32_t start, int32_t end) override;
  void GetSelection(int32_t* start, int32_t* end) const override;
  void SetFontWeight(int32_t weight) override { mFontWeight = weight; }
  void Cut() override;
  void Copy() override;
  void Paste() override;
  bool CanPaste() const override;
  void GetBestRect(NimUIRect* rect) const override;
  void LeftPressed(uint32_t modifiers) override;

  // The user types: each character replaces the selection and reports an edit; Tab, Enter and
  // Escape never reach the text. Nothing happens in a disabled field.
  void Type(const std::u16string& characters);
  // What the screen shows: bullets for a password field.
  std::u16string GetShownText() const;
  bool IsPassword() const { return mPassword; }
  int32_t GetFontWeight() const { return mFontWeight; }
  NimUIPane* GetCreatedIn() const { return mCreatedIn; }

 private:
  void ReplaceSelection(const std::u16string& text);

  NimUIPane* mCreatedIn = nullptr;
  bool mPassword = false;
  int32_t mFontWeight = 0;
  int32_t mSelectionStart = 0;
  int32_t mSelectionEnd = 0;
};

// A multi-line editor. As a rich-text control does, it reports every change of its text, also
// the ones the program makes; a read-only editor refuses the user's changes and cutting and
// pasting. A rich-text file is taken as its plain UTF-8 text.
class NimUITestEditTextImp : public NimUITestPaneImp, public NimUIPaneEditTextImp {
 public:
  explicit NimUITestEditTextImp(NimUIPane* pane) : NimUITestPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect&, bool wrap) override {
    mCreatedIn = superPane;
    mWrap = wrap;
  }
  void SetText(const std::u16string& text) override;
  void SetReadOnly(bool readOnly) override {
    mReadOnly = readOnly;
    ++mReadOnlyCount;
  }
  void SetSelection(int32_t start, int32_t end) override;
  void ReplaceSelection(const std::u16string& text) override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void GetSelection(int32_t* start, int32_t* end) const override;
  bool CanPaste() const override;
  void LoadRichTextFile(const NimSys::NoxFileSpec& file) override;
  void ChooseFont() override { ++mChooseFontCount; }

  // The user types into the text (tabs and line breaks included).
  void Type(const std::u16string& characters);
  bool Wraps() const { return mWrap; }
  bool IsReadOnly() const { return mReadOnly; }
  int32_t GetReadOnlyCount() const { return mReadOnlyCount; }
  int32_t GetChooseFontCount() const { return mChooseFontCount; }
  NimUIPane* GetCreatedIn() const { return mCreatedIn; }

 private:
  NimUIPane* mCreatedIn = nullptr;
  bool mWrap = false;
  bool mReadOnly = false;
  int32_t mReadOnlyCount = 0;
  int32_t mChooseFontCount = 0;
  int32_t mSelectionStart = 0;
  int32_t mSelectionEnd = 0;
};
