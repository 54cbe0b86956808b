#pragma once

#include <string>

#include "sysframework/xml/XmlObject.h"

namespace Xml {
// A name and its raw value. An invalid name is reported and kept; an element neither shows nor
// writes an attribute whose name is not valid (the empty name counts as unset).
class Attribute : public Object {
 public:
  Attribute();
  Attribute(const std::string& name, const std::string& value);
  Attribute(const Attribute& other) = default;
  Attribute& operator=(const Attribute& other) = default;

  Object* clone() const override;
  // name="escaped value"
  const std::string& text() override;
  bool isAttribute() const override { return true; }
  void write(OutStream& stream) override;

  const std::string& name() const { return mName; }
  const std::string& value() const { return mValue; }

 private:
  std::string mName;
  std::string mValue;
  std::string mText;
};
}  // namespace Xml
