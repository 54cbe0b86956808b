#pragma once

#include "gui/control/NimUIPaneHyperlinkImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The hyperlink: an underlined GtkLabel in a link box (an event box, so that it receives the
// pointer and the keyboard, read by assistive technologies as a link), drawn in the link's colour;
// a click (press and release on it) and the box's activation (its accessible action) report a
// hit, as the pane's Enter and Space do. Opening hands the target to the desktop's handler for it.
class PGtkPaneHyperlinkImp : public NimUIPaneHyperlinkImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneHyperlinkImp(NimUIPane* pane) : PGtkPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  void SetTarget(const std::u16string& target) override { mTarget = target; }
  void Open() override;
  void Redraw() override;

  void Attach() override;
  void SetText(const std::u16string& text) override;
  void GetText(std::u16string* text) const override;
  void GetBestRect(NimUIRect* rect) const override;

  GtkLabel* GetLabel() const { return mLabel; }
  const std::u16string& GetTarget() const { return mTarget; }

  // Where every link's opening goes instead of the desktop's handler, for a test that watches
  // what its links open; null (as the programs run) hands the target to the desktop.
  using Opener = void (*)(const std::u16string& target);
  static void SetOpener(Opener opener);

 protected:
  bool OnButtonRelease(const GdkEventButton* event, double v, double h) override;

 private:
  void ApplyLook();
  static void HandleActivate(GtkWidget* widget, gpointer data);

  GtkLabel* mLabel = nullptr;
  std::u16string mTarget;
};
