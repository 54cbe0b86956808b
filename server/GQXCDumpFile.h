#pragma once

class GString;

// Writes the text files of a support dump into a folder that a caller named over SOAP. The folder
// must be an absolute path of an existing folder; the file is opened without following a link,
// so a link planted under a dump's name cannot redirect the write. The files are the user's alone
// (mode 0600), and an existing file is appended to only when it is a regular file of this user's
// with one name. Texts are written as UTF-8 with CR LF line ends.
class GQXCDumpFile {
 public:
  static bool IsUsableFolder(const GString& folder);
  // Appends to the file, creating it when missing.
  static bool Append(const GString& folder, const char* name, const GString& text);
  // Replaces the file: the text goes to a temporary file in the folder that is renamed over it.
  static bool Replace(const GString& folder, const char* name, const GString& text);
  // The folder joined with the name, as the debug stream's file sink takes it.
  static GString Join(const GString& folder, const char* name);
};
