// Builds the PDF files the tests need with qpdf, so that no sample file comes from elsewhere.
#pragma once

#include <string>

namespace cqltest {

struct PdfSpec {
  std::string version = "1.4";
  int pages = 1;
  double width = 595.28, height = 841.89;  // A4 portrait
  bool unembeddedFont = false;             // pages use Helvetica without embedding it
  bool embeddedFont = false;               // pages use a font with a font file
  std::string title;
  bool javascript = false;    // an open action and a link annotation that run scripts
  bool annotations = false;   // a text annotation and a link on every page
  bool metadata = false;      // an XMP metadata stream in the catalog
  bool brokenStream = false;  // the first page's content claims Flate but is not
  std::string userPassword;   // encrypts when not empty
  bool encryptWithoutPassword = false;
  std::string cjkFontName;    // raw bytes: pages also use an unembedded Japanese font (Shift-JIS CMap) of that name
  std::string fieldFont;      // "embedded" or "unembedded": a filled-in text field drawn with such a font
  std::string fill = "0 0 1 rg";   // the colour operator of the page's rectangle
  std::string imageColorSpace;     // DeviceRGB, DeviceCMYK, DeviceGray or ICCRGB: pages draw an image in it
  bool largeImages = false;        // the first page draws a 10 MB JPEG and a 10 MB unfiltered image
  bool linearized = false;
  bool objectStreams = false;  // object streams and a cross-reference stream; needs version 1.5
};

// Writes the document; throws on failure.
void MakePdf(const PdfSpec& spec, const std::string& path);

// The texts a PDF's pages show, in order, one per Tj, joined with newlines.
std::string PageTexts(const std::string& path);

}  // namespace cqltest
