#pragma once

class GQXCDebugStream;

// Writes the lines of a block at one message level: the calling thread's level is set for the
// scope's life and put back afterwards, so other threads' lines keep their own level.
class GQXCDebugLevelScope {
 public:
  explicit GQXCDebugLevelScope(int level);
  GQXCDebugLevelScope(GQXCDebugStream& stream, int level);
  ~GQXCDebugLevelScope();
  GQXCDebugLevelScope(const GQXCDebugLevelScope&) = delete;
  GQXCDebugLevelScope& operator=(const GQXCDebugLevelScope&) = delete;

 private:
  GQXCDebugStream& mStream;
  bool mHadLevel;
  int mSavedLevel;
};
