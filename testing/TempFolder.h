#pragma once

#include <string>

// A fresh folder of its own under $TMPDIR (or /tmp), removed with everything in it when the
// object ends. Path() is empty when no folder could be made.
class TempFolder {
 public:
  // The prefix names the folder ("<prefix>-XXXXXX"), so that a folder left by a killed test
  // program tells which one it was. A parent folder other than the temporary one puts it on
  // another file system ("/dev/shm").
  explicit TempFolder(const std::string& prefix = "qx-test", const std::string& parent = "");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // A folder to make a TempFolder in that lies on another file system than the path ("/dev/shm"
  // where it is one and writable); empty when there is none, and the test skips.
  static std::string OtherFileSystemThan(const std::string& path);

  const std::string& Path() const { return mPath; }
  std::string File(const std::string& name) const { return mPath + "/" + name; }

  // Removes the tree at path with the base library's folder removal, giving back the owner's
  // rights first to every folder below it a test made unreadable or read-only; true when it is
  // gone. Links are removed as links; nothing outside the tree is touched.
  static bool RemoveTree(const std::string& path);

 private:
  std::string mPath;
};
