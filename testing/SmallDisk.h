#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

// A file system of its own, of a few blocks, mounted on a folder for a test that must fill a disk
// (tmpfs; root only). Mounted() tells whether it could be made; the test skips otherwise.
class SmallDisk {
 public:
  enum Contents { kEmpty, kKeepFiles };

  // kKeepFiles: the folder already holds files (a data folder with the preferences written
  // there), which are copied onto the new disk; they stay where they were if it cannot be made.
  SmallDisk(const std::string& folder, size_t bytes, Contents contents = kEmpty) : mFolder(folder) {
    const std::string before = folder + ".before";
    if (contents == kKeepFiles) std::filesystem::rename(folder, before);
    Mount(bytes);
    if (contents != kKeepFiles) return;
    if (mMounted) {
      std::filesystem::copy(before, folder, std::filesystem::copy_options::recursive);
      std::filesystem::remove_all(before);
    } else {
      std::filesystem::remove(folder);
      std::filesystem::rename(before, folder);
    }
  }
  ~SmallDisk() {
    if (mMounted) ::umount2(mFolder.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mMounted; }
  const std::string& Why() const { return mWhy; }
  // Writes a file that takes every byte still free.
  void Fill(const std::string& leaf) const {
    FILE* file = std::fopen((mFolder + "/" + leaf).c_str(), "wb");
    if (file == nullptr) return;
    static const char block[65536] = {};
    while (std::fwrite(block, 1, sizeof block, file) == sizeof block) {
    }
    std::fclose(file);
  }

 private:
  void Mount(size_t bytes) {
    std::error_code ignored;
    std::filesystem::create_directories(mFolder, ignored);
    if (::geteuid() != 0) {
      mWhy = "not root";
      return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("qx-small-disk", mFolder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      mWhy = std::string("mount refused: ") + std::strerror(errno);
      return;
    }
    mMounted = true;
  }

  std::string mFolder;
  std::string mWhy;
  bool mMounted = false;
};
