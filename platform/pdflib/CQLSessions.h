// Vouched sessions: records in the PDF of who processed it with which profile, with a digest of
// the document's content, so that a later change shows as tampering.
#pragma once

#include "platform/pdflib/CQLDate.h"

#include <string>
#include <vector>

class QPDF;
class QPDFObjectHandle;

namespace cql {

struct CQLSession {
  CQLDate date;
  int32_t state = 0;  // CQL_DOCSTATE_... as the session left the document
  std::string profile, comment, user;
  bool rollbackAllowed = false;
  std::string digest;  // of the document's content as that session saved it
};

class CQLSessions {
 public:
  // The catalog key that holds the records; it is left out of the digest.
  static const char* const kKey;

  // The records of a document; records that are not well formed are skipped.
  static std::vector<CQLSession> Read(QPDF& pdf);
  static QPDFObjectHandle ToObject(const std::vector<CQLSession>& sessions);
  // A SHA-256 over the content as a canonical walk from the trailer sees it: object numbers,
  // stream compression, object streams and linearisation do not change it; a change of any
  // content, page, annotation or document information does.
  static std::string Digest(QPDF& pdf);
};

}  // namespace cql
