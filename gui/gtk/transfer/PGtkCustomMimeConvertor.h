#pragma once

#include <map>

#include "gui/gtk/transfer/PGtkMimeConvertor.h"

// Any other MIME type the program registers travels as a target of the MIME type's own name,
// with the entry's bytes unchanged, so that two copies of the program exchange it as they are.
class PGtkCustomMimeConvertor : public PGtkMimeConvertor {
 public:
  // A type registered before is left alone; an empty name is refused, as no target can carry it.
  void RegisterMimeType(const std::string& mimeType);
  bool IsRegistered(const std::string& mimeType) const { return mTargets.count(mimeType) != 0; }

  std::vector<GdkAtom> GetTargets(const std::string& mimeType) const override;
  std::string GetMimeType(GdkAtom target) const override;
  bool HandlesMimeType(const std::string& mimeType) const override { return IsRegistered(mimeType); }
  bool Encode(GdkAtom target, NimUIMimeDataMap* map, std::vector<uint8_t>* payload) const override;
  bool Decode(GdkAtom target, const std::vector<uint8_t>& payload, std::vector<uint8_t>* bytes) const override;

 private:
  std::map<GdkAtom, std::string> mMimeTypes;
  std::map<std::string, GdkAtom> mTargets;
};
