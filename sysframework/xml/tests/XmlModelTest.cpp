/*
 * Exercises the XML model in memory: name rules, escaping, entity lookup, error reports,
 * ownership, modified flags and cloning. Tests that expect errors use the fixture, which sends
 * each report to gReported through the error hook; they then check that list or lastError. Nodes
 * come both from the stack and from new, and which one a test picks follows from who has to free
 * the node.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sysframework/xml/XmlAttribute.h"
#include "sysframework/xml/XmlCharData.h"
#include "sysframework/xml/XmlDocument.h"
#include "sysframework/xml/XmlDtd.h"
#include "sysframework/xml/XmlElement.h"
#include "sysframework/xml/XmlOutStream.h"
#include "sysframework/xml/XmlText.h"

using namespace Xml;

namespace {
// Global because ErrorHook is a plain function pointer, so the hook cannot carry a reference to
// the fixture.
std::vector<std::string> gReported;
void Record(const std::string& message) { gReported.push_back(message); }

// Catches what the model reports instead of letting it reach standard error.
class XmlModelTest : public testing::Test {
 protected:
  // Reports of an earlier test would upset the exact counts checked below, so the list is emptied
  // before the hook goes in.
  void SetUp() override {
    gReported.clear();
    mPrevious = setErrorHook(Record);
  }
  void TearDown() override { setErrorHook(mPrevious); }

  ErrorHook mPrevious = nullptr;
};
}  // namespace

TEST(XmlTextTest, NameCheck) {
  for (const char* name : {"a", "_x", ":y", "a-1.b_c:d"}) EXPECT_TRUE(isValidName(name)) << name;
  for (const char* name : {"", "1a", "-a", "a b", "a/b", "a\xC3\xA9", "\xC3\xA9"}) EXPECT_FALSE(isValidName(name)) << name;
}

TEST(XmlTextTest, EscapeAndDecode) {
  EXPECT_EQ("a&lt;b &amp; &quot;c&quot; &apos;d&apos;", escape("a<b & \"c\" 'd'"));
  EXPECT_EQ("plain", escape("plain"));
  EXPECT_EQ("\"&amp;\"", quote("&"));
  // 0x41 is 65, "A", and 321 is 256 + 65, so its low 8 bits give "A" too. "&#X41;" stays as it is
  // because only a lower-case x starts a hexadecimal reference.
  struct Case {
    const char* text;
    const char* decoded;
  } cases[] = {
      {"&#x41;&#66;&lt;&amp", "AB<&"},
      {"&#X41;", "&#X41;"},
      {"&foo;", "&foo;"},
      {"&#321;", "A"},  // the low 8 bits
      {"x &gt", "x >"},  // a reference at the very end needs no ";"
      {"&apos;&quot;", "'\""},
  };
  // Without a Dtd only character references and predefined entities are replaced, so "&foo;" comes
  // back unchanged.
  for (const Case& c : cases) EXPECT_EQ(c.decoded, decodeEntities(c.text, nullptr)) << c.text;
}

TEST_F(XmlModelTest, EntitiesOfTheDtdDecodeCharData) {
  Dtd dtd("History");
  dtd.addEntity("co", "Quarrix & Co");
  // The "&" inside the replacement text stays as it is, and the undeclared "&other;" is kept
  // whole.
  EXPECT_EQ("Quarrix & Co and &other;", decodeEntities("&co; and &other;", &dtd));
  EXPECT_EQ("&nbsp;", dtd.getEntityValue("nbsp"));
  // Exactly one report: decoding the unknown "&other;" above was silent, while asking the Dtd
  // directly for "nbsp" is reported and answers the reference itself.
  ASSERT_EQ(1u, gReported.size());
  EXPECT_EQ("<Xml::Dtd::getEntityValue> unkown entity name: nbsp", gReported[0]);
  EXPECT_EQ(gReported[0], lastError());
}

TEST_F(XmlModelTest, InvalidNamesAreReported) {
  // A refused name in the constructor leaves the name empty; a refused setName further down keeps
  // the name the element had.
  Element element("1abc");
  EXPECT_EQ("", element.name());
  ASSERT_EQ(1u, gReported.size());
  EXPECT_EQ("<Element::setName> not a valid name 1abc", gReported[0]);
  Element named("a");
  named.setName("b c");
  EXPECT_EQ("a", named.name());

  // The refused attribute is not stored either, so the element's text is still the bare name.
  named.setAttribute("", "v");
  EXPECT_EQ("<Attribute::Attribute> not a valid name", lastError());
  EXPECT_EQ("a", named.text());

  // The switch is global, so it has to go back on before the test ends. While it is off the hook
  // is not called, but lastError still changes.
  setErrorReporting(false);
  gReported.clear();
  Element quiet("9");
  setErrorReporting(true);
  EXPECT_TRUE(gReported.empty());
  EXPECT_EQ("<Element::setName> not a valid name 9", lastError());
}

// Four calls leave three attributes, because the second "b" replaces the value of the first. Texts
// list them by name, whatever the order of the calls.
TEST_F(XmlModelTest, AttributesInNameOrderAndReplaced) {
  Element element("a");
  element.setAttribute("y", "2");
  element.setAttribute("x", "1");
  element.setAttribute("b", "1");
  element.setAttribute("b", "2");
  EXPECT_EQ(3u, element.attributes().size());
  EXPECT_EQ("a b=\"2\" x=\"1\" y=\"2\"", element.text());
  EXPECT_EQ(&element, element.attributes().at("x").parent());
}

TEST_F(XmlModelTest, ChildrenAreOwnedAndDetached) {
  Element parent("p");
  Dtd dtd("d");
  parent.setDocument(&dtd);
  Element* child = new Element("c");
  parent.appendChild(child);
  EXPECT_EQ(&parent, child->parent());
  EXPECT_EQ(&dtd, child->entityContext());

  // Asking to remove a node that is not a child, or null, answers null and leaves the children
  // alone.
  Element stranger("s");
  EXPECT_EQ(nullptr, parent.removeChild(&stranger));
  EXPECT_EQ(nullptr, parent.removeChild(nullptr));
  EXPECT_EQ(1u, parent.children().size());

  // Removal hands the node back to the caller, cut off from both its parent and its entity
  // context; hence the delete at the end.
  Object* taken = parent.removeChild(child);
  ASSERT_EQ(child, taken);
  EXPECT_TRUE(parent.children().empty());
  EXPECT_EQ(nullptr, taken->parent());
  EXPECT_EQ(nullptr, taken->entityContext());
  delete taken;
}

TEST_F(XmlModelTest, SetTextLeavesOneCharDataAfterTheElements) {
  Element element("p");
  element.appendChild(new CharData("one"));
  element.appendChild(new Element("b"));
  element.appendChild(new CharData("two"));
  element.appendChild(new CharData("three"));
  // Drops all three character data nodes, also those before and between elements, and puts a
  // single new one behind the remaining element: four children become two.
  element.setText("x < y");
  ASSERT_EQ(2u, element.children().size());
  EXPECT_TRUE(element.children()[0]->isElement());
  ASSERT_TRUE(element.children()[1]->isCharData());
  CharData* data = static_cast<CharData*>(element.children()[1]);
  // The node stores the escaped form and decodes it again in text().
  EXPECT_EQ("x &lt; y", data->storedText());
  EXPECT_EQ("x < y", data->text());
}

// A cast to the wrong kind answers null and reports; a matching one answers the object itself.
TEST_F(XmlModelTest, CastsToOtherKindsAreReported) {
  Attribute attribute("a", "1");
  EXPECT_EQ(nullptr, attribute.toElement());
  EXPECT_EQ("<Object::toElement> Not a Element", lastError());
  Element element("e");
  EXPECT_EQ(nullptr, element.toAttribute());
  EXPECT_EQ("<Object::toAttribute> Not an Attribute", lastError());
  EXPECT_EQ(nullptr, element.toDtd());
  EXPECT_EQ("<Object::toDtd> Not a Dtd", lastError());
  EXPECT_EQ(&element, element.toElement());
}

TEST_F(XmlModelTest, TextsOfDtdAndDocument) {
  Dtd* dtd = new Dtd("History");
  dtd->addEntity("x", "y");
  EXPECT_EQ("<Document Type Description>", dtd->text());
  Document document(new Element("History"), dtd);
  EXPECT_EQ("<Document> History", document.text());
  // The root was never given the Dtd directly: it reaches it through the document that holds both.
  EXPECT_EQ(dtd, document.root()->entityContext());
  EXPECT_EQ(&document, dtd->parent());
}

TEST_F(XmlModelTest, ModificationReachesTheAncestors) {
  Element root("r");
  Element* child = new Element("c");
  root.appendChild(child);
  Xml::StringOutStream sink;
  // Writing clears the flag on the root and its child, which gives the check after the change a
  // known start.
  root.writeTo(sink);
  EXPECT_FALSE(root.isModified());
  EXPECT_FALSE(child->isModified());
  child->setAttribute("k", "v");
  EXPECT_TRUE(child->isModified());
  EXPECT_TRUE(root.isModified());
}

TEST_F(XmlModelTest, ClonesAreDeepAndDetached) {
  Dtd* dtd = new Dtd("d");
  dtd->addEntity("e", "E");
  dtd->addElementDecl("r", new TextElementDecl("(c)"));
  Element* root = new Element("r");
  root->setAttribute("k", "v");
  Element* child = new Element("c");
  child->setText("&e;");
  root->appendChild(child);
  Document document(root, dtd);

  Object* copy = document.clone();
  ASSERT_TRUE(copy->isDocument());
  Document* copied = static_cast<Document*>(copy);
  ASSERT_NE(nullptr, copied->root());
  // The links inside the copy must lead to the copy's own nodes: its root's parent is the new
  // document and its entity context the new Dtd, not the originals.
  EXPECT_NE(root, copied->root());
  EXPECT_EQ(copied, copied->root()->parent());
  EXPECT_EQ(copied->dtd(), copied->root()->entityContext());
  EXPECT_EQ("r k=\"v\"", copied->root()->text());
  Xml::StringOutStream original;
  Xml::StringOutStream cloned;
  // Comparing the written forms covers the attributes, texts and declarations in one step.
  document.writeTo(original);
  copied->writeTo(cloned);
  EXPECT_EQ(original.str(), cloned.str());
  // Deleting the copy must leave the original tree whole, which shows that the two share no nodes.
  delete copy;
  EXPECT_EQ(1u, root->children().size());
}
