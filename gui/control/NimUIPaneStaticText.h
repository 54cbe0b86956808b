#pragma once

#include <cstdint>
#include <string>

#include "gui/pane/NimUIPane.h"

class NimUIPaneStaticTextImp;

// The framework's label ('text'): a text shown through a native static control, optionally
// truncated, wrapped or bold. A multi-line text wraps, so its height depends on its width.
class NimUIPaneStaticText : public NimUIPane {
 public:
  // The form descriptions name with 'clsf'.
  static NimUIPane* Create(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

  NimUIPaneStaticText(NimUIPane* superPane, uint32_t id, const std::u16string& text, int32_t alignment);
  NimUIPaneStaticText(NimUIPane* superPane, uint32_t id);
  // The text from 'titl' (a string id of the window), 'tits' (an 8-bit text) or 'titu' (a 16-bit
  // text); 'trnc' the truncation; 'mlti' not 0 makes it multi-line.
  NimUIPaneStaticText(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

  uint32_t GetPaneKind() const override;
  bool HasHeightForWidth() override;
  int32_t HeightForWidth(int32_t width) override;
  // Multi-line: the width a pane would have and the control's height for it.
  void CalcMinimumSize(int32_t* width, int32_t* height) override;
  // A text that no longer fits the place its layout gave the label (a line filled in once its
  // page is shown) has the label's layout group laid out again; a truncated label is meant to be
  // cut and keeps its place.
  bool ChangeText(const std::u16string& text) override;

  void SetTruncation(int32_t mode);
  void SetAlignment(int32_t alignment);
  // Wrapping makes the text multi-line.
  void SetWordWrap(bool wrap);
  bool IsMultiLine() const { return mMultiLine; }
  void SetSelectable(bool selectable);
  // Refreshes only when the weight changes.
  void SetFontWeight(int32_t weight);
  int32_t GetFontWeight() const { return mFontWeight; }

 private:
  // The control starts without wrapping, left-aligned.
  void CreateControl(NimUIPane* superPane);

  int32_t mFontWeight;
  int32_t mTruncation = 0;
  bool mMultiLine;
  NimUIPaneStaticTextImp* mStaticTextImp;
};
