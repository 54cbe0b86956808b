#pragma once

#include <cstdint>
#include <memory>

#include "base/path/GPathName.h"

class GOutputStream;
class GString;

// The file that carries one mail's body to the network kit. Every mail gets a new file of its
// own, so that mails sent at the same time never share one, and the file goes when the mail has
// been sent. It is created exclusively (never through an existing name or link) and readable by
// its owner only.
class GMailMessageFile {
 public:
  // A new file "<name>XXXXXX.msg" in the folder (made when missing); '/' in the name becomes '_'.
  // Raises PWin32SystemException when it cannot be created.
  GMailMessageFile(const GPathName& folder, const GString& name);
  // Closes and deletes the file.
  ~GMailMessageFile();
  GMailMessageFile(const GMailMessageFile&) = delete;
  GMailMessageFile& operator=(const GMailMessageFile&) = delete;

  // The server's mail folder (the special folder that the common layer registers), or the
  // temporary folder while none is registered.
  static void GetMailFolder(GPathName& folder);

  const GPathName& GetPath() const { return mPath; }
  // Writes into the file.
  GOutputStream& Stream();
  // Closes; returns the size of the file. The kit reads the file in this process and it goes once
  // the mail is sent, so it never has to outlast a crash: it is not synced to the disk.
  int64_t Close();

 private:
  GPathName mPath;
  std::unique_ptr<GOutputStream> mStream;
};
