#pragma once

#include <gtk/gtk.h>

#include "gui/cursor/NimUICursorImp.h"

// A GDK cursor: a named standard one or one made from an image with its hot spot. Applying it
// sets it on the window the pointer is over in this program (the pane window that asked, when
// one did), which its sub-windows show unless they have a cursor of their own.
class PGtkCursorImp : public NimUICursorImp {
 public:
  PGtkCursorImp() = default;
  ~PGtkCursorImp() override;
  PGtkCursorImp(const PGtkCursorImp&) = delete;
  PGtkCursorImp& operator=(const PGtkCursorImp&) = delete;

  void CreateFromImage(NimUIDrawingImage* image, int32_t hotSpotV, int32_t hotSpotH) override;
  void LoadStandard(int32_t number) override;
  void Apply() override;

  GdkCursor* GetCursor() const { return mCursor; }
  // The GDK cursor name of a standard cursor number.
  static const char* StandardName(int32_t number);
  // The window the next Apply sets its cursor on (null: the one under the pointer).
  static void SetTarget(GdkWindow* window);
  // The cursor applied last (not owned).
  static GdkCursor* GetApplied();

 private:
  void Forget();

  GdkCursor* mCursor = nullptr;
};
