/*
 * Escapes the text once on construction and decodes it at each text() call, so the result follows
 * the Dtd set at that moment.
 */
#include "sysframework/xml/XmlCharData.h"

#include "sysframework/xml/XmlOutStream.h"
#include "sysframework/xml/XmlText.h"

namespace Xml {
CharData::CharData(const std::string& text) : mStored(escape(text)) {}

Object* CharData::clone() const {
  CharData* copy = new CharData(*this);
  copy->setParent(nullptr);
  copy->markModified();
  copy->forgetWritePositions();
  return copy;
}

const std::string& CharData::text() {
  mDecoded = decodeEntities(mStored, entityContext());
  return mDecoded;
}

// put() would add tabs after a line feed and so change the text.
void CharData::write(OutStream& stream) { stream.putRawText(mStored); }
}  // namespace Xml
