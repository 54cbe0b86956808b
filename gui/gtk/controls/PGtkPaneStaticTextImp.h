#pragma once

#include "gui/control/NimUIPaneStaticTextImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The static text: a GtkLabel that keeps the full text and lets Pango shorten what it shows,
// in the middle for truncation mode 1 (the beginning and the end of a long path stay visible),
// at the end for mode 2, so the shortening follows every change of the bounds. Selectable text is
// the same label made selectable. The best size is cached until text or layout settings change.
class PGtkPaneStaticTextImp : public NimUIPaneStaticTextImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneStaticTextImp(NimUIPane* pane) : PGtkPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  void SetTruncation(int32_t mode) override;
  void SetAlignment(int32_t alignment) override;
  void SetWordWrap(bool wrap) override;
  void SetSelectable(bool selectable) override;
  void SetFontWeight(int32_t weight) override;
  int32_t HeightForWidth(int32_t width) override;

  void SetText(const std::u16string& text) override;
  void GetText(std::u16string* text) const override { *text = mText; }
  void GetBestRect(NimUIRect* rect) const override;

  int32_t GetTruncation() const { return mTruncation; }

 private:
  void ClearCache();

  int32_t mTruncation = 0;
  int32_t mAlignment = 0;
  bool mWordWrap = false;
  std::u16string mText;
  mutable NimUIRect mBest;
  int32_t mCachedWidth = 0;
  int32_t mCachedHeight = 0;
};
