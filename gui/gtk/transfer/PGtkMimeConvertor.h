#pragma once

#include <gdk/gdk.h>

#include <cstdint>
#include <string>
#include <vector>

class NimUIMimeDataMap;

// One bridge between the framework's MIME types and the selection targets other programs on the
// desktop use. The clipboard and drag and drop both carry data as targets (atoms naming a data
// format) with a byte payload; a convertor knows which targets stand for which of its MIME types
// and turns the entry's bytes into a target's payload and back.
class PGtkMimeConvertor {
 public:
  PGtkMimeConvertor() = default;
  PGtkMimeConvertor(const PGtkMimeConvertor&) = delete;
  PGtkMimeConvertor& operator=(const PGtkMimeConvertor&) = delete;
  virtual ~PGtkMimeConvertor() = default;

  // The targets the MIME type is offered as, the most faithful first; empty when this convertor
  // does not carry the type.
  virtual std::vector<GdkAtom> GetTargets(const std::string& mimeType) const = 0;
  // The MIME type a target stands for; empty for a target this convertor does not know.
  virtual std::string GetMimeType(GdkAtom target) const = 0;
  // Comparisons are exact and case-sensitive.
  virtual bool HandlesMimeType(const std::string& mimeType) const = 0;
  // The payload for the target from the map's entry; false when there is nothing to give (no
  // entry, an empty text, an empty file list).
  virtual bool Encode(GdkAtom target, NimUIMimeDataMap* map, std::vector<uint8_t>* payload) const = 0;
  // The entry's bytes from a payload received for the target; false when it holds nothing usable.
  virtual bool Decode(GdkAtom target, const std::vector<uint8_t>& payload, std::vector<uint8_t>* bytes) const = 0;

  // The target is one of this convertor's and the map holds its MIME type.
  bool CanRender(GdkAtom target, NimUIMimeDataMap* map) const;
};
