#pragma once

#include "base/string/GString.h"

// The item of the monitor's text trees: a text and whether its node is a leaf.
struct GauTreeString {
  GString text;
  bool leaf = false;
};
