/*
 * Ties a root element and a Dtd into one owned tree, so that the Dtd's entities reach the nodes
 * below the root and changes in either part mark the document as modified.
 */
#include "sysframework/xml/XmlDocument.h"

#include "sysframework/xml/XmlDtd.h"
#include "sysframework/xml/XmlElement.h"
#include "sysframework/xml/XmlOutStream.h"

namespace Xml {
Document::Document(Element* root, Dtd* dtd) : mDtd(dtd), mRoot(root) {
  if (mRoot != nullptr) {
    mRoot->setParent(this);
    mRoot->setDocument(mDtd);
  }
  if (mDtd != nullptr) mDtd->setParent(this);
}

Document::~Document() {
  delete mRoot;
  delete mDtd;
}

Object* Document::clone() const {
  Element* root = nullptr;
  if (mRoot != nullptr) {
    Object* copy = mRoot->clone();
    root = copy->toElement();
    // toElement has already reported the error; the copy has no owner yet and must be deleted
    // here.
    if (root == nullptr) delete copy;
  }
  Dtd* dtd = nullptr;
  if (mDtd != nullptr) {
    Object* copy = mDtd->clone();
    dtd = copy->toDtd();
    if (dtd == nullptr) delete copy;
  }
  // The constructor gives the copied root the copied Dtd, so it doesn't decode with the
  // original's.
  return new Document(root, dtd);
}

const std::string& Document::text() {
  mText = "<Document> " + (mRoot != nullptr ? mRoot->name() : std::string());
  return mText;
}

void Document::write(OutStream& stream) {
  stream.put("<?xml version = \"1.0\" ?>").put('\n');
  if (mDtd != nullptr) mDtd->writeTo(stream);
  if (mRoot != nullptr) mRoot->writeTo(stream);
  stream.put('\n');
}
}  // namespace Xml
