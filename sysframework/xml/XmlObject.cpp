/*
 * Gives nodes their checked downcasts and tracks changes: markModified climbs the parent chain,
 * while writeTo clears the flag of the node it wrote.
 */
#include "sysframework/xml/XmlObject.h"

#include "sysframework/xml/XmlAttribute.h"
#include "sysframework/xml/XmlDtd.h"
#include "sysframework/xml/XmlElement.h"
#include "sysframework/xml/XmlOutStream.h"
#include "sysframework/xml/XmlText.h"

namespace Xml {
// -1 means not written yet; a new node counts as modified.
Object::Object() : mEntityContext(nullptr), mModified(true), mLastStart(-1), mLastEnd(-1), mParent(nullptr) {}

Element* Object::toElement() {
  if (isElement()) return static_cast<Element*>(this);
  reportError("<Object::toElement> Not a Element");
  return nullptr;
}

Attribute* Object::toAttribute() {
  if (isAttribute()) return static_cast<Attribute*>(this);
  reportError("<Object::toAttribute> Not an Attribute");
  return nullptr;
}

Dtd* Object::toDtd() {
  if (isDtd()) return static_cast<Dtd*>(this);
  reportError("<Object::toDtd> Not a Dtd");
  return nullptr;
}

// The entity context stays: a node keeps decoding with the Dtd of its document after a change.
void Object::markModified() {
  for (Object* node = this; node != nullptr; node = node->mParent) node->mModified = true;
}

void Object::writeTo(OutStream& stream) {
  // Taken before the first byte, so tabs that write() puts in front of the node lie inside the
  // recorded range.
  mLastStart = stream.position();
  write(stream);
  mLastEnd = stream.position();
  mModified = false;
}
}  // namespace Xml
