#pragma once

#include <string>

#include "sysframework/xml/XmlObject.h"

namespace Xml {
// A document: an optional Dtd and an optional root element, both owned. Texts are written as
// they are stored, without an encoding declaration, so they must be UTF-8.
class Document : public Object {
 public:
  Document(Element* root, Dtd* dtd);
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  ~Document() override;

  // A root or Dtd whose copy is not of its own kind is reported and left out.
  Object* clone() const override;
  // "<Document> " and the root's name.
  const std::string& text() override;
  bool isDocument() const override { return true; }
  // The header line, the Dtd, the root element and a line feed.
  void write(OutStream& stream) override;

  Element* root() const { return mRoot; }
  Dtd* dtd() const { return mDtd; }

 private:
  Dtd* mDtd;
  Element* mRoot;
  std::string mText;
};
}  // namespace Xml
