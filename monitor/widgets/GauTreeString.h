#pragma once

#include "base/string/GString.h"

// The item of the monitor's text trees: a text and whether its node is a leaf.
struct GauTreeString {
  GString text;
  bool leaf = false;

  // What a tree view of these items shows and whether the user may open and close a node.
  const GString& GetText() const { return text; }
  bool IsExpandable() const { return true; }
};
