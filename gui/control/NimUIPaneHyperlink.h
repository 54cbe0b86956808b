#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/pane/NimUIPane.h"
#include "gui/theme/NimUIThemeColor.h"

class NimUIPaneHyperlinkImp;

// A clickable link ('hype') with the hand cursor; a click opens its target, and so do Enter and
// Space while it holds the keyboard (Tab reaches it as any control).
class NimUIPaneHyperlink : public NimUIPane {
 public:
  NimUIPaneHyperlink(NimUIPane* superPane, uint32_t id, const std::u16string& text, const std::u16string& target);

  uint32_t GetPaneKind() const override;
  void HitAction(const NimUIHitRecord& hit) override;
  bool HandleKey(const NimUIKeyRecord& key) override;

  // The link's own colour; null (the default) draws in the standard link blue.
  void SetLinkColor(const NimUIThemeColor* color);
  const NimUIThemeColor* GetLinkColor() const { return mLinkColor.get(); }
  // The colour the text is drawn in: the link's own, else red 0, green 0, blue 192 of 255.
  NimUIThemeColor GetTextColor() const;
  const std::u16string& GetTarget() const { return mTarget; }

 private:
  NimUIPaneHyperlinkImp* mHyperlinkImp;
  std::unique_ptr<NimUIThemeColor> mLinkColor;
  std::u16string mTarget;
};
