#pragma once

#include <vector>

#include "gui/dragdrop/NimUIMimeData.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/file/NoxFileSpecURL.h"

// A list of files as "text/uri-list": one file URL per line, each line ended by a line feed, no
// terminating zero. The URL texts travel in the system code page, which is UTF-8 here; the URLs
// are escaped, so they are plain ASCII in practice.
class NimUIFileSpecMimeData : public NimUIMimeData {
 public:
  static constexpr const char* kMimeType = "text/uri-list";
  // The buffer a URL text must fit in, with its terminator; a longer one becomes an empty line.
  static constexpr size_t kMaxUrlBytes = 2048;

  NimUIFileSpecMimeData();

  std::vector<uint8_t> GetData() override;
  // Keeps only the lines that give a valid file URL, in their order.
  void SetData(const std::vector<uint8_t>& bytes) override;

  void AddFileSpec(const NimSys::NoxFileSpec& spec);
  const std::vector<NimSys::NoxFileSpecURL>& GetFileSpecs() const { return mFiles; }

 private:
  std::vector<NimSys::NoxFileSpecURL> mFiles;
};
