/*
 * Walks the object graph breadth-first from the trailer: Value queues an indirect object when it
 * is first met, Direct reports dictionaries and streams and hands their children back to Value.
 * Because of the queue, recursion goes only as deep as direct values are nested, however long a
 * chain of references is.
 */
#include "platform/pdflib/CQLObjectWalker.h"

#include <qpdf/QPDF.hh>

#include <deque>
#include <set>

namespace cql {
namespace {

class Walker {
 public:
  explicit Walker(const CQLObjectWalker::Visitor& visit) : mVisit(visit) {}

  void Run(QPDFObjectHandle trailer) {
    // The trailer is no numbered object, so values lying directly in it get the empty owner 0 0.
    Direct(trailer, QPDFObjGen());
    while (!mQueue.empty()) {
      QPDFObjectHandle next = mQueue.front();
      mQueue.pop_front();
      Direct(next, next.getObjGen());
    }
  }

 private:
  void Value(QPDFObjectHandle value, QPDFObjGen owner) {
    if (value.isIndirect()) {
      // The insert fails for an object already met, which ends cycles such as a page's /Parent.
      if (mSeen.insert(value.getObjGen()).second) mQueue.push_back(value);
      return;
    }
    Direct(value, owner);
  }

  void Direct(QPDFObjectHandle value, QPDFObjGen owner) {
    if (value.isStream()) {
      mVisit(value, owner);
      // The dictionary is not reported apart from its stream; only its children are walked.
      QPDFObjectHandle dict = value.getDict();
      Children(dict, owner);
    } else if (value.isDictionary()) {
      mVisit(value, owner);
      Children(value, owner);
    } else if (value.isArray()) {
      for (auto& item : value.aitems()) Value(item, owner);
    }
  }

  void Children(QPDFObjectHandle dict, QPDFObjGen owner) {
    for (const std::string& key : dict.getKeys()) Value(dict.getKey(key), owner);
  }

  const CQLObjectWalker::Visitor& mVisit;
  std::set<QPDFObjGen> mSeen;
  std::deque<QPDFObjectHandle> mQueue;
};

}  // namespace

void CQLObjectWalker::Walk(QPDF& pdf, const Visitor& visit) { Walker(visit).Run(pdf.getTrailer()); }

}  // namespace cql
