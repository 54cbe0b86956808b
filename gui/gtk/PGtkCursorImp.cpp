/*
 * Keeps one owned GDK cursor per object, loaded by name or built from an image, and puts it on a
 * window on request. Two file-level pointers are shared by the objects: the window that Apply
 * should use and the cursor applied last, neither of them owned. Loading drops the earlier cursor
 * first, so a load that fails leaves none.
 */
#include "gui/gtk/PGtkCursorImp.h"

#include <cstring>

#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/drawing/NimUIDrawingImageImp.h"

namespace {
GdkWindow* gTarget = nullptr;
GdkCursor* gApplied = nullptr;
}  // namespace

PGtkCursorImp::~PGtkCursorImp() { Forget(); }

void PGtkCursorImp::Forget() {
  if (mCursor == nullptr) return;
  // gApplied holds no reference, so it must be cleared before the cursor it points to may go.
  if (gApplied == mCursor) gApplied = nullptr;
  g_object_unref(mCursor);
  mCursor = nullptr;
}

const char* PGtkCursorImp::StandardName(int32_t number) {
  switch (number) {
    case 5:
      return "text";
    case 6:
      return "crosshair";
    case 8:
    case 9:
    case 10:
      return "pointer";
    case 11:
      return "wait";
    case 12:
      return "ew-resize";
    case 13:
      return "ns-resize";
    default:
      return "default";
  }
}

void PGtkCursorImp::LoadStandard(int32_t number) {
  Forget();
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return;
  mCursor = gdk_cursor_new_from_name(display, StandardName(number));
  // gdk_cursor_new_from_name gives null for a name the cursor theme lacks; the plain arrow then
  // takes its place.
  if (mCursor == nullptr) mCursor = gdk_cursor_new_for_display(display, GDK_LEFT_PTR);
}

void PGtkCursorImp::CreateFromImage(NimUIDrawingImage* image, int32_t hotSpotV, int32_t hotSpotH) {
  Forget();
  GdkDisplay* display = gdk_display_get_default();
  NimUIDrawingImageImp* picture = image != nullptr ? image->GetImp() : nullptr;
  if (display == nullptr || picture == nullptr || !picture->HasImage()) return;
  // The picture's pixels are already cairo's premultiplied 32-bit words.
  const int width = picture->GetWidth();
  const int height = picture->GetHeight();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  cairo_surface_flush(surface);
  // Rows are copied one by one because the two strides may differ; a picture row must fit within
  // the surface's stride.
  for (int y = 0; y < height; ++y) {
    memcpy(data + static_cast<size_t>(y) * stride,
           picture->GetPixels() + static_cast<size_t>(y) * picture->GetRowBytes(),
           static_cast<size_t>(picture->GetRowBytes()));
  }
  cairo_surface_mark_dirty(surface);
  // GDK takes x before y, so the horizontal hot spot goes first.
  mCursor = gdk_cursor_new_from_surface(display, surface, hotSpotH, hotSpotV);
  cairo_surface_destroy(surface);
}

void PGtkCursorImp::SetTarget(GdkWindow* window) { gTarget = window; }

GdkCursor* PGtkCursorImp::GetApplied() { return gApplied; }

void PGtkCursorImp::Apply() {
  gApplied = mCursor;
  GdkWindow* window = gTarget;
  if (window == nullptr) {
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
    if (pointer != nullptr) window = gdk_device_get_window_at_position(pointer, nullptr, nullptr);
  }
  // With a null mCursor the window shows its parent's cursor.
  if (window != nullptr) gdk_window_set_cursor(window, mCursor);
}
