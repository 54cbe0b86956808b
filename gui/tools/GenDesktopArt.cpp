// Draws the desktop's images and writes the framework's text table at build time:
//
//   qx-gen-desktop-art images <output folder>
//   qx-gen-desktop-art strings <source text> <output .strings file>
//
// "images" writes one PNG file per image, named as the image cache looks them up (the group, "_",
// the name, ".png"; "App_" for the application's own images). Every picture is drawn here on
// cairo, in one flat style: shapes filled with a light paper colour or a plain accent colour and
// outlined in dark slate, so that each one stands out on light and on dark themes alike. The
// shapes are laid out on a 24-unit grid and scaled to the image's size.
//
// "strings" turns a plain UTF-8 list of "key = text" lines ('#' starts a comment line) into the
// UTF-16 ".strings" table the localisation service reads.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Components run from 0 to 1, as cairo expects; opacity is given separately to Set.
struct Colour {
  double r, g, b;
};

constexpr Colour kInk{0.22, 0.28, 0.33};
constexpr Colour kPaper{0.97, 0.98, 0.99};
constexpr Colour kBlue{0.18, 0.50, 0.76};
constexpr Colour kLightBlue{0.84, 0.91, 0.97};
constexpr Colour kGreen{0.20, 0.62, 0.33};
constexpr Colour kRed{0.84, 0.26, 0.24};
constexpr Colour kAmber{0.93, 0.63, 0.10};
constexpr Colour kFolder{0.96, 0.78, 0.36};
constexpr Colour kGray{0.50, 0.55, 0.60};
// The status lights glow brighter than the signs and buttons around them.
constexpr Colour kLampGreen{0.25, 0.80, 0.35};
constexpr Colour kLampRed{0.95, 0.25, 0.20};
constexpr Colour kWhite{1.0, 1.0, 1.0};

using Drawing = std::function<void(cairo_t*)>;

// Must be set before the first Write, which puts it in front of every file name.
std::string gFolder;
int gWritten = 0;
// Stays true once set: a failed image does not stop the others, and main turns the flag into exit
// code 1.
bool gFailed = false;

void Set(cairo_t* cr, const Colour& c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// Consumes the current path: the fill keeps it for the outline, and the stroke then clears it, so
// the next shape starts fresh. The outline is centred on the path, so half its width lies outside
// the shape and needs room at the image's edge.
void FillStroke(cairo_t* cr, const Colour& fill, const Colour& line = kInk, double width = 1.5) {
  Set(cr, fill);
  cairo_fill_preserve(cr);
  Set(cr, line);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// Adds four quarter circles, which cairo joins with straight sides. Since y points down, growing
// angles run clockwise, starting at the top-right corner. The radius must not exceed half the
// shorter side, or the corners would overlap. Unlike Polygon, this adds to the current path
// without clearing it; the new sub-path only prevents a stray line from the previous point.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Throws away any path under construction. With no current point, the first cairo_line_to acts as
// a move, so the points need no special first case.
void Polygon(cairo_t* cr, const std::vector<std::pair<double, double>>& points) {
  cairo_new_path(cr);
  for (const auto& p : points) cairo_line_to(cr, p.first, p.second);
  cairo_close_path(cr);
}

// Also discards the current path, so it must not be called halfway through building another shape.
void Line(cairo_t* cr, double x1, double y1, double x2, double y2, const Colour& c, double width) {
  cairo_new_path(cr);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  Set(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// A sheet of paper with its top-right corner folded.
void Page(cairo_t* cr, double x, double y, double w, double h, bool lines = false) {
  // The shorter side sets the fold, so it stays in proportion: a sheet 13 by 18 gets a fold of
  // 3.9.
  const double fold = std::min(w, h) * 0.3;
  Polygon(cr, {{x, y}, {x + w - fold, y}, {x + w, y + fold}, {x + w, y + h}, {x, y + h}});
  FillStroke(cr, kPaper);
  Polygon(cr, {{x + w - fold, y}, {x + w - fold, y + fold}, {x + w, y + fold}});
  FillStroke(cr, kLightBlue, kInk, 1.0);
  if (!lines) return;
  // Starts below the fold so that no line crosses it, and ends short of the bottom edge. For y =
  // 2, h = 18 and a fold of 3.9 the lines lie at 8.4, 11.4, 14.4 and 17.4.
  for (double ly = y + fold + 2.5; ly < y + h - 2; ly += 3) Line(cr, x + 2.5, ly, x + w - 2.5, ly, kGray, 1.0);
}

void Folder(cairo_t* cr, double x, double y, double w, double h, const Colour& fill = kFolder) {
  const double tab = w * 0.4;
  // The tab takes 40 percent of the width and slopes down 2 units to the body: with w = 20 its
  // flat top ends at x + 8 and the slope at x + 10.
  Polygon(cr, {{x, y + 2}, {x + 1, y}, {x + tab, y}, {x + tab + 2, y + 2}, {x + w, y + 2}, {x + w, y + h}, {x, y + h}});
  FillStroke(cr, fill);
  Line(cr, x, y + 4.5, x + w, y + 4.5, kInk, 1.0);
}

enum class Mark { kNone, kPlus, kMinus, kCross, kCheck, kBars, kTriangle, kSquare, kBang };

// Draws a sign centred on (cx, cy) to fit a disc of radius r. Its arms reach half the radius, and
// strokes are at least 1.5 units wide to stay legible on small discs: r = 10 gives 5 and 3.2,
// while r = 4 gives 2 and 1.5 in place of 1.28.
void DrawMark(cairo_t* cr, double cx, double cy, double r, Mark mark, const Colour& c = kWhite) {
  const double s = r * 0.5;
  const double w = std::max(1.5, r * 0.32);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (mark) {
    case Mark::kPlus:
      Line(cr, cx - s, cy, cx + s, cy, c, w);
      Line(cr, cx, cy - s, cx, cy + s, c, w);
      break;
    case Mark::kMinus:
      Line(cr, cx - s, cy, cx + s, cy, c, w);
      break;
    case Mark::kCross:
      Line(cr, cx - s * 0.85, cy - s * 0.85, cx + s * 0.85, cy + s * 0.85, c, w);
      Line(cr, cx - s * 0.85, cy + s * 0.85, cx + s * 0.85, cy - s * 0.85, c, w);
      break;
    case Mark::kCheck:
      cairo_new_path(cr);
      cairo_move_to(cr, cx - s, cy + s * 0.05);
      cairo_line_to(cr, cx - s * 0.25, cy + s * 0.75);
      cairo_line_to(cr, cx + s, cy - s * 0.7);
      Set(cr, c);
      cairo_set_line_width(cr, w);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
      break;
    case Mark::kBars:
      Set(cr, c);
      cairo_rectangle(cr, cx - s * 0.85, cy - s, s * 0.6, 2 * s);
      cairo_rectangle(cr, cx + s * 0.25, cy - s, s * 0.6, 2 * s);
      cairo_fill(cr);
      break;
    // The corners average to about -0.07 s from cx, so the triangle looks centred although its tip
    // reaches further than its back.
    case Mark::kTriangle:
      Polygon(cr, {{cx - s * 0.6, cy - s}, {cx + s, cy}, {cx - s * 0.6, cy + s}});
      Set(cr, c);
      cairo_fill(cr);
      break;
    case Mark::kSquare:
      Set(cr, c);
      cairo_rectangle(cr, cx - s * 0.8, cy - s * 0.8, s * 1.6, s * 1.6);
      cairo_fill(cr);
      break;
    // The dot's radius is 0.55 of the stroke width, making it slightly wider than the bar above
    // it.
    case Mark::kBang:
      Line(cr, cx, cy - s, cx, cy + s * 0.25, c, w);
      Set(cr, c);
      cairo_arc(cr, cx, cy + s * 0.85, w * 0.55, 0, 2 * M_PI);
      cairo_fill(cr);
      break;
    case Mark::kNone:
      break;
  }
  // Puts flat ends back for the lines drawn after the mark. The round join set for the check mark
  // stays, but lasts no longer than the image, as each image has its own context.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// A disc in a plain colour with a white mark: the badges, the lights and the status signs.
void Badge(cairo_t* cr, double cx, double cy, double r, const Colour& fill, Mark mark) {
  // Without a fresh path, cairo_arc would draw a line from any current point to the start of the
  // circle.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  FillStroke(cr, fill, kInk, std::max(1.0, r * 0.14));
  DrawMark(cr, cx, cy, r, mark);
}

// Here top is the y of the apex and cx the middle of the base. The mark sits at 62 percent of the
// height, where the triangle is wide enough for it. With top = 1.5 and size = 14 the height is
// 12.32, the base lies at 13.82 and the mark's centre at about 9.14, all inside a 16-unit grid.
void WarningTriangle(cairo_t* cr, double cx, double top, double size, const Colour& fill, const Colour& mark) {
  const double h = size * 0.88;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Polygon(cr, {{cx, top}, {cx + size / 2, top + h}, {cx - size / 2, top + h}});
  FillStroke(cr, fill, kInk, std::max(1.0, size * 0.09));
  DrawMark(cr, cx, top + h * 0.62, size * 0.42, Mark::kBang, mark);
}

// --- The pictures on the 24-unit grid ------------------------------------------------------------

void DrawNew(cairo_t* cr) {
  Page(cr, 4, 2, 13, 18);
  // Drawn after the page so that it covers the corner. It reaches 17 + 5.5 plus half an outline of
  // 1, which is 23 of the 24 units.
  Badge(cr, 17, 17, 5.5, kGreen, Mark::kPlus);
}

void DrawEdit(cairo_t* cr) {
  Page(cr, 3, 2, 13, 18, true);
  // The pencil is drawn lying along the x axis and turned as a whole. Turning by -45 degrees with
  // y pointing down brings its tip from (-9.5, 0) to about (8.3, 20.7), at the lower left. The
  // restore undoes both the shift and the turn.
  cairo_save(cr);
  cairo_translate(cr, 15, 14);
  cairo_rotate(cr, -M_PI / 4);
  cairo_rectangle(cr, -6, -2.2, 11, 4.4);
  FillStroke(cr, kAmber, kInk, 1.2);
  Polygon(cr, {{-6, -2.2}, {-9.5, 0}, {-6, 2.2}});
  FillStroke(cr, kPaper, kInk, 1.2);
  cairo_restore(cr);
}

void DrawDuplicate(cairo_t* cr) {
  Page(cr, 3, 2, 12, 15);
  // The fill is opaque, so the second sheet hides the part of the first that lies behind it.
  Page(cr, 9, 7, 12, 15, true);
}

void DrawDelete(cairo_t* cr) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  RoundRect(cr, 9, 2.5, 6, 3, 1);
  FillStroke(cr, kPaper, kInk, 1.2);
  RoundRect(cr, 4, 5, 16, 3, 1);
  // The lid covers the lower end of the handle drawn before it, and ends at y = 8, where the bin's
  // body begins.
  FillStroke(cr, kRed);
  Polygon(cr, {{5.5, 8}, {18.5, 8}, {17.2, 21.5}, {6.8, 21.5}});
  FillStroke(cr, kPaper);
  for (double x : {9.5, 12.0, 14.5}) Line(cr, x, 10.5, x, 19, kGray, 1.2);
}

// The dip in the top edge, down to 16.5, leaves room for the arrow that import and export draw
// over the tray afterwards.
void Tray(cairo_t* cr) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Polygon(cr, {{2.5, 14}, {7, 14}, {8.5, 16.5}, {15.5, 16.5}, {17, 14}, {21.5, 14}, {21.5, 21.5}, {2.5, 21.5}});
  FillStroke(cr, kPaper);
}

void DrawImport(cairo_t* cr) {
  Tray(cr);
  Polygon(cr, {{10, 1.5}, {14, 1.5}, {14, 8}, {18, 8}, {12, 14.5}, {6, 8}, {10, 8}});
  FillStroke(cr, kBlue, kInk, 1.2);
}

void DrawExport(cairo_t* cr) {
  Tray(cr);
  // The import arrow mirrored about y = 8: the tip moves from 14.5 to 1.5 and the shaft's end the
  // other way.
  Polygon(cr, {{10, 14.5}, {14, 14.5}, {14, 8}, {18, 8}, {12, 1.5}, {6, 8}, {10, 8}});
  FillStroke(cr, kGreen, kInk, 1.2);
}

// The history's export: a list going out.
void DrawExportJobs(cairo_t* cr) {
  Page(cr, 2.5, 1.5, 13, 17, true);
  Polygon(cr, {{14.5, 22.5}, {18.5, 22.5}, {18.5, 16.5}, {22.5, 16.5}, {16.5, 9.5}, {10.5, 16.5}, {14.5, 16.5}});
  FillStroke(cr, kGreen, kInk, 1.2);
}

void DrawPause(cairo_t* cr) { Badge(cr, 12, 12, 10, kBlue, Mark::kBars); }
void DrawPlay(cairo_t* cr) { Badge(cr, 12, 12, 10, kGreen, Mark::kTriangle); }
void DrawStop(cairo_t* cr) { Badge(cr, 12, 12, 10, kRed, Mark::kSquare); }

void DrawStats(cairo_t* cr) {
  // All three bars end at y = 21, so a change to a bar's top needs the opposite change to its
  // height. The base line comes last and covers their lower outlines.
  cairo_rectangle(cr, 4, 12, 4.5, 9);
  FillStroke(cr, kBlue, kInk, 1.2);
  cairo_rectangle(cr, 9.75, 5, 4.5, 16);
  FillStroke(cr, kGreen, kInk, 1.2);
  cairo_rectangle(cr, 15.5, 9, 4.5, 12);
  FillStroke(cr, kAmber, kInk, 1.2);
  Line(cr, 2, 21.5, 22, 21.5, kGray, 1.8);
}

void DrawRemoveHistory(cairo_t* cr) {
  Page(cr, 3, 2, 14, 18, true);
  Badge(cr, 17, 17, 5.5, kRed, Mark::kMinus);
}

// Draws the shackle first, so the body hides its lower ends. When open, the shackle moves right
// and its right leg stops at y = 9, above the body's top at 10.5, while the body moves 2 units
// left to keep the whole picture on the grid.
void Padlock(cairo_t* cr, bool open) {
  cairo_new_path(cr);
  if (open) {
    cairo_move_to(cr, 11, 11);
    cairo_arc(cr, 15.5, 7, 4.5, M_PI, 2 * M_PI);
    cairo_line_to(cr, 20, 9);
  } else {
    cairo_move_to(cr, 7.5, 11);
    cairo_arc(cr, 12, 7.5, 4.5, M_PI, 2 * M_PI);
    cairo_line_to(cr, 16.5, 11);
  }
  Set(cr, kGray);
  cairo_set_line_width(cr, 4.2);
  // The path is kept for a second, thinner stroke: 1.8 units of ink over 4.2 of gray leave a gray
  // edge of 1.2 on each side.
  cairo_stroke_preserve(cr);
  Set(cr, kInk);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  if (open) {
    RoundRect(cr, 3, 10.5, 14, 11, 2);
  } else {
    RoundRect(cr, 5, 10.5, 14, 11, 2);
  }
  FillStroke(cr, kAmber);
  // The keyhole follows the body's middle: 3 + 7 when open, 5 + 7 when closed.
  const double cx = open ? 10 : 12;
  Set(cr, kInk);
  cairo_arc(cr, cx, 15, 1.7, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_rectangle(cr, cx - 0.8, 15, 1.6, 3.5);
  cairo_fill(cr);
}

void DrawLock(cairo_t* cr) { Padlock(cr, false); }
void DrawUnlock(cairo_t* cr) { Padlock(cr, true); }

void DrawSpecialLog(cairo_t* cr, bool flash) {
  Page(cr, 2.5, 2, 14, 18, true);
  if (flash) {
    cairo_new_path(cr);
    // A translucent halo behind the sign; its right side, 17 + 7, just touches the edge of the
    // grid. The sign keeps its place and size in both states, so alternating the two images
    // changes colour without movement.
    cairo_arc(cr, 17, 17, 7, 0, 2 * M_PI);
    Set(cr, kRed, 0.35);
    cairo_fill(cr);
    WarningTriangle(cr, 17, 10.5, 12.5, kRed, kWhite);
  } else {
    WarningTriangle(cr, 17, 10.5, 12.5, kAmber, kInk);
  }
}

void DrawLight(cairo_t* cr, const Colour& c) {
  // On the 16-unit grid of the status images.
  cairo_new_path(cr);
  cairo_arc(cr, 8, 8, 6.5, 0, 2 * M_PI);
  // The rim is the lamp's own colour at 55 percent, so a green component of 0.80 becomes 0.44.
  FillStroke(cr, c, Colour{c.r * 0.55, c.g * 0.55, c.b * 0.55}, 1.2);
  cairo_new_path(cr);
  // A translucent white spot up and to the left of the middle makes the disc look lit and rounded.
  cairo_arc(cr, 6.3, 5.8, 2.2, 0, 2 * M_PI);
  Set(cr, kWhite, 0.6);
  cairo_fill(cr);
}

void DrawStatusErrorStop(cairo_t* cr) {
  Badge(cr, 7, 7, 6, kRed, Mark::kCross);
  // Overlaps the larger badge, so it must come second. Its edge is at 15.5, and half of its 1-unit
  // outline brings it exactly to 16.
  Badge(cr, 11.5, 11.5, 4, kGray, Mark::kBars);
}

void DrawHotFolderGlyph(cairo_t* cr) {
  Folder(cr, 2, 7, 20, 14);
  // A flame over the folder: the folder is watched and files in it get processed.
  cairo_new_path(cr);
  // The outline is one closed chain of curves: it rises from the tip down the right side, round
  // the base, up the left and back through a notch to the tip, so it can be filled as a single
  // shape.
  cairo_move_to(cr, 15.5, 1.5);
  cairo_curve_to(cr, 21, 6, 20.5, 11, 16.5, 12.5);
  cairo_curve_to(cr, 12.5, 11.5, 12, 7.5, 14, 5.5);
  cairo_curve_to(cr, 14.5, 7, 15.2, 7.5, 16, 7.5);
  cairo_curve_to(cr, 16.5, 5.5, 16.2, 3.5, 15.5, 1.5);
  cairo_close_path(cr);
  FillStroke(cr, kRed, kInk, 1.2);
}

void DrawProgressGlyph(cairo_t* cr) {
  // Fixed sample amounts for the picture; they reflect no real progress.
  const double fills[] = {0.8, 0.45, 0.65};
  const Colour colours[] = {kGreen, kBlue, kAmber};
  for (int i = 0; i < 3; ++i) {
    const double y = 3.5 + i * 6.5;
    RoundRect(cr, 2.5, y, 19, 4.5, 1.5);
    FillStroke(cr, kPaper, kInk, 1.2);
    // The bar lies 1 unit inside its trough on each side, so its full length is 19 - 2 = 17; the
    // first one, at 0.8, is 13.6 long.
    RoundRect(cr, 3.5, y + 1, 17 * fills[i], 2.5, 1);
    Set(cr, colours[i]);
    cairo_fill(cr);
  }
}

void DrawHistoryGlyph(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_arc(cr, 12, 12, 9.5, 0, 2 * M_PI);
  FillStroke(cr, kPaper, kInk, 1.6);
  // Steps of three twelfths give the angles 0, 90, 180 and 270 degrees, hence four ticks. Angle 0
  // points to the right, at three o'clock.
  for (int i = 0; i < 12; i += 3) {
    const double a = i * M_PI / 6;
    Line(cr, 12 + 7.2 * std::cos(a), 12 + 7.2 * std::sin(a), 12 + 8.6 * std::cos(a), 12 + 8.6 * std::sin(a), kGray,
         1.2);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Line(cr, 12, 12, 12, 6, kInk, 1.8);
  Line(cr, 12, 12, 16.5, 14, kBlue, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  Set(cr, kInk);
  // Drawn over the hands to cover the spot where they meet.
  cairo_arc(cr, 12, 12, 1.3, 0, 2 * M_PI);
  cairo_fill(cr);
}

// A view tab of the vertical strip, 32 by 64: the glyph alone when not chosen, on a tinted field
// under the pointer, on a light card with an accent edge when chosen.
void DrawTab(cairo_t* cr, const Drawing& glyph, char state) {
  // The state letter is also the end of the file name: 'S' gets the card, 'O' the tinted field,
  // and 'U' no background and a faded glyph.
  if (state == 'S') {
    RoundRect(cr, 1, 1, 30, 62, 4);
    FillStroke(cr, kLightBlue, kBlue, 1.5);
    Set(cr, kBlue);
    cairo_rectangle(cr, 1, 6, 3, 52);
    cairo_fill(cr);
  } else if (state == 'O') {
    RoundRect(cr, 1.5, 1.5, 29, 61, 4);
    Set(cr, kBlue, 0.18);
    cairo_fill_preserve(cr);
    Set(cr, kBlue, 0.55);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  cairo_save(cr);
  // Centres the 24-unit glyph on the tab: (32 - 24) / 2 = 4 and (64 - 24) / 2 = 20.
  cairo_translate(cr, 4, 20);
  if (state == 'U') {
    // The glyph is drawn into a group and faded once as a whole. Fading each shape by itself would
    // let the ones behind show through where they overlap.
    cairo_push_group(cr);
    glyph(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.7);
  } else {
    glyph(cr);
  }
  cairo_restore(cr);
}

void DrawBrowse(cairo_t* cr) {
  Folder(cr, 2, 5, 20, 15);
  // The slanted front flap over the full folder makes it look open.
  Polygon(cr, {{2, 20}, {5, 11}, {23, 11}, {20, 20}});
  FillStroke(cr, kFolder);
}

void DrawArrow(cairo_t* cr, bool up) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (up) {
    Polygon(cr, {{12, 2.5}, {21, 12}, {15.5, 12}, {15.5, 21.5}, {8.5, 21.5}, {8.5, 12}, {3, 12}});
  } else {
    // The upward arrow mirrored about y = 12, so that both directions have the same size and
    // position.
    Polygon(cr, {{12, 21.5}, {21, 12}, {15.5, 12}, {15.5, 2.5}, {8.5, 2.5}, {8.5, 12}, {3, 12}});
  }
  FillStroke(cr, kBlue, kInk, 1.3);
}

// The three ways of taking sub-folders of the input folder, as small before-and-after pictures on
// a 64 by 40 grid: the input folder at the left, the output at the right.
void MiniFolder(cairo_t* cr, double x, double y, const Colour& fill = kFolder) {
  // Takes up 13 by 10 units from its top-left corner; the branch lines of the trees start from
  // these measures.
  Polygon(cr,
          {{x, y + 1.5}, {x + 1, y}, {x + 5, y}, {x + 6.5, y + 1.5}, {x + 13, y + 1.5}, {x + 13, y + 10}, {x, y + 10}});
  FillStroke(cr, fill, kInk, 1.0);
}

void MiniPage(cairo_t* cr, double x, double y) {
  cairo_rectangle(cr, x, y, 7, 9);
  FillStroke(cr, kPaper, kInk, 1.0);
  Line(cr, x + 1.5, y + 3, x + 5.5, y + 3, kGray, 0.8);
  Line(cr, x + 1.5, y + 5.5, x + 5.5, y + 5.5, kGray, 0.8);
}

// Fills the gap between the trees: the input ends at x = 23, the arrow runs from 27 to 38 and the
// output starts at 42. Its tip is at y = 20, half the picture's height.
void FlowArrow(cairo_t* cr) {
  Polygon(cr, {{27, 17.5}, {33, 17.5}, {33, 14.5}, {38, 20}, {33, 25.5}, {33, 22.5}, {27, 22.5}});
  FillStroke(cr, kBlue, kInk, 1.0);
}

void InputTree(cairo_t* cr, bool dimSub) {
  MiniFolder(cr, 2, 3);
  Line(cr, 5, 13, 5, 33, kInk, 1.0);
  Line(cr, 5, 18, 9, 18, kInk, 1.0);
  MiniPage(cr, 9, 14);
  Line(cr, 5, 31, 9, 31, kInk, 1.0);
  if (dimSub) {
    // Folder and page are faded together, which shows the sub-folder as present but left out. The
    // branch line leading to it keeps its full strength.
    cairo_push_group(cr);
    MiniFolder(cr, 9, 26);
    MiniPage(cr, 16, 28);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.35);
  } else {
    MiniFolder(cr, 9, 26);
    MiniPage(cr, 16, 28);
  }
}

// The output holds just the page lying directly in the input folder, matching the dimmed
// sub-folder at the left.
void DrawNoSub(cairo_t* cr) {
  InputTree(cr, true);
  FlowArrow(cr);
  MiniFolder(cr, 42, 3);
  Line(cr, 45, 13, 45, 18, kInk, 1.0);
  Line(cr, 45, 18, 49, 18, kInk, 1.0);
  MiniPage(cr, 49, 14);
}

// The output repeats the input's folders and pages 40 units further right: x = 2, 9 and 16 become
// 42, 49 and 56. The last page ends at 63, inside the 64 units.
void DrawSub(cairo_t* cr) {
  InputTree(cr, false);
  FlowArrow(cr);
  MiniFolder(cr, 42, 3);
  Line(cr, 45, 13, 45, 31, kInk, 1.0);
  Line(cr, 45, 18, 49, 18, kInk, 1.0);
  MiniPage(cr, 49, 14);
  Line(cr, 45, 31, 49, 31, kInk, 1.0);
  MiniFolder(cr, 49, 26);
  MiniPage(cr, 56, 28);
}

void DrawFlatten(cairo_t* cr) {
  InputTree(cr, false);
  FlowArrow(cr);
  MiniFolder(cr, 42, 3);
  Line(cr, 45, 13, 45, 31, kInk, 1.0);
  Line(cr, 45, 18, 49, 18, kInk, 1.0);
  MiniPage(cr, 49, 14);
  Line(cr, 45, 31, 49, 31, kInk, 1.0);
  // The sub-folder's page hangs straight from the output folder, with no folder in between.
  MiniPage(cr, 49, 27);
}

// The product's mark on a 32-unit grid: a blue tile with a folder taking in a checked page.
void DrawAppMark(cairo_t* cr) {
  RoundRect(cr, 1, 1, 30, 30, 6);
  FillStroke(cr, kBlue, Colour{0.10, 0.30, 0.48}, 1.5);
  Polygon(cr, {{6, 12}, {7, 10}, {13, 10}, {15, 12}, {26, 12}, {26, 25}, {6, 25}});
  FillStroke(cr, kFolder, kInk, 1.3);
  cairo_rectangle(cr, 11, 5, 10, 13);
  FillStroke(cr, kPaper, kInk, 1.2);
  // The folder's front goes over the page and its back went under it, so the page appears to be
  // slipping in. Changing the order of these shapes would lose that effect.
  Polygon(cr, {{6, 16}, {26, 16}, {26, 25}, {6, 25}});
  FillStroke(cr, kFolder, kInk, 1.3);
  cairo_new_path(cr);
  cairo_arc(cr, 23.5, 23.5, 5.5, 0, 2 * M_PI);
  FillStroke(cr, kGreen, kInk, 1.0);
  DrawMark(cr, 23.5, 23.5, 5.5, Mark::kCheck);
}

// The y given is the text's baseline, not its top, and the size is in the units of the current
// scale.
void Text(cairo_t* cr, const char* text, double x, double y, double size, bool bold, const Colour& c) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  Set(cr, c);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text);
}

// The about box's and the splash screen's picture: the mark and the product's name on a plain
// blue band; the windows add the version and the texts below it themselves.
void DrawBanner(cairo_t* cr, double w, double h) {
  RoundRect(cr, 0.5, 0.5, w - 1, h - 1, 8);
  Set(cr, kBlue);
  cairo_fill(cr);
  // The layout follows from the height alone. For h = 110 the mark is 60.5 units high and starts
  // at (22, 24.75), the texts start at x = 99 and their baselines lie at 55 and 77. The width has
  // to be large enough for the texts, as nothing here measures them.
  const double mark = h * 0.55;
  cairo_save(cr);
  cairo_translate(cr, h * 0.2, (h - mark) / 2);
  // The mark is laid out on 32 units, so 60.5 / 32 enlarges it about 1.9 times; the restore below
  // returns to the banner's own units for the texts.
  cairo_scale(cr, mark / 32, mark / 32);
  DrawAppMark(cr);
  cairo_restore(cr);
  const double x = h * 0.2 + mark + h * 0.15;
  Text(cr, "Quarrix Server", x, h * 0.5, h * 0.2, true, kWhite);
  Text(cr, "Hot-folder PDF processing", x, h * 0.5 + h * 0.2, h * 0.1, false, kLightBlue);
}

// --- Writing ---------------------------------------------------------------------------------------

// Draws a picture of gridW by gridH units into an image of w by h pixels.
void Write(const std::string& group, const std::string& name, int w, int h, double gridW, double gridH,
           const Drawing& draw) {
  // A new ARGB32 surface is fully transparent, so whatever a drawing leaves untouched stays
  // see-through.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  // Scaling applies to line widths as well: on a 24-unit grid at 20 pixels, an outline of 1.5
  // comes out 1.25 pixels wide.
  cairo_scale(cr, w / gridW, h / gridH);
  draw(cr);
  cairo_destroy(cr);
  // For example, group QXMW and name new give QXMW_new.png, and an empty group with
  // ApplicationIcon16 gives App_ApplicationIcon16.png.
  const std::string file = gFolder + "/" + (group.empty() ? std::string("App") : group) + "_" + name + ".png";
  // A surface that could not be created is reported here too: cairo then returns an inert error
  // surface, which ignores drawing and fails to be written.
  if (cairo_surface_write_to_png(surface, file.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::cerr << "cannot write " << file << "\n";
    gFailed = true;
  }
  ++gWritten;
  cairo_surface_destroy(surface);
}

// The grid must be the one the drawing was laid out on, whatever the pixel size; a drawing made
// for 16 units but given the default 24 would fill just the upper-left two thirds.
void Icon(const std::string& group, const std::string& name, int size, const Drawing& draw, double grid = 24) {
  Write(group, name, size, size, grid, grid, draw);
}

void Blank(const std::string& group, const std::string& name, int w, int h) {
  // The empty drawing leaves the image transparent. Passing the size as the grid keeps the scale
  // at 1.
  Write(group, name, w, h, w, h, [](cairo_t*) {});
}

void WriteImages() {
  // The main window and its views.
  const char* const kMain = "QXMW";
  const struct {
    const char* name;
    void (*draw)(cairo_t*);
  } kTools[] = {{"new", DrawNew},
                {"edit", DrawEdit},
                {"duplicate", DrawDuplicate},
                {"delete", DrawDelete},
                {"import", DrawImport},
                {"export", DrawExport},
                {"exportJobs", DrawExportJobs},
                {"pause", DrawPause},
                {"play", DrawPlay},
                {"stop", DrawStop},
                {"stats", DrawStats},
                {"removeHistory", DrawRemoveHistory},
                {"lock", DrawLock},
                {"unlock", DrawUnlock}};
  // Plain functions fit this table; drawings that need a further argument are wrapped in lambdas
  // below.
  for (const auto& tool : kTools) Icon(kMain, tool.name, 24, tool.draw);
  Icon(kMain, "viewSpecialLog", 24, [](cairo_t* cr) { DrawSpecialLog(cr, false); });
  Icon(kMain, "viewSpecialLog_Flash", 24, [](cairo_t* cr) { DrawSpecialLog(cr, true); });
  const struct {
    const char* name;
    void (*glyph)(cairo_t*);
  } kTabs[] = {{"HotFolder", DrawHotFolderGlyph}, {"Progress", DrawProgressGlyph}, {"Log", DrawHistoryGlyph}};
  for (const auto& tab : kTabs) {
    for (char state : {'S', 'U', 'O'}) {
      // Gives nine files, from HotFolderS to LogO. Capturing the loop variables by reference works
      // because Write runs the drawing before it returns.
      Write(kMain, std::string(tab.name) + state, 32, 64, 32, 64, [&](cairo_t* cr) { DrawTab(cr, tab.glyph, state); });
    }
  }
  Blank(kMain, "VoidSpace", 32, 8);
  Blank(kMain, "5pxSpace", 5, 5);
  Icon(
      kMain, "Statuslightgreen", 16, [](cairo_t* cr) { DrawLight(cr, kLampGreen); }, 16);
  Icon(
      kMain, "Statuslightred", 16, [](cairo_t* cr) { DrawLight(cr, kLampRed); }, 16);
  Icon(
      kMain, "StatusOK", 16, [](cairo_t* cr) { Badge(cr, 8, 8, 6.5, kGreen, Mark::kCheck); }, 16);
  Icon(
      kMain, "StatusStop", 16, [](cairo_t* cr) { Badge(cr, 8, 8, 6.5, kGray, Mark::kBars); }, 16);
  Icon(
      kMain, "StatusError", 16, [](cairo_t* cr) { Badge(cr, 8, 8, 6.5, kRed, Mark::kCross); }, 16);
  Icon(kMain, "StatusErrorStop", 16, DrawStatusErrorStop, 16);

  // The hot folder editor, the import wizard and the preferences.
  const char* const kEditor = "QXME";
  Icon(
      kEditor, "OK", 16, [](cairo_t* cr) { Badge(cr, 8, 8, 6.5, kGreen, Mark::kCheck); }, 16);
  Icon(
      kEditor, "nOK", 16, [](cairo_t* cr) { Badge(cr, 8, 8, 6.5, kRed, Mark::kCross); }, 16);
  Icon(
      kEditor, "Warning", 16, [](cairo_t* cr) { WarningTriangle(cr, 8, 1.5, 14, kAmber, kInk); }, 16);
  Icon(kEditor, "Browse", 20, DrawBrowse);
  Write(kEditor, "BrowseAdv", 12, 20, 12, 20, [](cairo_t* cr) {
    for (double x : {2.5, 6.0, 9.5}) {
      // Each dot needs its own path, or the arcs would be joined by lines.
      cairo_new_path(cr);
      cairo_arc(cr, x, 8, 1.4, 0, 2 * M_PI);
      FillStroke(cr, kGray, kInk, 0.6);
    }
  });
  Icon(kEditor, "Empty", 20, [](cairo_t* cr) { Badge(cr, 12, 12, 8, kGray, Mark::kCross); });
  Icon(kEditor, "Up", 20, [](cairo_t* cr) { DrawArrow(cr, true); });
  Icon(kEditor, "Down", 20, [](cairo_t* cr) { DrawArrow(cr, false); });
  Icon(kEditor, "Add", 20, [](cairo_t* cr) { Badge(cr, 12, 12, 9, kGreen, Mark::kPlus); });
  Icon(kEditor, "Remove", 20, [](cairo_t* cr) { Badge(cr, 12, 12, 9, kRed, Mark::kMinus); });
  Write(kEditor, "noSub", 64, 40, 64, 40, DrawNoSub);
  Write(kEditor, "sub", 64, 40, 64, 40, DrawSub);
  Write(kEditor, "flatten", 64, 40, 64, 40, DrawFlatten);
  // The same picture as the editor's nOK, written again because images are looked up by group as
  // well as by name.
  Icon(
      "QXMP", "nOK", 16, [](cairo_t* cr) { Badge(cr, 8, 8, 6.5, kRed, Mark::kCross); }, 16);
  Icon("General", "AddItem", 20, [](cairo_t* cr) { Badge(cr, 12, 12, 9, kGreen, Mark::kPlus); });
  Icon("General", "RemoveItem", 20, [](cairo_t* cr) { Badge(cr, 12, 12, 9, kRed, Mark::kMinus); });

  // The about box, the splash screen and the update check's answer.
  Write("Picture", "About", 360, 110, 360, 110, [](cairo_t* cr) { DrawBanner(cr, 360, 110); });
  Write("SplashScreen", "About", 420, 150, 420, 150, [](cairo_t* cr) { DrawBanner(cr, 420, 150); });
  Icon("AL", "Oke", 32, [](cairo_t* cr) { Badge(cr, 12, 12, 10, kGreen, Mark::kCheck); });

  // The framework's own images.
  const char* const kFramework = "NimUI";
  Icon(
      kFramework, "Closed", 12,
      [](cairo_t* cr) {
        Polygon(cr, {{4, 2.5}, {10, 6}, {4, 9.5}});
        FillStroke(cr, kGray, kInk, 0.8);
      },
      12);
  Icon(
      kFramework, "Disclosed", 12,
      [](cairo_t* cr) {
        Polygon(cr, {{2.5, 4}, {9.5, 4}, {6, 10}});
        FillStroke(cr, kGray, kInk, 0.8);
      },
      12);
  Icon(
      kFramework, "CancelSearch", 16, [](cairo_t* cr) { Badge(cr, 8, 8, 6, kGray, Mark::kCross); }, 16);
  Icon(
      kFramework, "Do_Search", 16,
      [](cairo_t* cr) {
        cairo_new_path(cr);
        cairo_arc(cr, 6.5, 6.5, 4.5, 0, 2 * M_PI);
        FillStroke(cr, kPaper, kInk, 1.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        Line(cr, 10, 10, 14, 14, kInk, 3.2);
        // The thinner gray line over the ink one leaves a dark border of 0.8 on each side of the
        // handle.
        Line(cr, 10, 10, 14, 14, kGray, 1.6);
      },
      16);
  Write(kFramework, "DividerKnob", 21, 5, 21, 5, [](cairo_t* cr) {
    // The dots are spaced evenly about 10.5, the middle of the 21-unit width.
    for (double x : {4.5, 10.5, 16.5}) {
      cairo_new_path(cr);
      cairo_arc(cr, x, 2.5, 1.6, 0, 2 * M_PI);
      FillStroke(cr, kGray, kInk, 0.6);
    }
  });
  // Button backgrounds, stretched to each button by their edges: none at rest, a tinted field under
  // the pointer, a deeper one while pressed.
  Blank(kFramework, "BackgroundOff", 9, 9);
  Icon(
      kFramework, "BackgroundOver", 9,
      [](cairo_t* cr) {
        // Starting at 0.5 makes the 1-pixel outline cover whole pixels at the edge instead of
        // smearing over two.
        RoundRect(cr, 0.5, 0.5, 8, 8, 3);
        Set(cr, kBlue, 0.2);
        cairo_fill_preserve(cr);
        Set(cr, kBlue, 0.6);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
      },
      9);
  Icon(
      kFramework, "BackgroundPressed", 9,
      [](cairo_t* cr) {
        // The same outline as under the pointer with stronger tints, so pressing a button does not
        // shift its edge.
        RoundRect(cr, 0.5, 0.5, 8, 8, 3);
        Set(cr, kBlue, 0.42);
        cairo_fill_preserve(cr);
        Set(cr, kBlue, 0.85);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
      },
      9);
  Write(kFramework, "ForegroundMenuButton", 7, 4, 7, 4, [](cairo_t* cr) {
    Polygon(cr, {{0.5, 0.5}, {6.5, 0.5}, {3.5, 3.7}});
    FillStroke(cr, kGray, kInk, 0.8);
  });

  // The program's icon, in the sizes desktops ask for.
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    // One drawing serves all sizes, scaled by 0.5 at 16 pixels and by 8 at 256.
    Icon("", "ApplicationIcon" + std::to_string(size), size, DrawAppMark, 32);
  }
}

// --- The text table --------------------------------------------------------------------------------

void AppendUtf16(std::string& out, uint32_t code) {
  auto unit = [&out](uint32_t u) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  };
  if (code >= 0x10000) {
    code -= 0x10000;
    unit(0xD800 + (code >> 10));
    unit(0xDC00 + (code & 0x3FF));
  } else {
    unit(code);
  }
}

// Appends to what is already in out. On false, the part converted so far remains there, so the
// caller has to give up the result.
bool ToUtf16(const std::string& text, std::string& out) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The leading bits of the first byte tell the sequence's length. A continuation byte in first
    // position, or a byte from 0xF8 up, gives 0 and is refused.
    const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // The second test refuses a sequence cut off by the end of the text before its bytes are read.
    if (length == 0 || i + length > text.size()) return false;
    // The mask keeps the payload bits of the first byte: 0xC3 0xA9 gives 3, then 3 << 6 | 0x29 =
    // 0xE9. One-byte characters skip it, because 0x7F >> 1 would turn 'A' (0x41) into 1.
    uint32_t code = length == 1 ? c : c & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    AppendUtf16(out, code);
    i += length;
  }
  return true;
}

std::string Trim(const std::string& text) {
  // Carriage returns count as blanks, so sources with Windows line ends work as well.
  const size_t first = text.find_first_not_of(" \t\r");
  // A text of nothing but blanks has to leave here, since substr would throw for a start of npos.
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Collects the whole table in memory and opens the target after the last line has passed, so a
// mistake in the source leaves an existing table untouched. Messages give the source's name and
// line number, counting blank and comment lines.
int WriteStrings(const char* source, const char* target) {
  std::ifstream in(source);
  if (!in) {
    std::cerr << "cannot read " << source << "\n";
    return 1;
  }
  // The UTF-16 byte order mark for low byte first. It is put in as raw bytes, because everything
  // appended later is already encoded.
  std::string out("\xFF\xFE", 2);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    // The first separator counts, so "a = b = c" has the key a and the text "b = c". A line with
    // no text after the sign is refused, because trimming has removed the blank the separator
    // needs.
    const size_t equals = trimmed.find(" = ");
    // The table's reader takes everything between quotes literally: a quote or a backslash in a
    // text would cut it short.
    if (equals == std::string::npos || trimmed.find_first_of("\"\\") != std::string::npos) {
      std::cerr << source << ":" << number << ": expected 'key = text' without quotes or backslashes\n";
      return 1;
    }
    const std::string entry =
        "\"" + Trim(trimmed.substr(0, equals)) + "\" = \"" + Trim(trimmed.substr(equals + 3)) + "\";\n";
    if (!ToUtf16(entry, out)) {
      std::cerr << source << ":" << number << ": not UTF-8\n";
      return 1;
    }
  }
  std::ofstream file(target, std::ios::binary | std::ios::trunc);
  file << out;
  return file ? 0 : 1;
}
}  // namespace

// Exits with 0 on success, 1 when reading, converting or writing failed, and 2 for a wrong command
// line. The argument counts must match exactly, so surplus arguments lead to the usage text.
int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "images" && argc == 3) {
    gFolder = argv[2];
    WriteImages();
    return gFailed ? 1 : 0;
  }
  if (command == "strings" && argc == 4) return WriteStrings(argv[2], argv[3]);
  std::cerr << "usage: qx-gen-desktop-art images <folder> | strings <source> <target>\n";
  return 2;
}
