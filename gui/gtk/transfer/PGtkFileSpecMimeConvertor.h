#pragma once

#include "gui/gtk/transfer/PGtkMimeConvertor.h"

// Files: the framework's "text/uri-list" entry travels as the desktop's "text/uri-list" target,
// one "file:" URI per line, each line ended by a carriage return and a line feed. Each file goes
// through its path, so that what another program reads names the same file the entry named;
// received lines that name no local file (another scheme, another host, a comment) are skipped.
class PGtkFileSpecMimeConvertor : public PGtkMimeConvertor {
 public:
  std::vector<GdkAtom> GetTargets(const std::string& mimeType) const override;
  std::string GetMimeType(GdkAtom target) const override;
  bool HandlesMimeType(const std::string& mimeType) const override;
  bool Encode(GdkAtom target, NimUIMimeDataMap* map, std::vector<uint8_t>* payload) const override;
  // An empty payload is unusable; a list in which no line names a file still gives an (empty)
  // entry.
  bool Decode(GdkAtom target, const std::vector<uint8_t>& payload, std::vector<uint8_t>* bytes) const override;
};
