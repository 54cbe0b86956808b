/*
 * Manages an element's attributes and owned children and writes the subtree as markup. Adding a
 * node sets its parent, through which changes travel up, and its Dtd, which is passed down to the
 * whole subtree. Writing goes through writeTo for each child, so every written child records its
 * own position.
 */
#include "sysframework/xml/XmlElement.h"

#include <algorithm>

#include "sysframework/xml/XmlCharData.h"
#include "sysframework/xml/XmlOutStream.h"
#include "sysframework/xml/XmlText.h"

namespace Xml {
namespace {
// An attribute under an invalid name would make the element's text unreadable as XML.
bool IsShown(const Attribute& attribute) { return isValidName(attribute.name()); }

// A nameless element writes nothing, so it must not count as content: a parent with only such
// children ends in "/>".
bool IsWritten(const Object* child) { return !child->isElement() || !static_cast<const Element*>(child)->name().empty(); }
}  // namespace

Element::Element(const std::string& name) { setName(name); }

Element::~Element() {
  for (Object* child : mChildren) delete child;
}

void Element::setDocument(Dtd* dtd) {
  Object::setDocument(dtd);
  for (Object* child : mChildren) child->setDocument(dtd);
  for (auto& entry : mAttributes) entry.second.setDocument(dtd);
}

Object* Element::clone() const {
  Element* copy = new Element();
  copy->mName = mName;
  for (const auto& entry : mAttributes) {
    Attribute& attribute = copy->mAttributes.emplace(entry.first, entry.second).first->second;
    // The copied attribute still points to the original's element and needs the new one as parent;
    // one with an empty name counts as unset and gets none.
    attribute.setParent(entry.second.name().empty() ? nullptr : copy);
  }
  for (Object* child : mChildren) {
    Object* childCopy = child->clone();
    copy->mChildren.push_back(childCopy);
    childCopy->setParent(copy);
  }
  // The qualified call clears this node alone. Copied attributes and character data keep the Dtd
  // they were copied with until setDocument runs on the copy.
  copy->Object::setDocument(nullptr);
  copy->markModified();
  return copy;
}

const std::string& Element::text() {
  mText = mName;
  for (auto& entry : mAttributes) {
    if (IsShown(entry.second)) mText += " " + entry.second.text();
  }
  return mText;
}

void Element::write(OutStream& stream) {
  // An element whose name was refused has no name to write, and "<>" or "</>" would make the
  // whole file unreadable; its subtree is left out instead.
  if (mName.empty()) return;
  stream.put("<").put(mName);
  for (auto& entry : mAttributes) {
    if (!IsShown(entry.second)) continue;
    stream.put(' ');
    // writeTo changes the positions and the modified flag of the copy, so those of the stored
    // attribute stay as they were.
    Attribute copy(entry.second);
    copy.writeTo(stream);
  }
  if (std::none_of(mChildren.begin(), mChildren.end(), IsWritten)) {
    stream.put("/>");
    return;
  }
  stream.put(">");
  stream.indent();
  // Line feeds between children would become part of the text, so one character-data child keeps
  // the content on one line, as in <a>x<b/></a>.
  bool block = std::none_of(mChildren.begin(), mChildren.end(), [](Object* child) { return child->isCharData(); });
  if (block) stream.put('\n');
  for (Object* child : mChildren) {
    if (!IsWritten(child)) continue;
    child->writeTo(stream);
    if (block) stream.put('\n');
  }
  // Must come before the closing tag, whose tabs are put with its first byte.
  stream.outdent();
  stream.put("</").put(mName).put(">");
}

void Element::setName(const std::string& name) {
  if (!isValidName(name)) {
    reportError("<Element::setName> not a valid name " + name);
    return;
  }
  mName = name;
  markModified();
}

void Element::appendChild(Object* node) {
  if (node == nullptr) return;
  mChildren.push_back(node);
  node->setParent(this);
  node->setDocument(entityContext());
  markModified();
}

Object* Element::removeChild(Object* node) {
  auto found = std::find(mChildren.begin(), mChildren.end(), node);
  if (node == nullptr || found == mChildren.end()) return nullptr;
  mChildren.erase(found);
  markModified();
  node->setParent(nullptr);
  node->setDocument(nullptr);
  return node;
}

void Element::deleteChildren() {
  std::vector<Object*> children;
  children.swap(mChildren);
  for (Object* child : children) delete child;
  markModified();
}

void Element::setText(const std::string& text) {
  std::vector<Object*> kept;
  for (Object* child : mChildren) {
    if (child->isCharData()) {
      delete child;
    } else {
      kept.push_back(child);
    }
  }
  mChildren.swap(kept);
  // The new text goes behind the children that were kept: <a>x<b/></a> set to y becomes
  // <a><b/>y</a>. appendChild also marks the change.
  appendChild(new CharData(text));
}

void Element::setAttribute(const std::string& name, const std::string& value) {
  Attribute& attribute = mAttributes[name];
  attribute = Attribute(name, value);
  // The assignment also overwrote the parent and the Dtd, so both are set again after it.
  attribute.setParent(this);
  attribute.setDocument(entityContext());
  markModified();
}
}  // namespace Xml
