#pragma once

#include <cstdint>
#include <string>

#include "gui/core/NimUIDescription.h"

class NimUIPane;

// The rules by which a data entry field accepts its text, and the steps of its edits: BeginEdit
// when editing begins, Check on every change, Commit to accept, Revert to go back. The basic
// checker ('basi') accepts everything; subclasses refuse texts (Reject) or rewrite them
// (Normalise).
//
// The text at the start of the edit (the saved text) and the last text a check accepted live in
// two buffers that all checkers of the process share: only the field with the keyboard focus
// edits, and a field commits before the next one begins. User-interface thread only.
class NimUICheckDataEntry {
 public:
  // States: after an explicit set, after a check, after a check of an allowed empty text.
  static constexpr int32_t kStateSet = 0;
  static constexpr int32_t kStateChecked = 2;
  static constexpr int32_t kStateEmpty = 3;

  // A non-zero 'mpty' property for the field's id allows the empty text.
  NimUICheckDataEntry(NimUIPane* pane, const NimUIDescriptionEntry* description);
  NimUICheckDataEntry(const NimUICheckDataEntry&) = delete;
  NimUICheckDataEntry& operator=(const NimUICheckDataEntry&) = delete;
  virtual ~NimUICheckDataEntry();

  virtual uint32_t GetKind() const;
  // 1 refuses the current text.
  virtual int32_t Reject();
  // May rewrite the current text (SetCurrentText); answers whether it did anything worth telling.
  virtual bool Normalise();

  // 1 when the field's text was refused: a text over the maximum length goes back to the last
  // good text, a rejected one stays as it is shown.
  int32_t Check();
  // Accepts the field's text, or reverts a refused one; a text that differs from the saved one
  // becomes the saved text and the field broadcasts 'pvlu' and 'pval'.
  void Commit();
  // Shows the saved text again and checks it; where that changed the field's text, the field
  // broadcasts 'vale' as for any edit.
  void Revert();
  // The field's text becomes the saved, the checker's and the last good text.
  void BeginEdit();
  // False for a text over the maximum length; otherwise shows it.
  bool SetText(const std::u16string& text);
  // As SetText, with Normalise run on the new text; answers Normalise's flag.
  bool SetTextNormalised(const std::u16string& text);
  // Buffers grow in blocks of 256 characters before they must hold n characters.
  void ReserveText(int32_t characters);

  const std::u16string& GetText() const { return mText; }
  int32_t GetState() const { return mState; }
  NimUIPane* GetPane() const { return mPane; }
  bool IsEmptyAllowed() const { return mEmptyAllowed; }
  // 0 sets no limit.
  int32_t GetMaximumLength() const { return mMaximumLength; }
  void SetMaximumLength(int32_t characters) { mMaximumLength = characters; }
  int32_t GetCapacity() const { return mCapacity; }

  static const std::u16string& GetSavedText();
  static const std::u16string& GetLastGoodText();
  static int32_t GetSharedCapacity();

 protected:
  void SetCurrentText(const std::u16string& text);

 private:
  bool IsTooLong(const std::u16string& text) const;
  bool IsAllowedEmpty(const std::u16string& text) const { return mEmptyAllowed && text.empty(); }
  // The field's text, with every buffer grown to hold it first: a long paste is never cut.
  std::u16string ReadField();
  void Show();

  NimUIPane* mPane;
  std::u16string mText;
  int32_t mCapacity;
  int32_t mState;
  bool mEmptyAllowed;
  int32_t mMaximumLength;
};
