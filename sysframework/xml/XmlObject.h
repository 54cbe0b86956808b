#pragma once

#include <cstdint>
#include <string>

namespace Xml {
class Attribute;
class Dtd;
class Element;
class OutStream;

// A node of the XML model. Nothing here throws: a failed operation reports through reportError
// and goes on. A node belongs to at most one parent (an Element or a Document).
class Object {
 public:
  Object();
  virtual ~Object() = default;

  // The Dtd whose entities decode this node's character data (not owned).
  virtual void setDocument(Dtd* dtd) { mEntityContext = dtd; }
  // A new deep copy that the caller owns.
  virtual Object* clone() const = 0;
  virtual const std::string& text() = 0;
  virtual bool isElement() const { return false; }
  virtual bool isAttribute() const { return false; }
  virtual bool isCharData() const { return false; }
  virtual bool isDtd() const { return false; }
  virtual bool isDocument() const { return false; }
  virtual void write(OutStream& stream) = 0;

  // Null, with the error reported, when the node is of another kind.
  Element* toElement();
  Attribute* toAttribute();
  Dtd* toDtd();

  // Marks the node and every ancestor as changed since they were last written.
  void markModified();
  // Writes the node and records where its text began and ended.
  void writeTo(OutStream& stream);

  Dtd* entityContext() const { return mEntityContext; }
  bool isModified() const { return mModified; }
  int32_t lastStart() const { return mLastStart; }
  int32_t lastEnd() const { return mLastEnd; }
  Object* parent() const { return mParent; }
  void setParent(Object* parent) { mParent = parent; }

 protected:
  // Copy every field; the owner of the copy sets its parent.
  Object(const Object& other) = default;
  Object& operator=(const Object& other) = default;
  // A copy made by clone() starts unwritten.
  void forgetWritePositions() {
    mLastStart = -1;
    mLastEnd = -1;
  }

 private:
  Dtd* mEntityContext;
  bool mModified;
  int32_t mLastStart;
  int32_t mLastEnd;
  Object* mParent;
};
}  // namespace Xml
