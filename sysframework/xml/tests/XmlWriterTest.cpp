/*
 * Pins down, character by character, what the model writes: element layout, indentation, the DTD,
 * and the positions a node records. Most tests build a small tree, write it into a string stream
 * and compare the whole result, so a change of a single tab or line feed in the writer shows up
 * here. An element with only element children puts each on a line of its own, one tab deeper;
 * character data among the children keeps them on one line.
 */
#include <gtest/gtest.h>

#include <string>

#include "sysframework/xml/XmlCharData.h"
#include "sysframework/xml/XmlDocument.h"
#include "sysframework/xml/XmlDtd.h"
#include "sysframework/xml/XmlElement.h"
#include "sysframework/xml/XmlOutStream.h"
#include "sysframework/xml/XmlText.h"

using namespace Xml;

namespace {
void Ignore(const std::string&) {}

// Each call uses a fresh stream, so indentation starts at level 0. The node is not const because
// writing changes its modified flag and recorded positions.
std::string Written(Object& node) {
  StringOutStream sink;
  node.writeTo(sink);
  return sink.str();
}

// A DTD kept as a fixed text, as the history export writes its own.
class FixedDtd : public Dtd {
 public:
  FixedDtd() : Dtd("Files") {}
  // Raw text goes out without indentation, so the line feeds and blanks in it arrive exactly as
  // given.
  void write(OutStream& stream) override { stream.putRawText("<!DOCTYPE Files [\n <!ELEMENT Files (File*)>\n]>"); }
};
}  // namespace

TEST(XmlWriterTest, ElementLayouts) {
  Element empty("a");
  empty.setAttribute("y", "2");
  empty.setAttribute("x", "1");
  EXPECT_EQ("<a x=\"1\" y=\"2\"/>", Written(empty));

  Element quoted("a");
  quoted.setAttribute("v", "say \"hi\" & go");
  EXPECT_EQ("<a v=\"say &quot;hi&quot; &amp; go\"/>", Written(quoted));

  Element name("Name");
  name.setText("text");
  EXPECT_EQ("<Name>text</Name>", Written(name));

  Element mixed("p");
  mixed.appendChild(new CharData("x"));
  mixed.appendChild(new Element("b"));
  EXPECT_EQ("<p>x<b/></p>", Written(mixed));

  Element emptyText("e");
  // An empty text still adds a character data child, so the element gets a start and an end tag
  // instead of "<e/>".
  emptyText.setText("");
  EXPECT_EQ("<e></e>", Written(emptyText));
}

TEST(XmlWriterTest, HistoryDocumentExample) {
  Element* history = new Element("History");
  history->setAttribute("version", "1");
  Element* entry = new Element("Entry");
  Element* name = new Element("Name");
  name->setText("a&b");
  entry->appendChild(name);
  entry->appendChild(new Element("Empty"));
  history->appendChild(entry);
  Document document(history, nullptr);
  EXPECT_EQ(
      "<?xml version = \"1.0\" ?>\n"
      "<History version=\"1\">\n"
      "\t<Entry>\n"
      "\t\t<Name>a&amp;b</Name>\n"
      "\t\t<Empty/>\n"
      "\t</Entry>\n"
      "</History>\n",
      Written(document));
}

// The character data in "p" keeps "b" on the same line, but the level still rises: "c", two levels
// down, gets two tabs and the end tag of "b" one.
TEST(XmlWriterTest, BlockInsideCharDataElementStillBreaksLines) {
  Element p("p");
  p.appendChild(new CharData("t"));
  Element* block = new Element("b");
  block->appendChild(new Element("c"));
  p.appendChild(block);
  EXPECT_EQ("<p>t<b>\n\t\t<c/>\n\t</b></p>", Written(p));
}

// "two" starts at the left margin because a line feed in character data adds no tabs. The next
// element "u" is still indented by one.
TEST(XmlWriterTest, LineFeedInCharDataIsRawAndKeepsTheIndentState) {
  Element root("r");
  Element* text = new Element("t");
  text->setText("one\ntwo");
  root.appendChild(text);
  root.appendChild(new Element("u"));
  EXPECT_EQ("<r>\n\t<t>one\ntwo</t>\n\t<u/>\n</r>", Written(root));
}

TEST(XmlWriterTest, DocumentWithoutDtdOrRoot) {
  // The declaration line is followed by the line feed that ends the document, so a missing root
  // leaves one empty line.
  Document document(nullptr, nullptr);
  EXPECT_EQ("<?xml version = \"1.0\" ?>\n\n", Written(document));
}

TEST(XmlWriterTest, DtdLayout) {
  Dtd* dtd = new Dtd("Files");
  // Declarations are written by name, not in the order added: "File" comes before "Files", and its
  // attributes run from a to d. Entities follow the elements.
  dtd->addElementDecl("Files", new TextElementDecl("(File*)"));
  dtd->addElementDecl("File", new TextElementDecl("(#PCDATA)"));
  dtd->addAttributeDecl("File", "b", new TextAttributeDecl("CDATA", AttributeDecl::kRequired));
  dtd->addAttributeDecl("File", "a", new TextAttributeDecl("CDATA", AttributeDecl::kFixed, "x\"y"));
  dtd->addAttributeDecl("File", "c", new TextAttributeDecl("CDATA", AttributeDecl::kImplied));
  dtd->addAttributeDecl("File", "d", new TextAttributeDecl("(y|n)", AttributeDecl::kValue, "y"));
  // Attribute declarations are written with their element's declaration, so this one, whose
  // element is not declared, does not appear.
  dtd->addAttributeDecl("Undeclared", "z", new TextAttributeDecl("CDATA", AttributeDecl::kRequired));
  dtd->addEntity("co", "A&B");
  Document document(new Element("Files"), dtd);
  EXPECT_EQ(
      "<?xml version = \"1.0\" ?>\n"
      "<!DOCTYPE Files [\n"
      "<!ELEMENT File (#PCDATA)>\n"
      "<!ATTLIST File\n"
      "\ta CDATA #FIXED \"x&quot;y\"\n"
      "\tb CDATA #REQUIRED\n"
      "\tc CDATA #IMPLIED\n"
      "\td (y|n) \"y\"\n"
      ">\n"
      "<!ELEMENT Files (File*)>\n"
      "<!ENTITY co \"A&amp;B\">\n"
      "]>\n"
      "<Files/>\n",
      Written(document));
}

TEST(XmlWriterTest, OverriddenDtdWritesItsFixedText) {
  Document document(new Element("Files"), new FixedDtd());
  // The line feed after "]>" belongs to the normal Dtd output, not to the document. The fixed text
  // has none at its end, so the root follows on the same line.
  EXPECT_EQ("<?xml version = \"1.0\" ?>\n<!DOCTYPE Files [\n <!ELEMENT Files (File*)>\n]><Files/>\n", Written(document));
}

TEST(XmlWriterTest, RefusedNamesAreNotWritten) {
  ErrorHook previous = setErrorHook(Ignore);
  Element root("r");
  root.setAttribute("1bad", "v");
  root.setAttribute("ok", "w");
  // A refused name leaves this element nameless; the writer leaves it out together with its line
  // and tabs.
  root.appendChild(new Element("1abc"));
  root.appendChild(new Element("good"));
  setErrorHook(previous);
  EXPECT_EQ("<r ok=\"w\">\n\t<good/>\n</r>", Written(root));
  EXPECT_EQ("r ok=\"w\"", root.text());
}

TEST(XmlWriterTest, StreamIndentationAndPositions) {
  StringOutStream sink;
  // The level does not drop below 0.
  sink.outdent();
  EXPECT_EQ(0, sink.level());
  sink.indent();
  // put adds the tabs at the start of each line, so both "a" and "b" get one; putRawText leaves
  // "c" at the margin.
  sink.put("a\nb").putRawText("\nc");
  EXPECT_EQ("\ta\n\tb\nc", sink.str());

  StringOutStream out;
  // Two bytes are already in the stream, so the ten bytes of <e k="v"/> run from position 2 to 12.
  out.put("xy");
  Element element("e");
  element.setAttribute("k", "v");
  element.writeTo(out);
  EXPECT_FALSE(element.isModified());
  EXPECT_EQ(2, element.lastStart());
  EXPECT_EQ(static_cast<int32_t>(out.str().size()), element.lastEnd());
  // The element writes a copy of its attribute, which keeps its own state.
  EXPECT_EQ(-1, element.attributes().at("k").lastStart());
}
