#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "sysframework/xml/XmlObject.h"

namespace Xml {
// An element declaration: writes its content model ("(#PCDATA)", "(a,b)", "EMPTY").
class ElementDecl {
 public:
  virtual ~ElementDecl() = default;
  virtual void writeContentModel(OutStream& stream) const = 0;
  virtual ElementDecl* clone(Dtd& target) const = 0;
};

// An attribute declaration: its type and its default.
class AttributeDecl {
 public:
  enum DefaultKind : int32_t { kValue = 0, kRequired = 1, kImplied = 2, kFixed = 3 };

  AttributeDecl(int32_t defaultKind, const std::string& defaultValue)
      : mDefaultKind(defaultKind), mDefaultValue(defaultValue) {}
  virtual ~AttributeDecl() = default;
  virtual void writeType(OutStream& stream) const = 0;
  virtual AttributeDecl* clone(Dtd& target) const = 0;

  int32_t defaultKind() const { return mDefaultKind; }
  const std::string& defaultValue() const { return mDefaultValue; }

 private:
  int32_t mDefaultKind;
  std::string mDefaultValue;
};

// A content model given as its text.
class TextElementDecl : public ElementDecl {
 public:
  explicit TextElementDecl(const std::string& model) : mModel(model) {}
  void writeContentModel(OutStream& stream) const override;
  ElementDecl* clone(Dtd& target) const override;

 private:
  std::string mModel;
};

// An attribute type given as its text ("CDATA", "(yes|no)").
class TextAttributeDecl : public AttributeDecl {
 public:
  TextAttributeDecl(const std::string& type, int32_t defaultKind, const std::string& defaultValue = std::string())
      : AttributeDecl(defaultKind, defaultValue), mType(type) {}
  void writeType(OutStream& stream) const override;
  AttributeDecl* clone(Dtd& target) const override;

 private:
  std::string mType;
};

// The document type: element and attribute-list declarations and entities, written as an
// internal subset. A program with a fixed DTD text overrides write.
class Dtd : public Object {
 public:
  explicit Dtd(const std::string& name);
  Dtd(const Dtd&) = delete;
  Dtd& operator=(const Dtd&) = delete;
  ~Dtd() override;

  Object* clone() const override;
  // Always "<Document Type Description>".
  const std::string& text() override;
  bool isDtd() const override { return true; }
  void write(OutStream& stream) override;

  // The Dtd owns the declarations; one given again for a name replaces the earlier one.
  void addElementDecl(const std::string& element, ElementDecl* declaration);
  void addAttributeDecl(const std::string& element, const std::string& attribute, AttributeDecl* declaration);
  void addEntity(const std::string& name, const std::string& replacement);
  bool hasEntity(const std::string& name) const;
  // An undeclared name is reported and answers the reference itself, "&name;".
  const std::string& getEntityValue(const std::string& name);

  const std::string& name() const { return mName; }

 private:
  std::map<std::string, ElementDecl*> mElements;
  std::map<std::string, std::map<std::string, AttributeDecl*>> mAttributeLists;
  std::string mName;
  std::map<std::string, std::string> mEntities;
  std::string mEntityResult;
  std::string mText;
};
}  // namespace Xml
