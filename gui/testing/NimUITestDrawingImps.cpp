/*
 * Turns drawing calls into lines of text, so that a test can check what was painted without a real
 * surface. The factory makes a context for a pane or an image, and all contexts write to one
 * process-wide log, which keeps the order of calls across them. Besides logging, a context tracks
 * only the transformation, clip and text position that callers can read back. Icon requests are
 * answered with tiny images and listed separately from the drawing log.
 */
#include "gui/testing/NimUITestDrawingImps.h"

#include <memory>
#include <sstream>

#include "gui/drawing/NimUIDrawingImage.h"
#include "gui/drawing/NimUIDrawingImpFactory.h"
#include "gui/theme/NimUIThemeColor.h"

namespace {
std::vector<std::string> gLog;
std::vector<std::string> gIconRequests;
// Decides only what the icon calls return; the requests are recorded either way.
bool gIconsAvailable = true;

// Default stream formatting keeps six significant digits and drops trailing zeros: 20.0 gives
// "20", 0.5 gives "0.5" and a third gives "0.333333". Expected log lines must be written the same
// way.
std::string Num(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}
std::string Point(const NimUIPoint& p) { return Num(p.v) + " " + Num(p.h); }
// A rectangle at the origin, 10 high and 30 wide, reads "0 0 10 30".
std::string Rect(const NimUIDrawingRect& r) {
  return Num(r.top) + " " + Num(r.left) + " " + Num(r.bottom) + " " + Num(r.right);
}
std::string Color(const NimUIThemeColor& c, double alpha) {
  return Num(c.GetRed()) + " " + Num(c.GetGreen()) + " " + Num(c.GetBlue()) + " " + Num(alpha);
}
// Each UTF-16 unit outside ASCII becomes one question mark, so a character stored as a surrogate
// pair gives two.
std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text) out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  return out;
}

// A 2 x 2 premultiplied icon whose first pixel's red tells which icon it is (kind + 1, 9 for the
// application's).
NimUIDrawingImage* MakeIcon(uint8_t mark) {
  // Four bytes a pixel: alpha, red, green, blue. Every alpha is 255, so the premultiplied colours
  // equal the plain ones.
  const uint8_t pixels[16] = {255, mark, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};
  // Handed out as a raw pointer; nothing here keeps or deletes it.
  auto* image = new NimUIDrawingImage;
  image->SetPixels(pixels, sizeof(pixels), NimUIDrawingImage::kFormatPremultipliedARGB, 2, 2);
  return image;
}

class TestDrawingImpFactory : public NimUIDrawingImpFactory {
 public:
  NimUIDrawingBaseImp* CreatePaneDrawingImp(NimUIDrawing*, NimUIPane*) override {
    return new NimUITestDrawingImp("pane");
  }
  NimUIDrawingBaseImp* CreateImageDrawingImp(NimUIDrawingOnImage*, NimUIDrawingImage*) override {
    return new NimUITestDrawingImp("image");
  }
  NimUIDrawingImage* CreateStandardIconImage(int32_t kind) override {
    gIconRequests.push_back("standard " + std::to_string(kind));
    // Kind 0 gives mark 1 and kind 2 gives mark 3. Null stands for an icon the back end could not
    // read.
    return gIconsAvailable ? MakeIcon(static_cast<uint8_t>(kind + 1)) : nullptr;
  }
  NimUIDrawingImage* CreateApplicationIconImage() override {
    gIconRequests.push_back("application");
    return gIconsAvailable ? MakeIcon(9) : nullptr;
  }
};
}  // namespace

NimUITestDrawingImp::NimUITestDrawingImp(const std::string& target) { Record("Create " + target); }

// Logged so that a test can see when a context was dropped in relation to the calls of others.
NimUITestDrawingImp::~NimUITestDrawingImp() { Record("Destroy"); }

void NimUITestDrawingImp::Record(const std::string& line) { gLog.push_back(line); }

const std::vector<std::string>& NimUITestDrawingImp::GetLog() { return gLog; }

void NimUITestDrawingImp::ClearLog() { gLog.clear(); }

void NimUITestDrawingImp::Begin() { Record("Begin"); }

void NimUITestDrawingImp::End() { Record("End"); }

void NimUITestDrawingImp::SaveState() {
  // The text position is not part of the saved state, so a change to it survives RestoreState.
  mSaved.push_back(State{mTransform, mClip});
  Record("SaveState");
}

void NimUITestDrawingImp::RestoreState() {
  // A restore without a matching save changes no state but is still logged.
  if (!mSaved.empty()) {
    mTransform = mSaved.back().transform;
    mClip = mSaved.back().clip;
    mSaved.pop_back();
  }
  Record("RestoreState");
}

// Replaces the transformation whole; nothing is multiplied into the previous one.
void NimUITestDrawingImp::SetTransform(const NimUITransform& t) {
  mTransform = t;
  Record("SetTransform " + Num(t.a) + " " + Num(t.b) + " " + Num(t.c) + " " + Num(t.d) + " " + Num(t.tx) + " " +
         Num(t.ty));
}

void NimUITestDrawingImp::BeginPath() { Record("BeginPath"); }

void NimUITestDrawingImp::MoveTo(const NimUIPoint& point) { Record("MoveTo " + Point(point)); }

void NimUITestDrawingImp::LineTo(const NimUIPoint& point) { Record("LineTo " + Point(point)); }

void NimUITestDrawingImp::CurveTo(const NimUIPoint& control1, const NimUIPoint& control2, const NimUIPoint& end) {
  Record("CurveTo " + Point(control1) + " " + Point(control2) + " " + Point(end));
}

// Shares its log word with the overload above; the number of values tells them apart, four here
// against six there.
void NimUITestDrawingImp::CurveTo(const NimUIPoint& control, const NimUIPoint& end) {
  Record("CurveTo " + Point(control) + " " + Point(end));
}

void NimUITestDrawingImp::Arc(const NimUIPoint& centre, double radius, double startAngle, double sweepAngle) {
  Record("Arc " + Point(centre) + " " + Num(radius) + " " + Num(startAngle) + " " + Num(sweepAngle));
}

void NimUITestDrawingImp::ClosePath() { Record("ClosePath"); }

void NimUITestDrawingImp::EndPath() { Record("EndPath"); }

void NimUITestDrawingImp::SetFillColor(const NimUIThemeColor& color, double alpha) {
  Record("SetFillColor " + Color(color, alpha));
}

void NimUITestDrawingImp::SetStrokeColor(const NimUIThemeColor& color, double alpha) {
  Record("SetStrokeColor " + Color(color, alpha));
}

void NimUITestDrawingImp::SetLineWidth(double width) { Record("SetLineWidth " + Num(width)); }

void NimUITestDrawingImp::SetDashed(bool on) { Record(on ? "SetDashed on" : "SetDashed off"); }

void NimUITestDrawingImp::DrawPath(int32_t mode) { Record("DrawPath " + std::to_string(mode)); }

void NimUITestDrawingImp::StrokeRect(const NimUIDrawingRect& rect) { Record("StrokeRect " + Rect(rect)); }

void NimUITestDrawingImp::FillRect(const NimUIDrawingRect& rect) { Record("FillRect " + Rect(rect)); }

// The new clip replaces the old one without being intersected with it, and is kept in the
// coordinates given, whatever the transformation. Only RestoreState brings an earlier clip back.
void NimUITestDrawingImp::SetClipRect(const NimUIDrawingRect& rect) {
  mClip = rect;
  Record("SetClipRect " + Rect(rect));
}

void NimUITestDrawingImp::SetTextPosition(const NimUIPoint& point) {
  // Changes only here: drawing text does not advance it.
  mTextPosition = point;
  Record("SetTextPosition " + Point(point));
}

void NimUITestDrawingImp::SetFontSize(double size) { Record("SetFontSize " + Num(size)); }

void NimUITestDrawingImp::SetTextBox(const NimUIDrawingRect& rect) { Record("SetTextBox " + Rect(rect)); }

void NimUITestDrawingImp::SetFontName(const std::string& name) { Record("SetFontName " + name); }

void NimUITestDrawingImp::DrawText(const std::u16string& text) { Record("DrawText " + Narrow(text)); }

void NimUITestDrawingImp::DrawTextInRect(const std::u16string& text, const NimUIDrawingRect& rect, int32_t option1,
                                         int32_t option2) {
  Record("DrawTextInRect " + Narrow(text) + " " + Rect(rect) + " " + std::to_string(option1) + " " +
         std::to_string(option2));
}

// Goes by the number of UTF-16 units and ignores font name and size: "abc" is 21 wide, and an
// empty text is 0 wide but still 20 high. Measuring is not logged.
NimUIDrawingRect NimUITestDrawingImp::MeasureText(const std::u16string& text) {
  return NimUIDrawingRect{0.0, 0.0, 20.0, 7.0 * static_cast<double>(text.size())};
}

void NimUITestDrawingImp::DrawImage(NimUIDrawingImage* image, const NimUIDrawingRect* rect) {
  std::string line = "DrawImage " + std::to_string(image->GetWidth()) + "x" + std::to_string(image->GetHeight());
  // Without a rectangle the line ends after the image's size.
  if (rect != nullptr) line += " in " + Rect(*rect);
  Record(line);
}

namespace NimUITestDrawing {
const std::vector<std::string>& GetIconRequests() { return gIconRequests; }

void SetIconsAvailable(bool available) { gIconsAvailable = available; }

void Install() {
  NimUIDrawingImpFactory::Install(std::make_unique<TestDrawingImpFactory>());
  gLog.clear();
  gIconRequests.clear();
  // Uninstall leaves this flag alone, so this line is what undoes a SetIconsAvailable(false) left
  // by an earlier test.
  gIconsAvailable = true;
}

void Uninstall() {
  NimUIDrawingImpFactory::Install(nullptr);
  gLog.clear();
  gIconRequests.clear();
}
}  // namespace NimUITestDrawing
