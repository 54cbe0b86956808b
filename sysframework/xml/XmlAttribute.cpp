/*
 * Renders a name and its raw value as markup; escaping happens at rendering, so value() still
 * gives the raw text.
 */
#include "sysframework/xml/XmlAttribute.h"

#include "sysframework/xml/XmlOutStream.h"
#include "sysframework/xml/XmlText.h"

namespace Xml {
Attribute::Attribute() = default;

Attribute::Attribute(const std::string& name, const std::string& value) : mName(name), mValue(value) {
  if (!isValidName(name)) reportError("<Attribute::Attribute> not a valid name");
}

Object* Attribute::clone() const {
  Attribute* copy = new Attribute(*this);
  // The copy constructor took over the original's parent. It must be cleared before markModified,
  // which would otherwise mark the original's ancestors as changed.
  copy->setParent(nullptr);
  copy->markModified();
  copy->forgetWritePositions();
  return copy;
}

const std::string& Attribute::text() {
  mText = mName + "=" + quote(mValue);
  return mText;
}

void Attribute::write(OutStream& stream) { stream.put(text()); }
}  // namespace Xml
