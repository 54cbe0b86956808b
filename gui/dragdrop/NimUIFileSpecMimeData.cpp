#include "gui/dragdrop/NimUIFileSpecMimeData.h"

#include <cstring>
#include <string>

NimUIFileSpecMimeData::NimUIFileSpecMimeData() : NimUIMimeData(kMimeType) {}

std::vector<uint8_t> NimUIFileSpecMimeData::GetData() {
  std::vector<uint8_t> bytes;
  for (NimSys::NoxFileSpecURL& file : mFiles) {
    const char* url = file.getUrl();
    const size_t length = std::strlen(url);
    if (length + 1 <= kMaxUrlBytes) bytes.insert(bytes.end(), url, url + length);
    bytes.push_back('\n');
  }
  return bytes;
}

void NimUIFileSpecMimeData::SetData(const std::vector<uint8_t>& bytes) {
  mFiles.clear();
  const std::string text(bytes.begin(), bytes.end());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // An empty or relative line parses as a relative URL, which names no file; the line of a
    // file whose URL did not fit is such an empty line.
    NimSys::NoxFileSpecURL url(text.substr(start, end - start).c_str());
    if (url.isValid() && !url.isRelative()) mFiles.push_back(url);
    start = end + 1;
  }
}

void NimUIFileSpecMimeData::AddFileSpec(const NimSys::NoxFileSpec& spec) {
  NimSys::NoxFileSpecURL url;
  url.setFileSpec(spec);
  mFiles.push_back(url);
}
