#pragma once

#include <string>

#include "gui/gtk/PGtkPaneImp.h"
#include "gui/image/NimUIPaneImageButtonImp.h"

// The image button: a pane box that the button paints entirely from its state images; presses
// are captured so that the button tracks the pointer while the button is held. Without images it
// has the face of a GTK button with the title on it, in the theme's look and the button's state.
// It takes the keyboard focus (and shows it), and tells assistive technology that it is a push
// button of its title.
class PGtkPaneImageButtonImp : public NimUIPaneImageButtonImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneImageButtonImp(NimUIPane* pane) : PGtkPaneImp(pane) {}

  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  void Attach() override;
  void SetTitle(const std::u16string& title) override;
  // The room the title needs on a button face.
  void GetBestRect(NimUIRect* rect) const override;
  void DrawPane(const NimUIRect& rect) override;

 protected:
  bool OnDraw(cairo_t* cr) override;

 private:
  void ApplyAccessibleName();
  // A style context of a button inside the pane's widget (owned by the caller).
  GtkStyleContext* NewButtonContext(bool label) const;

  std::u16string mTitle;
};
