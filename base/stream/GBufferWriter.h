#pragma once

#include "base/stream/GOutputStream.h"

// Appends everything written to a borrowed buffer.
class GBufferWriter : public GOutputStream {
 public:
  explicit GBufferWriter(GBuffer& target) : mTarget(target) {}
  ~GBufferWriter() override;

  int Write(const GBuffer& buffer) override;

 private:
  GBuffer& mTarget;
};
