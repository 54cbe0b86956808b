#pragma once

#include <string>

#include "sysframework/xml/XmlObject.h"

namespace Xml {
// Character data, stored escaped and written as stored; text() decodes it again with the
// entities of its Dtd.
class CharData : public Object {
 public:
  explicit CharData(const std::string& text);

  Object* clone() const override;
  const std::string& text() override;
  bool isCharData() const override { return true; }
  void write(OutStream& stream) override;

  const std::string& storedText() const { return mStored; }

 private:
  CharData(const CharData& other) = default;

  std::string mStored;
  std::string mDecoded;
};
}  // namespace Xml
