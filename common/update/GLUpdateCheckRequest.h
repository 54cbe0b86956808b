#pragma once

#include "base/path/GPathName.h"
#include "base/string/GString.h"

struct GNetFormField;
template <class T>
class GTable;

// One update check: a form post with the program's identity to the update server's
// "/scripts/livecheck.php", whose answer the network kit writes into "CheckForUpdate.txt" in the
// temporary folder, read back line by line: status ("ERROR": no answer, "1": up to date, anything
// else: an update is available), headline, detail, link and extra text. The check only reads the
// answer; nothing it names is ever fetched or run.
class GLUpdateCheckRequest {
 public:
  static const char kReplyFileName[];
  static const char kScriptPath[];

  // server: the update server (GLUpdateCheckPrefs::GetServer). An answer left by an earlier
  // check is read at once.
  explicit GLUpdateCheckRequest(const GString& server);
  virtual ~GLUpdateCheckRequest();
  GLUpdateCheckRequest(const GLUpdateCheckRequest&) = delete;
  GLUpdateCheckRequest& operator=(const GLUpdateCheckRequest&) = delete;

  // Deletes the reply file and forgets the answer.
  virtual void Reset();
  virtual bool IsValid() const { return mValid; }
  virtual void GetResult(bool& upToDate, GString& headline, GString& detail, GString& link, GString& extra) const;
  // True when an answer was read; otherwise the error text says why (empty when there is no
  // server to ask).
  virtual bool Run(GString& error);
  // "product", "major", "minor", "beta" (beta builds only), "build", "type", "language",
  // "platform", in this order, all ASCII.
  virtual void BuildFields(GTable<GNetFormField>& fields) const;
  virtual void ReadReply();

  // The address posted to: the server with "https://" when it names no scheme, then the path.
  GString GetURL() const;

 private:
  GString mServer;
  GPathName mReplyPath;
  bool mValid;
  bool mUpToDate;
  GString mHeadline;
  GString mDetail;
  GString mLink;
  GString mExtra;
};
