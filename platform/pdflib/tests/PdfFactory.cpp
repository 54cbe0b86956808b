/*
 * Turns a PdfSpec into a PDF file and reads the strings of a PDF's page contents back. MakePdf
 * first builds the fonts and the image that the pages share, then each page with its content,
 * resources and annotations, then the catalog and trailer entries, and last sets up the writer.
 * The helpers return or change objects that belong to the QPDF passed in, so they can be used only
 * with that document. PageTexts stands apart: it opens a finished file and scans its content
 * streams.
 */
#include "platform/pdflib/tests/PdfFactory.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_DCT.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <stdexcept>

namespace cqltest {
namespace {

// Parses PDF syntax into a direct object. Callers wrap the result in makeIndirectObject where it
// needs an object number of its own, for example to be shared between pages.
QPDFObjectHandle Dict(QPDF& pdf, const std::string& text) { return QPDFObjectHandle::parse(&pdf, text); }

// The font file is 64 filler bytes and not a real TrueType font: the /FontFile2 key is what makes
// the font count as embedded. Only code 32 has a width, which is why the page text in this font is
// a single space.
QPDFObjectHandle EmbeddedFont(QPDF& pdf) {
  QPDFObjectHandle file = pdf.newStream(std::string(64, 'x'));
  QPDFObjectHandle descriptor = pdf.makeIndirectObject(Dict(pdf,
                                                            "<< /Type /FontDescriptor /FontName /EmbeddedSans /Flags 32 "
                                                            "/FontBBox [0 0 1000 1000] /ItalicAngle 0 /Ascent 800 "
                                                            "/Descent -200 /CapHeight 700 /StemV 80 >>"));
  descriptor.replaceKey("/FontFile2", file);
  QPDFObjectHandle font = Dict(pdf,
                               "<< /Type /Font /Subtype /TrueType /BaseFont /EmbeddedSans "
                               "/FirstChar 32 /LastChar 32 /Widths [500] >>");
  font.replaceKey("/FontDescriptor", descriptor);
  return pdf.makeIndirectObject(font);
}

// Makes a 2 x 2 image with 8 bits per component, so its data is 4 pixels times the number of
// components: 16 bytes for DeviceCMYK, 4 for DeviceGray, 12 otherwise. A wrong factor would leave
// the data too short or too long for the dictionary.
QPDFObjectHandle Image(QPDF& pdf, const std::string& space) {
  const int components = space == "DeviceCMYK" ? 4 : space == "DeviceGray" ? 1 : 3;
  QPDFObjectHandle image = pdf.newStream(std::string(4 * components, '\x80'));
  image.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
  image.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
  image.getDict().replaceKey("/Width", QPDFObjectHandle::newInteger(2));
  image.getDict().replaceKey("/Height", QPDFObjectHandle::newInteger(2));
  image.getDict().replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
  // ICCRGB is no PDF colour space name, so it becomes an /ICCBased array with a filler profile
  // stream. Its /N of 3 must agree with the component count above. Other names go into the
  // dictionary as they are.
  if (space == "ICCRGB") {
    QPDFObjectHandle profile = pdf.newStream(std::string(128, '\0'));
    profile.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(3));
    QPDFObjectHandle cs = QPDFObjectHandle::newArray();
    cs.appendItem(QPDFObjectHandle::newName("/ICCBased"));
    cs.appendItem(profile);
    image.getDict().replaceKey("/ColorSpace", cs);
  } else {
    image.getDict().replaceKey("/ColorSpace", QPDFObjectHandle::newName("/" + space));
  }
  return image;
}

// A valid JPEG of 64 x 64 pixels made 10 MB long by comment segments, which decoders skip: large
// like a scan, quick to make.
std::string LargeJpeg() {
  std::string pixels(64 * 64 * 3, '\0');
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<char>(i * 7);
  Pl_Buffer out("jpeg");
  Pl_DCT dct("jpeg", &out, 64, 64, 3, JCS_RGB);
  dct.write(reinterpret_cast<const unsigned char*>(pixels.data()), pixels.size());
  // The encoder passes its last data on only at finish, and the buffer can be taken only after
  // that.
  dct.finish();
  // getBuffer hands over ownership of the buffer, hence the unique_ptr.
  std::unique_ptr<Buffer> data(out.getBuffer());
  const std::string jpeg(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  std::string comments;
  // The fixed seed gives the same bytes on each run. The noise hardly compresses, so the image
  // stays large even if a stream is compressed again.
  uint32_t state = 12345;
  for (int k = 0; k < 160; ++k) {
    comments += "\xFF\xFE\xFF\xFF";  // a comment segment of 65,535 bytes with its length field
    // The length FF FF, 65,535, counts its own two bytes but not the marker, so 65,533 bytes of
    // data must follow. With the marker a segment takes 65,537 bytes, and 160 of them make
    // 10,485,920. An FF byte in the noise does no harm, as decoders skip by length.
    for (int i = 0; i < 65533; ++i) {
      state = state * 1664525u + 1013904223u;
      comments += static_cast<char>(state >> 24);
    }
  }
  // The first two bytes are the start-of-image marker, which must stay in front; the comments go
  // between it and the rest.
  return jpeg.substr(0, 2) + comments + jpeg.substr(2);
}

// Two images of 10 MB: a JPEG and raw pixels.
void AddLargeImages(QPDF& pdf, QPDFObjectHandle resources, std::string& content) {
  const std::string noise = LargeJpeg();
  QPDFObjectHandle xobjects = resources.getKey("/XObject");
  // A missing key reads as null, so a dictionary is made here; if the page already has one with
  // /Im1, the images join it.
  if (!xobjects.isDictionary()) {
    xobjects = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
  }
  const char* const names[] = {"/Jpeg", "/Raw"};
  for (int k = 0; k < 2; ++k) {
    // The JPEG is declared as already encoded with /DCTDecode, while a null filter marks the other
    // data as raw: 1800 x 1800 x 3 is 9,720,000 bytes, which must match the /Width and /Height set
    // below.
    QPDFObjectHandle image = pdf.newStream();
    image.replaceStreamData(k == 0 ? noise : std::string(1800 * 1800 * 3, '\x40'),
                            k == 0 ? QPDFObjectHandle::newName("/DCTDecode") : QPDFObjectHandle::newNull(),
                            QPDFObjectHandle::newNull());
    QPDFObjectHandle dict = image.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(k == 0 ? 64 : 1800));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(k == 0 ? 64 : 1800));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
    xobjects.replaceKey(names[k], image);
    content += std::string("q 100 0 0 100 ") + (k ? "300" : "100") + " 400 cm " + names[k] + " Do Q\n";
  }
}

}  // namespace

void MakePdf(const PdfSpec& spec, const std::string& path) {
  QPDF pdf;
  pdf.emptyPDF();
  // The pages all get this same font dictionary. The fonts in it are indirect objects, so each is
  // written once however many pages there are.
  QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
  if (spec.unembeddedFont)
    fonts.replaceKey("/F1", pdf.makeIndirectObject(Dict(pdf,
                                                        "<< /Type /Font /Subtype /Type1 /BaseFont "
                                                        "/Helvetica /Encoding /WinAnsiEncoding >>")));
  if (spec.embeddedFont) fonts.replaceKey("/F2", EmbeddedFont(pdf));
  if (!spec.cjkFontName.empty()) {
    // The descriptor names no font file, which makes the font unembedded.
    QPDFObjectHandle cid = Dict(pdf,
                                "<< /Type /Font /Subtype /CIDFontType2 /CIDSystemInfo << /Registry (Adobe) "
                                "/Ordering (Japan1) /Supplement 2 >> /FontDescriptor << /Type /FontDescriptor "
                                "/Flags 4 /FontBBox [0 0 1000 1000] /ItalicAngle 0 /Ascent 800 /Descent -200 "
                                "/CapHeight 700 /StemV 80 >> >>");
    // The name is set through newName and not pasted into the parsed text, since its raw bytes may
    // include characters such as "[" that the parser would take as syntax. It must be the same in
    // the descendant font, its descriptor and the Type0 font.
    cid.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + spec.cjkFontName));
    cid.getKey("/FontDescriptor").replaceKey("/FontName", QPDFObjectHandle::newName("/" + spec.cjkFontName));
    QPDFObjectHandle font = Dict(pdf, "<< /Type /Font /Subtype /Type0 /Encoding /90ms-RKSJ-H >>");
    font.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + spec.cjkFontName));
    QPDFObjectHandle descendants = QPDFObjectHandle::newArray();
    descendants.appendItem(pdf.makeIndirectObject(cid));
    font.replaceKey("/DescendantFonts", descendants);
    fonts.replaceKey("/F3", pdf.makeIndirectObject(font));
  }
  // An uninitialized handle stands for no image, and the loop tests for that with isInitialized.
  // The image is made once and shared by the pages.
  QPDFObjectHandle image = spec.imageColorSpace.empty() ? QPDFObjectHandle() : Image(pdf, spec.imageColorSpace);
  QPDFObjectHandle fields = QPDFObjectHandle::newArray();
  QPDFPageDocumentHelper pages(pdf);
  for (int i = 1; i <= spec.pages; ++i) {
    std::string content = spec.fill + " 72 72 100 100 re f\n";
    if (image.isInitialized()) content += "q 100 0 0 100 300 300 cm /Im1 Do Q\n";
    if (!spec.cjkFontName.empty()) content += "BT /F3 12 Tf 72 680 Td <8250> Tj ET\n";
    if (spec.unembeddedFont) content += "BT /F1 12 Tf 72 720 Td (Page " + std::to_string(i) + ") Tj ET\n";
    if (spec.embeddedFont) content += "BT /F2 12 Tf 72 700 Td ( ) Tj ET\n";
    // The stream takes the content as it is now; text appended to the string later does not reach
    // it.
    QPDFObjectHandle stream = pdf.newStream(content);
    if (spec.brokenStream && i == 1) {
      stream.replaceStreamData("this is not deflated data", QPDFObjectHandle::newName("/FlateDecode"),
                               QPDFObjectHandle::newNull());
    }
    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/MediaBox",
                    QPDFObjectHandle::newFromRectangle(QPDFObjectHandle::Rectangle(0, 0, spec.width, spec.height)));
    // Resources and their /XObject dictionary are made anew for each page, so the large images
    // added to page 1 do not appear on the others.
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
    if (image.isInitialized()) {
      resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
      resources.getKey("/XObject").replaceKey("/Im1", image);
    }
    if (spec.largeImages && i == 1) {
      AddLargeImages(pdf, resources, content);
      // AddLargeImages has appended its drawing operators to the string, so the stream gets the
      // content again.
      stream.replaceStreamData(content, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
    }
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", stream);
    QPDFObjectHandle annots = QPDFObjectHandle::newArray();
    if (spec.annotations) {
      annots.appendItem(
          pdf.makeIndirectObject(Dict(pdf, "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (note) >>")));
      annots.appendItem(pdf.makeIndirectObject(Dict(pdf,
                                                    "<< /Type /Annot /Subtype /Link /Rect [40 10 60 30] "
                                                    "/A << /S /URI /URI (https://example.invalid/) >> >>")));
    }
    if (spec.javascript)
      annots.appendItem(pdf.makeIndirectObject(Dict(pdf,
                                                    "<< /Type /Annot /Subtype /Link /Rect [70 10 90 30] "
                                                    "/A << /S /JavaScript /JS (app.alert\\(1\\)) >> >>")));
    // Exactly "embedded" gives a font with a font file; any other text that is not empty gives
    // Courier without one. The font is listed only in the appearance's resources, not in the
    // page's.
    if (!spec.fieldFont.empty()) {
      // A filled-in text field whose appearance alone uses the font.
      QPDFObjectHandle font = spec.fieldFont == "embedded" ? EmbeddedFont(pdf)
                                                           : pdf.makeIndirectObject(Dict(pdf,
                                                                                         "<< /Type /Font /Subtype /Type1 "
                                                                                         "/BaseFont /Courier >>"));
      QPDFObjectHandle appearance = pdf.newStream("/Tx BMC BT /FF 10 Tf 2 4 Td (filled in) Tj ET EMC\n");
      // This replaces the stream's whole dictionary, so it must come before /Resources is set.
      appearance.replaceDict(Dict(pdf, "<< /Type /XObject /Subtype /Form /BBox [0 0 100 20] >>"));
      appearance.getDict().replaceKey("/Resources", Dict(pdf, "<< /Font << >> >>"));
      appearance.getDict().getKey("/Resources").getKey("/Font").replaceKey("/FF", font);
      QPDFObjectHandle field = pdf.makeIndirectObject(Dict(pdf,
                                                           "<< /Type /Annot /Subtype /Widget /FT /Tx "
                                                           "/Rect [72 500 172 520] /V (filled in) >>"));
      // Fields with the same full name count as one field, so the page number keeps them apart:
      // field1, field2 and so on.
      field.replaceKey("/T", QPDFObjectHandle::newString("field" + std::to_string(i)));
      field.replaceKey("/AP", QPDFObjectHandle::newDictionary());
      field.getKey("/AP").replaceKey("/N", appearance);
      // Field and widget are one merged dictionary, so the same object goes into the page's
      // annotations and into the form's field list.
      annots.appendItem(field);
      fields.appendItem(field);
    }
    if (annots.getArrayNItems() > 0) page.replaceKey("/Annots", annots);
    // The false appends the page at the end, which keeps the pages in loop order.
    pages.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
  }
  QPDFObjectHandle root = pdf.getRoot();
  if (fields.getArrayNItems() > 0) {
    root.replaceKey("/AcroForm", QPDFObjectHandle::newDictionary());
    root.getKey("/AcroForm").replaceKey("/Fields", fields);
  }
  if (spec.javascript) root.replaceKey("/OpenAction", Dict(pdf, "<< /S /JavaScript /JS (app.beep\\(0\\)) >>"));
  if (spec.metadata) {
    QPDFObjectHandle xmp = pdf.newStream("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>");
    xmp.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
    xmp.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
    root.replaceKey("/Metadata", xmp);
  }
  if (!spec.title.empty()) {
    QPDFObjectHandle info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    // The title is UTF-8 here; qpdf stores it in a PDF text string encoding that can hold it.
    info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(spec.title));
    pdf.getTrailer().replaceKey("/Info", info);
  }
  QPDFWriter writer(pdf, path.c_str());
  writer.setDecodeLevel(qpdf_dl_none);  // keeps a broken stream broken
  // Content is written as plain text, so tests can search and edit the bytes of the file.
  writer.setCompressStreams(false);
  // Without object streams the file has a classic cross-reference table, which tests find by its
  // "xref" keyword.
  writer.setObjectStreamMode(spec.objectStreams ? qpdf_o_generate : qpdf_o_disable);
  writer.setLinearization(spec.linearized);
  // An encrypted file gets spec.version only as a minimum and may carry a higher one; otherwise
  // the version is exactly the one asked for.
  const bool encrypt = !spec.userPassword.empty() || spec.encryptWithoutPassword;
  // Forcing a version too old for the encryption would drop the encryption.
  if (encrypt)
    writer.setMinimumPDFVersion(spec.version);
  else
    writer.forcePDFVersion(spec.version);
  // The owner password is always set. An empty user password then gives a file that is encrypted
  // yet opens without a prompt.
  if (encrypt)
    writer.setR6EncryptionParameters(spec.userPassword.c_str(), "owner-secret", true, true, true, true, true, true,
                                     qpdf_r3p_full, true);
  writer.write();
}

// Collects literal strings from the page contents without looking at the operator after them, and
// ends each with a newline, the last included. Hex strings, and text inside form XObjects such as
// field appearances, do not appear.
std::string PageTexts(const std::string& path) {
  QPDF pdf;
  pdf.processFile(path.c_str());
  std::string texts;
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
    std::string content;
    // A page may split its content over several streams, which are joined before the scan.
    // getStreamData undoes the filters.
    for (QPDFObjectHandle& stream : page.getPageContents()) {
      std::shared_ptr<Buffer> data = stream.getStreamData();
      content.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    }
    // The report writes each line as one literal string followed by Tj.
    for (size_t i = 0; i < content.size(); ++i) {
      if (content[i] != '(') continue;
      std::string text;
      int depth = 1;
      // Skips the opening parenthesis and reads up to its partner. Balanced inner parentheses are
      // part of the text: "(a(b)c)" gives "a(b)c".
      for (++i; i < content.size() && depth > 0; ++i) {
        char c = content[i];
        if (c == '\\' && i + 1 < content.size()) {
          const char n = content[++i];
          // An octal escape has one to three digits: \101 gives 1 * 64 + 0 * 8 + 1 = 65, "A".
          if (n >= '0' && n <= '7') {
            int v = n - '0';
            for (int k = 0; k < 2 && i + 1 < content.size() && content[i + 1] >= '0' && content[i + 1] <= '7'; ++k)
              v = v * 8 + (content[++i] - '0');
            c = static_cast<char>(v);
          } else {
            // An escaped parenthesis lands here as plain text and so leaves depth unchanged.
            c = n;
          }
        } else if (c == '(') {
          ++depth;
        } else if (c == ')' && --depth == 0) {
          // Leaves i on the closing parenthesis, and the outer loop steps past it.
          break;
        }
        text += c;
      }
      texts += text + "\n";
    }
  }
  return texts;
}

}  // namespace cqltest
