#pragma once

#include <map>
#include <string>
#include <vector>

#include "sysframework/xml/XmlAttribute.h"
#include "sysframework/xml/XmlObject.h"

namespace Xml {
// An element: a name, attributes in ascending byte order of their names and owned children
// (elements and character data) in insertion order.
class Element : public Object {
 public:
  // An invalid name is reported and leaves the name empty; such an element is not written.
  explicit Element(const std::string& name);
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;
  ~Element() override;

  void setDocument(Dtd* dtd) override;
  Object* clone() const override;
  // The name and " name=\"value\"" for every attribute with a valid name.
  const std::string& text() override;
  bool isElement() const override { return true; }
  void write(OutStream& stream) override;

  // An invalid name is reported and the name stays as it was.
  void setName(const std::string& name);
  const std::string& name() const { return mName; }
  // The element owns the node from now on.
  void appendChild(Object* node);
  // The node detached, owned by the caller; null (nothing changed) when it is not a child.
  Object* removeChild(Object* node);
  void deleteChildren();
  // Replaces every character-data child by one new child holding the text.
  void setText(const std::string& text);
  // Setting a name again replaces its value.
  void setAttribute(const std::string& name, const std::string& value);

  const std::vector<Object*>& children() const { return mChildren; }
  const std::map<std::string, Attribute>& attributes() const { return mAttributes; }

 private:
  Element() = default;

  std::vector<Object*> mChildren;
  std::map<std::string, Attribute> mAttributes;
  std::string mName;
  std::string mText;
};
}  // namespace Xml
