/*
 * Draws paths, text and images on a borrowed cairo context. Points are truncated to whole units
 * and put through mTransform as they arrive, so the stored path is already in the coordinates of
 * mDevice, the matrix the target had when it was set, and each drawing step sets that matrix again
 * before it paints. A path is collected between BeginPath and EndPath and painted by DrawPath;
 * lines and curves outside that bracket are painted at once. SetTarget keeps one saved cairo state
 * beneath the drawing, and ApplyClip returns to it whenever the clip changes.
 */
#include "gui/gtk/PGtkDrawingBaseImp.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/drawing/NimUIDrawingImageImp.h"
#include "gui/gtk/PGtkText.h"
#include "gui/theme/NimUIThemeColor.h"

namespace {
// Goes through whole bytes, so a component of 0.5 becomes 127 and then 127 / 255, about 0.498.
// Alpha stays 1 because opacity is kept apart in mOpacity.
GdkRGBA ToRgba(const NimUIThemeColor& color) {
  int red = 0;
  int green = 0;
  int blue = 0;
  PGtkDrawingBaseImp::ToBytes(color, &red, &green, &blue);
  return GdkRGBA{red / 255.0, green / 255.0, blue / 255.0, 1.0};
}

// Cuts toward zero on both sides: 2.7 gives 2 and -2.7 gives -2.
double Truncated(double value) { return std::trunc(value); }
}  // namespace

PGtkDrawingBaseImp::PGtkDrawingBaseImp()
    : mTarget(nullptr),
      mPathOpen(false),
      mCurrentX(0.0),
      mCurrentY(0.0),
      mFill{1.0, 1.0, 1.0, 1.0},
      mStroke{0.0, 0.0, 0.0, 1.0},
      mText{0.0, 0.0, 0.0, 1.0},
      mOpacity(1.0),
      mLineWidth(1.0),
      mDashed(false),
      mHasClip(false),
      mFont(NewInterfaceFont()) {
  cairo_matrix_init_identity(&mDevice);
}

PGtkDrawingBaseImp::~PGtkDrawingBaseImp() {
  if (mFont != nullptr) pango_font_description_free(mFont);
}

void PGtkDrawingBaseImp::ToBytes(const NimUIThemeColor& color, int* red, int* green, int* blue) {
  *red = static_cast<int>(color.GetRed() * 255.0f);
  *green = static_cast<int>(color.GetGreen() * 255.0f);
  *blue = static_cast<int>(color.GetBlue() * 255.0f);
}

PangoFontDescription* PGtkDrawingBaseImp::NewInterfaceFont() {
  gchar* name = nullptr;
  GtkSettings* settings = gtk_settings_get_default();
  if (settings != nullptr) g_object_get(settings, "gtk-font-name", &name, nullptr);
  PangoFontDescription* font = pango_font_description_from_string(name != nullptr ? name : "Sans 9");
  g_free(name);
  return font;
}

// Each target gets one cairo_save here, undone when the next target replaces it. The old context
// must therefore still be alive at that call; pass null before destroying it.
void PGtkDrawingBaseImp::SetTarget(cairo_t* cr) {
  // The target's own state is kept under the drawing's, which a clip resets to.
  if (mTarget != nullptr) cairo_restore(mTarget);
  mTarget = cr;
  if (cr == nullptr) return;
  cairo_get_matrix(cr, &mDevice);
  cairo_save(cr);
}

// Truncation comes before the transform, so the result can still be fractional. With a = d = 2, tx
// = 10 and the rest 0, the point h 5.2, v 3.9 becomes x = 5 * 2 + 10 = 20 and y = 3 * 2 = 6.
void PGtkDrawingBaseImp::ToDevice(const NimUIPoint& point, double* x, double* y) const {
  const double h = Truncated(point.h);
  const double v = Truncated(point.v);
  *x = h * mTransform.a + v * mTransform.c + mTransform.tx;
  *y = h * mTransform.b + v * mTransform.d + mTransform.ty;
}

// Only the transform and the clip are saved. Colours, opacity, pen, font and the path keep their
// latest values across RestoreState.
void PGtkDrawingBaseImp::SaveState() { mSaved.push_back(State{mTransform, mHasClip, mClip}); }

void PGtkDrawingBaseImp::RestoreState() {
  // A restore without a matching save changes nothing.
  if (mSaved.empty()) return;
  const State state = mSaved.back();
  mSaved.pop_back();
  mTransform = state.transform;
  mHasClip = state.hasClip;
  mClip = state.clip;
  ApplyClip();
}

// Replaces the transform rather than combining with it. Points already in mPath were transformed
// on arrival and do not move.
void PGtkDrawingBaseImp::SetTransform(const NimUITransform& transform) { mTransform = transform; }

void PGtkDrawingBaseImp::BeginPath() {
  mPath.clear();
  mPathOpen = true;
}

// Every path call ends here with device coordinates. The current point is tracked whether or not a
// path is open, and even without a target, so that a later line outside a path knows where to
// start; closing leaves it where it was.
void PGtkDrawingBaseImp::AddOp(const PathOp& op) {
  const double startX = mCurrentX;
  const double startY = mCurrentY;
  // A curve holds its two control points at 0 and 1 and its end at 2; moves and lines use slot 0.
  const int last = op.kind == PathOp::Kind::kCurve ? 2 : 0;
  if (op.kind != PathOp::Kind::kClose) {
    mCurrentX = op.x[last];
    mCurrentY = op.y[last];
  }
  if (mPathOpen) {
    mPath.push_back(op);
    return;
  }
  // Outside a path, lines and curves are drawn at once with the pen, as they come.
  if (op.kind == PathOp::Kind::kMove || op.kind == PathOp::Kind::kClose || mTarget == nullptr) return;
  // mPath may hold a finished path that still waits for DrawPath, so it is set aside while this
  // one segment is painted and then put back.
  std::vector<PathOp> saved;
  saved.swap(mPath);
  mPath.push_back(PathOp{PathOp::Kind::kMove, {startX, 0, 0}, {startY, 0, 0}});
  mPath.push_back(op);
  // An immediate segment is stroked at full opacity, whatever mOpacity holds.
  Paint(true, false, CAIRO_FILL_RULE_WINDING, 1.0);
  mPath.swap(saved);
}

void PGtkDrawingBaseImp::MoveTo(const NimUIPoint& point) {
  PathOp op{PathOp::Kind::kMove, {0, 0, 0}, {0, 0, 0}};
  ToDevice(point, &op.x[0], &op.y[0]);
  AddOp(op);
}

void PGtkDrawingBaseImp::LineTo(const NimUIPoint& point) {
  PathOp op{PathOp::Kind::kLine, {0, 0, 0}, {0, 0, 0}};
  ToDevice(point, &op.x[0], &op.y[0]);
  AddOp(op);
}

void PGtkDrawingBaseImp::CurveTo(const NimUIPoint& control1, const NimUIPoint& control2, const NimUIPoint& end) {
  PathOp op{PathOp::Kind::kCurve, {0, 0, 0}, {0, 0, 0}};
  ToDevice(control1, &op.x[0], &op.y[0]);
  ToDevice(control2, &op.x[1], &op.y[1]);
  ToDevice(end, &op.x[2], &op.y[2]);
  AddOp(op);
}

// The end point serves as the second control point too.
void PGtkDrawingBaseImp::CurveTo(const NimUIPoint& control, const NimUIPoint& end) { CurveTo(control, end, end); }

void PGtkDrawingBaseImp::Arc(const NimUIPoint& centre, double radius, double startAngle, double sweepAngle) {
  // A line from the current point to the arc's start, then the arc, counter-clockwise on the
  // screen for a positive sweep; the radius is whole pixels.
  const double r = Truncated(radius);
  // One chord for at most 5 degrees of sweep: 90 degrees gives 18 steps and 12 degrees gives 3
  // steps of 4. At least one step keeps the division in the loop valid for a sweep of 0.
  const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweepAngle) / 5.0)));
  for (int i = 0; i <= steps; ++i) {
    const double angle = (startAngle + sweepAngle * i / steps) * M_PI / 180.0;
    // The sine is subtracted because v grows downwards. Around v 100, h 100 with radius 10, angle
    // 0 gives v 100, h 110 and angle 90 gives v 90, h 100.
    const NimUIPoint point{centre.v - r * std::sin(angle), centre.h + r * std::cos(angle)};
    PathOp op{PathOp::Kind::kLine, {0, 0, 0}, {0, 0, 0}};
    // Points on the arc are not truncated one by one, or a small circle would turn square.
    op.x[0] = point.h * mTransform.a + point.v * mTransform.c + mTransform.tx;
    op.y[0] = point.h * mTransform.b + point.v * mTransform.d + mTransform.ty;
    AddOp(op);
  }
}

void PGtkDrawingBaseImp::ClosePath() { AddOp(PathOp{PathOp::Kind::kClose, {0, 0, 0}, {0, 0, 0}}); }

// The path stays in mPath until DrawPath paints it or the next BeginPath discards it.
void PGtkDrawingBaseImp::EndPath() { mPathOpen = false; }

// Also sets the text colour. The opacity is one value shared with SetStrokeColor, so the later of
// the two calls decides it for both fill and stroke: a fill at 0.5 followed by a stroke colour at
// 1.0 leaves 1.0.
void PGtkDrawingBaseImp::SetFillColor(const NimUIThemeColor& color, double alpha) {
  mOpacity = alpha;
  mFill = ToRgba(color);
  mText = mFill;
}

void PGtkDrawingBaseImp::SetStrokeColor(const NimUIThemeColor& color, double alpha) {
  mOpacity = alpha;
  mStroke = ToRgba(color);
}

// Ends dashing as well, so a caller who wants both has to call SetDashed last, and that sets the
// width to 1.
void PGtkDrawingBaseImp::SetLineWidth(double width) {
  mLineWidth = width;
  mDashed = false;
}

void PGtkDrawingBaseImp::SetDashed(bool on) {
  mDashed = on;
  if (on) mLineWidth = 1.0;
}

// The pen is whole units wide and at least 1: 2.9 gives 2, while 0 and 0.5 give 1.
int PGtkDrawingBaseImp::CurrentLineWidth() const { return std::max(1, static_cast<int>(mLineWidth)); }

// Leaves mPath as it is, because Paint may build it twice: cairo_fill consumes the context's path,
// and the stroke needs its own offset.
void PGtkDrawingBaseImp::BuildPath(cairo_t* cr, double offset) const {
  cairo_new_path(cr);
  for (const PathOp& op : mPath) {
    switch (op.kind) {
      case PathOp::Kind::kMove:
        cairo_move_to(cr, op.x[0] + offset, op.y[0] + offset);
        break;
      case PathOp::Kind::kLine:
        cairo_line_to(cr, op.x[0] + offset, op.y[0] + offset);
        break;
      case PathOp::Kind::kCurve:
        cairo_curve_to(cr, op.x[0] + offset, op.y[0] + offset, op.x[1] + offset, op.y[1] + offset, op.x[2] + offset,
                       op.y[2] + offset);
        break;
      case PathOp::Kind::kClose:
        cairo_close_path(cr);
        break;
    }
  }
}

void PGtkDrawingBaseImp::DrawPath(int32_t mode) {
  // Only a path made between a begin and an end is painted (once).
  if (mTarget == nullptr || mPath.empty() || mPathOpen) return;
  bool stroke = false;
  bool fill = false;
  cairo_fill_rule_t rule = CAIRO_FILL_RULE_WINDING;
  switch (mode) {
    case 1:
      stroke = true;
      break;
    case 2:
      fill = true;
      break;
    case 4:
      fill = true;
      rule = CAIRO_FILL_RULE_EVEN_ODD;
      break;
    case 3:
      fill = stroke = true;
      break;
    case 5:
      fill = stroke = true;
      rule = CAIRO_FILL_RULE_EVEN_ODD;
      break;
    // An unknown mode returns before the path is cleared, so a later call with a valid mode can
    // still paint it.
    default:
      return;
  }
  Paint(stroke, fill, rule, mOpacity);
  mPath.clear();
}

void PGtkDrawingBaseImp::Paint(bool stroke, bool fill, cairo_fill_rule_t rule, double opacity) {
  cairo_t* cr = mTarget;
  cairo_save(cr);
  cairo_set_matrix(cr, &mDevice);
  const bool translucent = opacity < 1.0;
  // Fill and stroke are drawn opaque into a group that is then blended once. Blended separately,
  // the fill would show through the inner half of the stroke.
  if (translucent) cairo_push_group(cr);
  if (fill) {
    BuildPath(cr, 0.0);
    cairo_set_fill_rule(cr, rule);
    gdk_cairo_set_source_rgba(cr, &mFill);
    cairo_fill(cr);
  }
  if (stroke) {
    const int width = CurrentLineWidth();
    // A line of odd width lies on whole pixels when it runs along their centres.
    BuildPath(cr, width % 2 == 1 ? 0.5 : 0.0);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    if (mDashed) {
      const double dots[] = {1.0, 1.0};
      cairo_set_dash(cr, dots, 2, 0.0);
    }
    gdk_cairo_set_source_rgba(cr, &mStroke);
    cairo_stroke(cr);
  }
  if (translucent) {
    cairo_pop_group_to_source(cr);
    // The opacity is cut to a whole 255th, so 0.5 paints at 127 / 255; a negative one counts as 0.
    cairo_paint_with_alpha(cr, std::max(0.0, static_cast<double>(static_cast<int>(opacity * 255.0)) / 255.0));
  }
  cairo_restore(cr);
}

// Goes through the shared path, so any path being built or waiting is lost. With a pen of width 1
// and no scaling, a rectangle from 0 to 10 covers columns 0 to 10, one more than FillRect, because
// the right edge is stroked along 10.5.
void PGtkDrawingBaseImp::StrokeRect(const NimUIDrawingRect& rect) {
  BeginPath();
  MoveTo(NimUIPoint{rect.top, rect.left});
  LineTo(NimUIPoint{rect.top, rect.right});
  LineTo(NimUIPoint{rect.bottom, rect.right});
  LineTo(NimUIPoint{rect.bottom, rect.left});
  LineTo(NimUIPoint{rect.top, rect.left});
  EndPath();
  DrawPath(1);
}

// The four corners are transformed one by one, so a rotated or slanted transform fills the right
// shape. mPath is not touched.
void PGtkDrawingBaseImp::FillRect(const NimUIDrawingRect& rect) {
  if (mTarget == nullptr) return;
  double x[4];
  double y[4];
  ToDevice(NimUIPoint{rect.top, rect.left}, &x[0], &y[0]);
  ToDevice(NimUIPoint{rect.top, rect.right}, &x[1], &y[1]);
  ToDevice(NimUIPoint{rect.bottom, rect.right}, &x[2], &y[2]);
  ToDevice(NimUIPoint{rect.bottom, rect.left}, &x[3], &y[3]);
  cairo_save(mTarget);
  cairo_set_matrix(mTarget, &mDevice);
  cairo_move_to(mTarget, x[0], y[0]);
  for (int i = 1; i < 4; ++i) cairo_line_to(mTarget, x[i], y[i]);
  cairo_close_path(mTarget);
  // A plain fill takes the brush as it is, without the path's opacity.
  gdk_cairo_set_source_rgba(mTarget, &mFill);
  cairo_fill(mTarget);
  cairo_restore(mTarget);
}

// The rectangle is kept in the units it was given in, only truncated; it is applied under mDevice
// without mTransform.
void PGtkDrawingBaseImp::SetClipRect(const NimUIDrawingRect& rect) {
  mHasClip = true;
  mClip = NimUIDrawingRect{Truncated(rect.top), Truncated(rect.left), Truncated(rect.bottom), Truncated(rect.right)};
  ApplyClip();
}

void PGtkDrawingBaseImp::ApplyClip() {
  if (mTarget == nullptr) return;
  // A clip replaces the one before; the target's own clip (the area being painted) stays.
  cairo_restore(mTarget);
  cairo_save(mTarget);
  if (!mHasClip) return;
  cairo_set_matrix(mTarget, &mDevice);
  // A rectangle whose edges are reversed counts as size 0, which clips everything away.
  cairo_rectangle(mTarget, mClip.left, mClip.top, std::max(0.0, mClip.right - mClip.left),
                  std::max(0.0, mClip.bottom - mClip.top));
  cairo_clip(mTarget);
}

// Gives the same default rectangle for no clip and for an empty one, so the result alone does not
// tell a caller which holds.
NimUIDrawingRect PGtkDrawingBaseImp::GetClipRect() const {
  if (!mHasClip || mClip.right <= mClip.left || mClip.bottom <= mClip.top) return NimUIDrawingRect{};
  return mClip;
}

// The size is in device units, not points. It loses its fraction and its sign, so 12.7 and -12
// both give 12; anything that truncates to 0 leaves the font as it was.
void PGtkDrawingBaseImp::SetFontSize(double size) {
  const int height = static_cast<int>(size);
  if (height == 0) return;
  pango_font_description_set_absolute_size(mFont, std::abs(height) * PANGO_SCALE);
}

void PGtkDrawingBaseImp::SetFontName(const std::string& name) {
  // The platform's face names are at most 31 characters.
  pango_font_description_set_family(mFont, name.substr(0, 31).c_str());
}

void PGtkDrawingBaseImp::DrawText(const std::u16string& text) {
  if (mTarget == nullptr || text.empty()) return;
  double x = 0.0;
  double y = 0.0;
  ToDevice(mTextPosition, &x, &y);
  cairo_save(mTarget);
  cairo_set_matrix(mTarget, &mDevice);
  PangoLayout* layout = pango_cairo_create_layout(mTarget);
  pango_layout_set_font_description(layout, mFont);
  const std::string utf8 = PGtkText::ToUtf8(text);
  pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
  const double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  // The text position lies on the baseline, but Pango draws from the top of the layout. With y at
  // 50 and a baseline 12 below the top, the layout starts at 38.
  cairo_move_to(mTarget, x, y - baseline);
  gdk_cairo_set_source_rgba(mTarget, &mText);
  pango_cairo_show_layout(mTarget, layout);
  g_object_unref(layout);
  cairo_restore(mTarget);
}

void PGtkDrawingBaseImp::DrawTextInRect(const std::u16string& text, const NimUIDrawingRect& rect, int32_t alignment,
                                        int32_t) {
  if (mTarget == nullptr || text.empty()) return;
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  // Only two opposite corners are transformed, so the box stays upright. The transform places and
  // sizes the box but does not scale the text.
  ToDevice(NimUIPoint{rect.top, rect.left}, &left, &top);
  ToDevice(NimUIPoint{rect.bottom, rect.right}, &right, &bottom);
  cairo_save(mTarget);
  cairo_set_matrix(mTarget, &mDevice);
  cairo_rectangle(mTarget, left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
  // This clip narrows the current one and lasts only until the cairo_restore at the end.
  cairo_clip(mTarget);
  PangoLayout* layout = pango_cairo_create_layout(mTarget);
  // The interface font, whatever font the drawing set for its own strings.
  PangoFontDescription* font = NewInterfaceFont();
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  const std::string utf8 = PGtkText::ToUtf8(text);
  pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  double x = left;
  // From 10 to 110 with a text 33 wide, the spare 67 halves to 33.5 and is cut to 33, so x is 43.
  // A text 120 wide starts at 0 and is clipped on both sides.
  if (alignment == 1) x = left + std::trunc((right - left - width) / 2.0);
  if (alignment == 2) x = right - width;
  cairo_move_to(mTarget, x, top);
  gdk_cairo_set_source_rgba(mTarget, &mText);
  pango_cairo_show_layout(mTarget, layout);
  g_object_unref(layout);
  cairo_restore(mTarget);
}

// Uses a context of its own, so text can be measured before a target is set. It measures in mFont,
// which matches DrawText but not DrawTextInRect, whose font is the interface font.
NimUIDrawingRect PGtkDrawingBaseImp::MeasureText(const std::u16string& text) {
  if (text.empty()) return NimUIDrawingRect{};
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(map);
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, mFont);
  const std::string utf8 = PGtkText::ToUtf8(text);
  pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  g_object_unref(context);
  return NimUIDrawingRect{0.0, 0.0, static_cast<double>(height), static_cast<double>(width)};
}

// Without a rectangle the image goes at the origin in its own size; either way the transform then
// applies to the corners.
void PGtkDrawingBaseImp::DrawImage(NimUIDrawingImage* image, const NimUIDrawingRect* rect) {
  if (image == nullptr || mTarget == nullptr) return;
  NimUIDrawingRect destination{0.0, 0.0, static_cast<double>(image->GetHeight()),
                               static_cast<double>(image->GetWidth())};
  if (rect != nullptr) {
    destination =
        NimUIDrawingRect{Truncated(rect->top), Truncated(rect->left), Truncated(rect->bottom), Truncated(rect->right)};
  }
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
  ToDevice(NimUIPoint{destination.top, destination.left}, &left, &top);
  ToDevice(NimUIPoint{destination.bottom, destination.right}, &right, &bottom);
  PaintImage(image, top, left, bottom, right);
}

void PGtkDrawingBaseImp::PaintImage(NimUIDrawingImage* image, double top, double left, double bottom, double right) {
  NimUIDrawingImageImp* picture = image->GetImp();
  if (picture == nullptr || !picture->HasImage() || mTarget == nullptr) return;
  const int width = picture->GetWidth();
  const int height = picture->GetHeight();
  // The surface borrows the picture's pixels without copying them, so they must stay in place
  // until it is destroyed; it serves only as a source here.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      const_cast<unsigned char*>(picture->GetPixels()), CAIRO_FORMAT_ARGB32, width, height, picture->GetRowBytes());
  cairo_save(mTarget);
  cairo_set_matrix(mTarget, &mDevice);
  const double destinationWidth = right - left;
  const double destinationHeight = bottom - top;
  const bool sameSize = destinationWidth == width && destinationHeight == height;
  // A side of 0 would give cairo_scale a matrix that cannot be inverted and put the context into
  // an error state.
  if (destinationWidth != 0.0 && destinationHeight != 0.0) {
    cairo_rectangle(mTarget, std::min(left, right), std::min(top, bottom), std::fabs(destinationWidth),
                    std::fabs(destinationHeight));
    cairo_clip(mTarget);
    // A destination whose bottom lies above its top shows the image mirrored within its height.
    cairo_translate(mTarget, left, top);
    // The scale carries the sign of the destination. For an image 20 high with top 50 and bottom
    // 30 the factor is -1, so its first row lies at 50 and the others go up towards 30; the clip
    // rectangle above takes the smaller edge and a positive size to match.
    cairo_scale(mTarget, destinationWidth / width, destinationHeight / height);
    cairo_set_source_surface(mTarget, surface, 0, 0);
    // An opaque image is copied pixel for pixel when it fits, else stretched as it is.
    const bool opaque = image->GetFormat() == NimUIDrawingImage::kFormatRGB;
    cairo_pattern_set_filter(cairo_get_source(mTarget),
                             sameSize || opaque ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    cairo_paint(mTarget);
  }
  cairo_restore(mTarget);
  cairo_surface_destroy(surface);
}
