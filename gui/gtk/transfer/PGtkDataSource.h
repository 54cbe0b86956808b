#pragma once

#include <gdk/gdk.h>

#include <cstdint>
#include <vector>

// Data that another program (or this one) offers, as the receiving side sees it: the targets on
// offer, known at once, and the payload of each, fetched only when asked for, because reading
// means a round trip to the sender.
class PGtkDataSource {
 public:
  PGtkDataSource() = default;
  PGtkDataSource(const PGtkDataSource&) = delete;
  PGtkDataSource& operator=(const PGtkDataSource&) = delete;
  virtual ~PGtkDataSource() = default;

  virtual std::vector<GdkAtom> GetTargets() const = 0;
  // False when the sender gave nothing for the target.
  virtual bool Fetch(GdkAtom target, std::vector<uint8_t>* payload) = 0;
};
