#pragma once

#include <string>

#include "gui/control/NimUIPaneSearchFieldImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The search field: a pane box that holds a menu button at the left (shown while the pane's
// search menu has items), a GtkEntry whose placeholder is the prompt, and a cancel button at the
// right while it is shown. Typing reports ValueEdited, Return a hit, the menu button the pane's
// menu press, the cancel button ends the editing (the text goes, the prompt shows again). Right
// after creation, once the pane is built, the search menu is asked for.
class PGtkPaneSearchFieldImp : public NimUIPaneSearchFieldImp, public PGtkPaneImp {
 public:
  static constexpr int32_t kButtonWidth = 20;

  explicit PGtkPaneSearchFieldImp(NimUIPane* pane) : PGtkPaneImp(pane) {}
  ~PGtkPaneSearchFieldImp() override;

  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  void ShowCancelButton(bool show) override;
  void UpdateMenuButton() override;
  void SetPrompt(const std::u16string& text) override;
  void SetAlternatePrompt(const std::u16string& text) override { mAlternatePrompt = text; }
  void EndEditing() override;
  void RefreshMenu() override;

  void SetText(const std::u16string& text) override;
  void GetText(std::u16string* text) const override;
  void SetBounds(const NimUIRect& rect) override;
  void GetBestRect(NimUIRect* rect) const override;

  GtkWidget* GetEntry() const { return mEntry; }
  GtkWidget* GetMenuButton() const { return mMenuButton; }
  // Null while the cancel button is not shown.
  GtkWidget* GetCancelButton() const { return mCancelShown ? mCancelButton : nullptr; }
  bool IsEditing() const { return mEditing; }

 protected:
  bool OnKeyPress(const GdkEventKey* event) override;
  void OnFocusIn() override;
  // Its buttons (and entry) handle their own presses and keys; the pane box around them only
  // holds them.
  bool IsNativeControl() const override { return true; }

 private:
  void Layout();
  static void HandleChanged(GtkEditable* editable, gpointer data);
  static void HandleMenuClicked(GtkButton* button, gpointer data);
  static void HandleCancelClicked(GtkButton* button, gpointer data);
  static gboolean HandleFirstUpdate(gpointer data);

  GtkWidget* mEntry = nullptr;
  GtkWidget* mMenuButton = nullptr;
  GtkWidget* mCancelButton = nullptr;
  std::u16string mPrompt;
  std::u16string mAlternatePrompt;
  NimUIRect mRect;
  bool mEditing = false;
  bool mCancelShown = false;
  guint mFirstUpdate = 0;
};
