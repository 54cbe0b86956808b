#pragma once

#include "base/stream/GInputStream.h"
#include "base/string/GBuffer.h"

struct z_stream_s;

// Delivers the zlib-format compression of its source, reading the source in blocks of
// kInputBlock bytes, so that no whole file is ever held.
class GDeflateStream : public GInputStream {
 public:
  static constexpr int kInputBlock = 102400;
  static constexpr int kZlibError = 2455;

  // Levels are clamped to 0..9. Raises GSimpleException 2455 when zlib refuses to start.
  GDeflateStream(GInputStream* source, int level);
  GDeflateStream(std::unique_ptr<GInputStream> source, int level);
  ~GDeflateStream() override;

  // Replays: a deflate stream over a rewound clone of the source, read up to this one's place.
  std::unique_ptr<GInputStream> Clone() override;
  // Returns 0 once when the end was reached without further output.
  int Read(GBuffer& buffer, int n) override;
  void Rewind() override;
  virtual void Init(int level);

  int GetLevel() const { return mLevel; }

 private:
  enum InputState { kMoreInput = 0, kInputExhausted = 1, kFinished = 2 };

  void ReadInputBlock();
  void EndZlib();

  bool mOwns;
  GInputStream* mSource;
  z_stream_s* mZlib;  // only while compressing
  GBuffer mInput;
  int mInputState;
  int mLevel;
  int64_t mDelivered;
};
