#include "platform/pdflib/tests/PdfFactory.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <stdexcept>

namespace cqltest {
namespace {

QPDFObjectHandle Dict(QPDF& pdf, const std::string& text) { return QPDFObjectHandle::parse(&pdf, text); }

}  // namespace

void MakePdf(const PdfSpec& spec, const std::string& path) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
  if (spec.unembeddedFont)
    fonts.replaceKey("/F1", pdf.makeIndirectObject(Dict(pdf,
                                                        "<< /Type /Font /Subtype /Type1 /BaseFont "
                                                        "/Helvetica /Encoding /WinAnsiEncoding >>")));
  if (spec.embeddedFont) {
    QPDFObjectHandle file = pdf.newStream(std::string(64, 'x'));
    QPDFObjectHandle descriptor =
        pdf.makeIndirectObject(Dict(pdf,
                                    "<< /Type /FontDescriptor /FontName /EmbeddedSans /Flags 32 "
                                    "/FontBBox [0 0 1000 1000] /ItalicAngle 0 /Ascent 800 /Descent -200 "
                                    "/CapHeight 700 /StemV 80 >>"));
    descriptor.replaceKey("/FontFile2", file);
    QPDFObjectHandle font = Dict(pdf,
                                 "<< /Type /Font /Subtype /TrueType /BaseFont /EmbeddedSans "
                                 "/FirstChar 32 /LastChar 32 /Widths [500] >>");
    font.replaceKey("/FontDescriptor", descriptor);
    fonts.replaceKey("/F2", pdf.makeIndirectObject(font));
  }
  QPDFPageDocumentHelper pages(pdf);
  for (int i = 1; i <= spec.pages; ++i) {
    std::string content = "0 0 1 rg 72 72 100 100 re f\n";
    if (spec.unembeddedFont) content += "BT /F1 12 Tf 72 720 Td (Page " + std::to_string(i) + ") Tj ET\n";
    if (spec.embeddedFont) content += "BT /F2 12 Tf 72 700 Td ( ) Tj ET\n";
    QPDFObjectHandle stream = pdf.newStream(content);
    if (spec.brokenStream && i == 1) {
      stream.replaceStreamData("this is not deflated data", QPDFObjectHandle::newName("/FlateDecode"),
                               QPDFObjectHandle::newNull());
    }
    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/MediaBox",
                    QPDFObjectHandle::newFromRectangle(QPDFObjectHandle::Rectangle(0, 0, spec.width, spec.height)));
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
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
    if (annots.getArrayNItems() > 0) page.replaceKey("/Annots", annots);
    pages.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
  }
  QPDFObjectHandle root = pdf.getRoot();
  if (spec.javascript) root.replaceKey("/OpenAction", Dict(pdf, "<< /S /JavaScript /JS (app.beep\\(0\\)) >>"));
  if (spec.metadata) {
    QPDFObjectHandle xmp = pdf.newStream("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>");
    xmp.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
    xmp.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
    root.replaceKey("/Metadata", xmp);
  }
  if (!spec.title.empty()) {
    QPDFObjectHandle info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(spec.title));
    pdf.getTrailer().replaceKey("/Info", info);
  }
  QPDFWriter writer(pdf, path.c_str());
  writer.setDecodeLevel(qpdf_dl_none);  // keeps a broken stream broken
  writer.setCompressStreams(false);
  writer.setObjectStreamMode(spec.objectStreams ? qpdf_o_generate : qpdf_o_disable);
  writer.setLinearization(spec.linearized);
  const bool encrypt = !spec.userPassword.empty() || spec.encryptWithoutPassword;
  // Forcing a version too old for the encryption would drop the encryption.
  if (encrypt)
    writer.setMinimumPDFVersion(spec.version);
  else
    writer.forcePDFVersion(spec.version);
  if (encrypt)
    writer.setR6EncryptionParameters(spec.userPassword.c_str(), "owner-secret", true, true, true, true, true, true,
                                     qpdf_r3p_full, true);
  writer.write();
}

std::string PageTexts(const std::string& path) {
  QPDF pdf;
  pdf.processFile(path.c_str());
  std::string texts;
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
    std::string content;
    for (QPDFObjectHandle& stream : page.getPageContents()) {
      std::shared_ptr<Buffer> data = stream.getStreamData();
      content.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    }
    // The report writes each line as one literal string followed by Tj.
    for (size_t i = 0; i < content.size(); ++i) {
      if (content[i] != '(') continue;
      std::string text;
      int depth = 1;
      for (++i; i < content.size() && depth > 0; ++i) {
        char c = content[i];
        if (c == '\\' && i + 1 < content.size()) {
          const char n = content[++i];
          if (n >= '0' && n <= '7') {
            int v = n - '0';
            for (int k = 0; k < 2 && i + 1 < content.size() && content[i + 1] >= '0' && content[i + 1] <= '7'; ++k)
              v = v * 8 + (content[++i] - '0');
            c = static_cast<char>(v);
          } else {
            c = n;
          }
        } else if (c == '(') {
          ++depth;
        } else if (c == ')' && --depth == 0) {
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
