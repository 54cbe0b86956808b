// Visits every object a PDF reaches from its trailer, as a writer would write it.
#pragma once

#include <qpdf/QPDFObjGen.hh>

#include <functional>

class QPDF;
class QPDFObjectHandle;

namespace cql {

class CQLObjectWalker {
 public:
  // owner is the indirect object the visited value lies in.
  using Visitor = std::function<void(QPDFObjectHandle& value, QPDFObjGen owner)>;

  // Calls visit once for every reachable dictionary and stream (unreferenced objects, which a
  // writer drops, are not visited). visit may remove keys of the value it is given; the walk
  // then does not descend into what was removed.
  static void Walk(QPDF& pdf, const Visitor& visit);
};

}  // namespace cql
