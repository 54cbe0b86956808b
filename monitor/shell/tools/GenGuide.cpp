// Typesets one of the product's guides as a PDF document at build time:
//
//   qx-gen-guide <source text> <output PDF>
//
// The source is plain text with a few marks: "# " starts the title (the first line), "## " a
// chapter, "### " a section, "- " an item of a list, "    " (four spaces) a line set in a fixed
// font (commands, paths); other lines are running text, and an empty line ends a paragraph.
// **Words** between double asterisks are set in bold. Chapters become the document's outline.
// Pages are A4, laid out with pango on cairo's PDF surface.
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {
constexpr double kPageWidth = 595.0;
constexpr double kPageHeight = 842.0;
constexpr double kMargin = 64.0;
constexpr double kTextWidth = kPageWidth - 2 * kMargin;
constexpr double kBottom = kPageHeight - kMargin;

enum class Kind { kTitle, kChapter, kSection, kParagraph, kItem, kCode };

struct Block {
  Kind kind;
  std::string text;
};

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Escapes the text for pango's markup and turns **words** into bold.
std::string Markup(const std::string& text) {
  std::string out;
  bool bold = false;
  size_t at = 0;
  while (true) {
    const size_t mark = text.find("**", at);
    out += Escape(text.substr(at, mark == std::string::npos ? std::string::npos : mark - at));
    if (mark == std::string::npos) break;
    out += bold ? "</b>" : "<b>";
    bold = !bold;
    at = mark + 2;
  }
  if (bold) out += "</b>";
  return out;
}

bool StartsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

std::vector<Block> Parse(std::istream& in) {
  std::vector<Block> blocks;
  std::string line;
  bool open = false;  // The last block is a paragraph or an item that the next line continues.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos) {
      open = false;
      continue;
    }
    if (StartsWith(line, "### ")) {
      blocks.push_back({Kind::kSection, line.substr(4)});
      open = false;
    } else if (StartsWith(line, "## ")) {
      blocks.push_back({Kind::kChapter, line.substr(3)});
      open = false;
    } else if (StartsWith(line, "# ")) {
      blocks.push_back({Kind::kTitle, line.substr(2)});
      open = false;
    } else if (StartsWith(line, "    ")) {
      blocks.push_back({Kind::kCode, line.substr(4)});
      open = false;
    } else if (StartsWith(line, "- ")) {
      blocks.push_back({Kind::kItem, line.substr(2)});
      open = true;
    } else if (open) {
      const size_t first = line.find_first_not_of(' ');
      blocks.back().text += " " + line.substr(first);
    } else {
      blocks.push_back({Kind::kParagraph, line});
      open = true;
    }
  }
  return blocks;
}

class Typesetter {
 public:
  Typesetter(cairo_surface_t* surface, const std::string& title)
      : mSurface(surface), mCr(cairo_create(surface)), mTitle(title) {}
  ~Typesetter() { cairo_destroy(mCr); }

  void Set(const Block& block) {
    switch (block.kind) {
      case Kind::kTitle:
        Put(Markup(block.text), "DejaVu Sans Bold 24", 0, 4, 0.18, 0.50, 0.76);
        Rule();
        break;
      case Kind::kChapter:
        if (mY > kMargin + 1 && mY > kBottom - 120) NewPage();
        Outline(block.text, 1);
        Put(Markup(block.text), "DejaVu Sans Bold 16", 0, 8, 0.18, 0.50, 0.76, 14);
        break;
      case Kind::kSection:
        if (mY > kBottom - 80) NewPage();
        Outline(block.text, 2);
        Put(Markup(block.text), "DejaVu Sans Bold 12", 0, 4, 0.22, 0.28, 0.33, 8);
        break;
      case Kind::kParagraph:
        // A list or a command ends with the space a paragraph leaves after itself.
        Put(Markup(block.text), "DejaVu Sans 10", 0, 7, 0.1, 0.1, 0.1,
            mPrevious == Kind::kItem || mPrevious == Kind::kCode ? 4 : 0);
        break;
      case Kind::kItem:
        Put(Markup(block.text), "DejaVu Sans 10", 14, 4, 0.1, 0.1, 0.1, 0, true);
        break;
      case Kind::kCode:
        Put(Escape(block.text), "DejaVu Sans Mono 9", 14, 3, 0.15, 0.25, 0.4);
        break;
    }
    mPrevious = block.kind;
  }

  void Finish() { Footer(); }

 private:
  // Lays the text out in the column (indented by indent), on a new page when it does not fit. An
  // item's bullet is drawn only once that page is chosen, so it never stays behind on the page
  // before its text.
  void Put(const std::string& markup, const char* font, double indent, double after, double r, double g, double b,
           double before = 0, bool bullet = false) {
    PangoLayout* layout = pango_cairo_create_layout(mCr);
    PangoFontDescription* description = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_width(layout, static_cast<int>((kTextWidth - indent) * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_markup(layout, markup.c_str(), -1);
    int width = 0;
    int height = 0;
    pango_layout_get_size(layout, &width, &height);
    const double h = static_cast<double>(height) / PANGO_SCALE;
    if (mY > kMargin) mY += before;
    if (mY + h > kBottom) NewPage();
    if (bullet) Bullet();
    cairo_set_source_rgb(mCr, r, g, b);
    cairo_move_to(mCr, kMargin + indent, mY);
    pango_cairo_show_layout(mCr, layout);
    g_object_unref(layout);
    mY += h + after;
  }

  // The bullet goes beside the first line of the item laid out at mY.
  void Bullet() {
    cairo_set_source_rgb(mCr, 0.18, 0.50, 0.76);
    // A fresh path: the text's move left a current point, and the arc would be filled together
    // with a sliver drawn from there.
    cairo_new_path(mCr);
    cairo_arc(mCr, kMargin + 5, mY + 7.5, 2.2, 0, 2 * 3.14159265);
    cairo_fill(mCr);
  }

  void Rule() {
    cairo_set_source_rgb(mCr, 0.18, 0.50, 0.76);
    cairo_set_line_width(mCr, 1.5);
    cairo_move_to(mCr, kMargin, mY);
    cairo_line_to(mCr, kPageWidth - kMargin, mY);
    cairo_stroke(mCr);
    mY += 14;
  }

  void Outline(const std::string& text, int level) {
    const std::string link =
        "page=" + std::to_string(mPage) + " pos=[" + std::to_string(kMargin) + " " + std::to_string(mY) + "]";
    const int parent = level == 1 ? CAIRO_PDF_OUTLINE_ROOT : mChapterOutline;
    const int id = cairo_pdf_surface_add_outline(mSurface, parent, text.c_str(), link.c_str(),
                                                 static_cast<cairo_pdf_outline_flags_t>(0));
    if (level == 1) mChapterOutline = id;
  }

  void Footer() {
    PangoLayout* layout = pango_cairo_create_layout(mCr);
    PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans 8");
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    const std::string text = mTitle + "  \xE2\x80\x94  " + std::to_string(mPage);
    pango_layout_set_text(layout, text.c_str(), -1);
    cairo_set_source_rgb(mCr, 0.45, 0.5, 0.55);
    cairo_move_to(mCr, kMargin, kPageHeight - kMargin + 20);
    pango_cairo_show_layout(mCr, layout);
    g_object_unref(layout);
  }

  void NewPage() {
    Footer();
    cairo_show_page(mCr);
    ++mPage;
    mY = kMargin;
  }

  cairo_surface_t* mSurface;
  cairo_t* mCr;
  std::string mTitle;
  double mY = kMargin;
  int mPage = 1;
  int mChapterOutline = CAIRO_PDF_OUTLINE_ROOT;
  Kind mPrevious = Kind::kTitle;
};
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: qx-gen-guide <source text> <output PDF>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::vector<Block> blocks = Parse(in);
  if (blocks.empty() || blocks.front().kind != Kind::kTitle) {
    std::cerr << argv[1] << ": the first line must be the title (\"# ...\")\n";
    return 1;
  }
  cairo_surface_t* surface = cairo_pdf_surface_create(argv[2], kPageWidth, kPageHeight);
  const std::string& title = blocks.front().text;
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR, "Quarrix Server");
  // A fixed date keeps the document the same from build to build.
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "2026-01-01T00:00:00Z");
  {
    Typesetter typesetter(surface, title);
    for (const Block& block : blocks) typesetter.Set(block);
    typesetter.Finish();
  }
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::cerr << "cannot write " << argv[2] << ": " << cairo_status_to_string(status) << "\n";
    return 1;
  }
  return 0;
}
