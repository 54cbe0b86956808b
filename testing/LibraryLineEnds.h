#pragma once

#include <gtest/gtest.h>

#include "base/text/GTextEscaping.h"

// An escaped n reads as the process's line end, which the library start-up sets to CR LF. A test
// program that reads escaped texts without the start-up includes this header once.
namespace {
class LibraryLineEnds : public ::testing::Environment {
 public:
  void SetUp() override { GSetLineEndStyle(true, true); }
};
const ::testing::Environment* const kLibraryLineEnds = ::testing::AddGlobalTestEnvironment(new LibraryLineEnds);
}  // namespace
