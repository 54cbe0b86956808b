#pragma once

#include "gui/gtk/transfer/PGtkMimeConvertor.h"

// Text: the framework's UTF-16 entry ("text/plain;charset=ISO-10646-UCS-2") travels as UTF-8
// (UTF8_STRING and "text/plain;charset=utf-8", which every desktop program reads) and as Latin-1
// (STRING) for old programs when every character fits. Received text loses nothing: it becomes the
// UTF-16 units of exactly the characters sent, without a terminator.
class PGtkStringMimeConvertor : public PGtkMimeConvertor {
 public:
  std::vector<GdkAtom> GetTargets(const std::string& mimeType) const override;
  std::string GetMimeType(GdkAtom target) const override;
  bool HandlesMimeType(const std::string& mimeType) const override;
  bool Encode(GdkAtom target, NimUIMimeDataMap* map, std::vector<uint8_t>* payload) const override;
  bool Decode(GdkAtom target, const std::vector<uint8_t>& payload, std::vector<uint8_t>* bytes) const override;
};
