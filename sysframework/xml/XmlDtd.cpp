/*
 * Keeps the declarations of a document type in maps and writes them as a DOCTYPE with an internal
 * subset. The maps are sorted by name, so the output order doesn't depend on the order of the add
 * calls. Each element declaration is followed by its attribute list, and the entities come last.
 * Declarations are owned through raw pointers, which the add methods replace and the destructor
 * deletes.
 */
#include "sysframework/xml/XmlDtd.h"

#include "sysframework/xml/XmlOutStream.h"
#include "sysframework/xml/XmlText.h"

namespace Xml {
void TextElementDecl::writeContentModel(OutStream& stream) const { stream.put(mModel); }

ElementDecl* TextElementDecl::clone(Dtd&) const { return new TextElementDecl(mModel); }

void TextAttributeDecl::writeType(OutStream& stream) const { stream.put(mType); }

AttributeDecl* TextAttributeDecl::clone(Dtd&) const {
  return new TextAttributeDecl(mType, defaultKind(), defaultValue());
}

Dtd::Dtd(const std::string& name) : mName(name) {}

Dtd::~Dtd() {
  for (auto& entry : mElements) delete entry.second;
  for (auto& list : mAttributeLists) {
    for (auto& entry : list.second) delete entry.second;
  }
}

Object* Dtd::clone() const {
  // The Dtd can't be copied by constructor, so a new member that belongs to the content must be
  // copied here by hand. The declarations get the new Dtd as their target; the text declarations
  // above ignore it.
  Dtd* copy = new Dtd(mName);
  copy->mEntities = mEntities;
  for (const auto& entry : mElements) copy->mElements[entry.first] = entry.second->clone(*copy);
  for (const auto& list : mAttributeLists) {
    for (const auto& entry : list.second) copy->mAttributeLists[list.first][entry.first] = entry.second->clone(*copy);
  }
  return copy;
}

const std::string& Dtd::text() {
  mText = "<Document Type Description>";
  return mText;
}

void Dtd::write(OutStream& stream) {
  stream.put("<!DOCTYPE ").put(mName).put(" [\n");
  for (const auto& element : mElements) {
    stream.put("<!ELEMENT ").put(element.first).put(" ");
    element.second->writeContentModel(stream);
    stream.put(">\n");
    // Lists are reached through their element, so attributes of an element without a declaration
    // are not written.
    auto list = mAttributeLists.find(element.first);
    if (list == mAttributeLists.end() || list->second.empty()) continue;
    stream.put("<!ATTLIST ").put(element.first).put('\n');
    stream.indent();
    for (const auto& entry : list->second) {
      const AttributeDecl& declaration = *entry.second;
      stream.put(entry.first).put(" ");
      declaration.writeType(stream);
      stream.put(" ");
      switch (declaration.defaultKind()) {
        case AttributeDecl::kRequired:
          stream.put("#REQUIRED");
          break;
        case AttributeDecl::kImplied:
          stream.put("#IMPLIED");
          break;
        case AttributeDecl::kFixed:
          stream.put("#FIXED ").put(quote(declaration.defaultValue()));
          break;
        // Covers kValue and numbers outside the enum. A default value stored with kRequired or
        // kImplied is not written.
        default:
          stream.put(quote(declaration.defaultValue()));
          break;
      }
      stream.put('\n');
    }
    stream.outdent();
    stream.put(">\n");
  }
  for (const auto& entity : mEntities) stream.put("<!ENTITY ").put(entity.first).put(" ").put(quote(entity.second)).put(">\n");
  stream.put("]>\n");
}

void Dtd::addElementDecl(const std::string& element, ElementDecl* declaration) {
  if (declaration == nullptr) return;
  // A new name gets a null slot, and deleting null does nothing, so adding and replacing share one
  // path.
  ElementDecl*& slot = mElements[element];
  delete slot;
  slot = declaration;
  markModified();
}

void Dtd::addAttributeDecl(const std::string& element, const std::string& attribute, AttributeDecl* declaration) {
  if (declaration == nullptr) return;
  AttributeDecl*& slot = mAttributeLists[element][attribute];
  delete slot;
  slot = declaration;
  markModified();
}

void Dtd::addEntity(const std::string& name, const std::string& replacement) {
  mEntities[name] = replacement;
  markModified();
}

bool Dtd::hasEntity(const std::string& name) const { return mEntities.count(name) != 0; }

const std::string& Dtd::getEntityValue(const std::string& name) {
  auto found = mEntities.find(name);
  // This reference points into the map and changes when the entity is added again; the one
  // returned below is overwritten by the next unknown name.
  if (found != mEntities.end()) return found->second;
  reportError("<Xml::Dtd::getEntityValue> unkown entity name: " + name);
  mEntityResult = "&" + name + ";";
  return mEntityResult;
}
}  // namespace Xml
