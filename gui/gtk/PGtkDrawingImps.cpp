/*
 * Supplies the cairo targets that the shared drawing operations paint on, and turns pixbufs into
 * framework images. A pane drawing borrows the context of the paint in progress, while an image
 * drawing owns a surface that is loaded at Begin and copied back at End. Both hand their context
 * to the base through SetTarget and withdraw it before destroying what they own. Icons from the
 * theme or the default window list all pass through one pixbuf conversion.
 */
#include "gui/gtk/PGtkDrawingImps.h"

#include <vector>

#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/gtk/PGtkPaneImp.h"
#include "gui/gtk/PGtkThemeImp.h"
#include "gui/pane/NimUIPane.h"

PGtkPaneDrawingImp::PGtkPaneDrawingImp(NimUIPane* pane) : mPane(pane), mScratch(nullptr), mScratchContext(nullptr) {}

PGtkPaneDrawingImp::~PGtkPaneDrawingImp() { End(); }

void PGtkPaneDrawingImp::Begin() {
  // Ending first frees the scratch pair of an earlier Begin that had no matching End.
  End();
  PGtkPaneImp* imp = PGtkPaneImp::FromPane(mPane);
  cairo_t* cr = imp != nullptr ? imp->GetPaintContext() : nullptr;
  if (cr == nullptr) {
    // With no paint context the drawing calls still need a valid target, so they get a one-pixel
    // surface that End discards.
    mScratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    mScratchContext = cairo_create(mScratch);
    SetTarget(mScratchContext);
    return;
  }
  SetTarget(cr);
  PGtkThemeImp* theme = PGtkThemeImp::OfPane(mPane);
  if (theme != nullptr) {
    const GdkRGBA background = theme->GetBackgroundColor(mPane);
    // The save and restore keep the background colour from staying behind as the context's source;
    // cairo_paint fills just the current clip.
    cairo_save(cr);
    gdk_cairo_set_source_rgba(cr, &background);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  // The pane draws in its local coordinates: its image may be scrolled against its frame.
  const NimUIRect& image = mPane->GetImageRect();
  // With an image rectangle whose left is -30, a point at local x 50 lands at x 20 in the widget.
  NimUITransform local;
  local.tx = image.left;
  local.ty = image.top;
  SetTransform(local);
}

void PGtkPaneDrawingImp::End() {
  // The base lets go of the context before it is destroyed. A borrowed paint context is not
  // destroyed here, as only the scratch members are owned.
  SetTarget(nullptr);
  if (mScratchContext != nullptr) cairo_destroy(mScratchContext);
  if (mScratch != nullptr) cairo_surface_destroy(mScratch);
  mScratchContext = nullptr;
  mScratch = nullptr;
}

PGtkImageDrawingImp::PGtkImageDrawingImp(NimUIDrawingImage* image)
    : mImage(image), mSurface(nullptr), mContext(nullptr) {}

PGtkImageDrawingImp::~PGtkImageDrawingImp() { Release(); }

void PGtkImageDrawingImp::Release() {
  SetTarget(nullptr);
  if (mContext != nullptr) cairo_destroy(mContext);
  if (mSurface != nullptr) cairo_surface_destroy(mSurface);
  mContext = nullptr;
  mSurface = nullptr;
}

void PGtkImageDrawingImp::Begin() {
  Release();
  // A missing or empty image leaves mSurface null, which End takes as nothing to write back.
  if (mImage == nullptr || mImage->GetWidth() <= 0 || mImage->GetHeight() <= 0) return;
  mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, mImage->GetWidth(), mImage->GetHeight());
  mContext = cairo_create(mSurface);
  SetTarget(mContext);
  // The existing picture goes in first, so whatever is not painted over survives the write-back.
  // The arguments run top, left, bottom, right, hence height before width.
  PaintImage(mImage, 0, 0, mImage->GetHeight(), mImage->GetWidth());
}

void PGtkImageDrawingImp::End() {
  if (mSurface == nullptr || mImage == nullptr) {
    Release();
    return;
  }
  SetTarget(nullptr);
  // Cairo requires a flush before the surface memory is read directly.
  cairo_surface_flush(mSurface);
  const int width = mImage->GetWidth();
  const int height = mImage->GetHeight();
  const int format = mImage->GetFormat();
  const int bytes = NimUIDrawingImage::BytesPerPixel(format);
  const unsigned char* data = cairo_image_surface_get_data(mSurface);
  const int stride = cairo_image_surface_get_stride(mSurface);
  uint8_t* out = mImage->GetPixels();
  if (bytes != 0 && out != nullptr) {
    for (int y = 0; y < height; ++y) {
      // Cairo keeps each ARGB32 pixel as a native-endian 32-bit word with premultiplied colour, so
      // shifts find the channels on either byte order.
      const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
      for (int x = 0; x < width; ++x) {
        const uint32_t a = row[x] >> 24;
        uint32_t r = (row[x] >> 16) & 0xFF;
        uint32_t g = (row[x] >> 8) & 0xFF;
        uint32_t b = row[x] & 0xFF;
        uint8_t* pixel = out + static_cast<size_t>(y) * mImage->GetRowBytes() + static_cast<size_t>(x) * bytes;
        // This format has no alpha byte, so the premultiplied values are stored as they are, which
        // equals blending over black.
        if (format == NimUIDrawingImage::kFormatRGB) {
          pixel[0] = static_cast<uint8_t>(r);
          pixel[1] = static_cast<uint8_t>(g);
          pixel[2] = static_cast<uint8_t>(b);
          continue;
        }
        if (format == NimUIDrawingImage::kFormatARGB) {
          // Back to straight alpha, rounded to the nearest value.
          r = a == 0 ? 0 : std::min<uint32_t>(255, (r * 255 + a / 2) / a);
          g = a == 0 ? 0 : std::min<uint32_t>(255, (g * 255 + a / 2) / a);
          b = a == 0 ? 0 : std::min<uint32_t>(255, (b * 255 + a / 2) / a);
        }
        pixel[0] = static_cast<uint8_t>(a);
        pixel[1] = static_cast<uint8_t>(r);
        pixel[2] = static_cast<uint8_t>(g);
        pixel[3] = static_cast<uint8_t>(b);
      }
    }
    mImage->UpdatePlatformImage();
  }
  Release();
}

NimUIDrawingBaseImp* PGtkDrawingImpFactory::CreatePaneDrawingImp(NimUIDrawing*, NimUIPane* pane) {
  return new PGtkPaneDrawingImp(pane);
}

NimUIDrawingBaseImp* PGtkDrawingImpFactory::CreateImageDrawingImp(NimUIDrawingOnImage*, NimUIDrawingImage* image) {
  return new PGtkImageDrawingImp(image);
}

NimUIDrawingImage* PGtkDrawingImpFactory::ImageFromPixbuf(GdkPixbuf* pixbuf) {
  // Accepting null lets callers pass on a failed icon load unchecked.
  if (pixbuf == nullptr || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8) return nullptr;
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* data = gdk_pixbuf_read_pixels(pixbuf);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const guchar* in = data + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * channels;
      uint8_t* out = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      // Pixbufs hold R, G, B and then an optional alpha, already straight, so the bytes are only
      // reordered; without alpha the pixel becomes opaque.
      out[0] = alpha ? in[3] : 255;
      out[1] = in[0];
      out[2] = in[1];
      out[3] = in[2];
    }
  }
  auto* image = new NimUIDrawingImage();
  if (!image->SetPixels(pixels.data(), pixels.size(), NimUIDrawingImage::kFormatARGB, width, height)) {
    delete image;
    return nullptr;
  }
  return image;
}

namespace {
NimUIDrawingImage* ThemeIcon(const char* name) {
  GtkIconTheme* theme = gtk_icon_theme_get_default();
  if (theme == nullptr) return nullptr;
  // The size is forced because a theme may otherwise return an icon of another size. The pixbuf
  // reference is ours to drop, whereas the default theme is borrowed.
  GdkPixbuf* pixbuf = gtk_icon_theme_load_icon(theme, name, 32, GTK_ICON_LOOKUP_FORCE_SIZE, nullptr);
  NimUIDrawingImage* image = PGtkDrawingImpFactory::ImageFromPixbuf(pixbuf);
  if (pixbuf != nullptr) g_object_unref(pixbuf);
  return image;
}
}  // namespace

NimUIDrawingImage* PGtkDrawingImpFactory::CreateStandardIconImage(int32_t kind) {
  switch (kind) {
    case 0:
      return ThemeIcon("dialog-error");
    case 1:
      return ThemeIcon("dialog-warning");
    case 2:
      return ThemeIcon("dialog-information");
    default:
      return nullptr;
  }
}

NimUIDrawingImage* PGtkDrawingImpFactory::CreateApplicationIconImage() {
  GList* icons = gtk_window_get_default_icon_list();
  NimUIDrawingImage* image = nullptr;
  if (icons != nullptr) image = ImageFromPixbuf(GDK_PIXBUF(icons->data));
  // Only the list itself belongs to the caller, not the pixbufs in it, so it is freed after the
  // first icon has been converted.
  g_list_free(icons);
  // The theme icon also steps in when the first default icon could not be converted.
  return image != nullptr ? image : ThemeIcon("application-x-executable");
}
