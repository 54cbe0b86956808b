/*
 * Hands each write to the borrowed buffer and reports its full length.
 */
#include "base/stream/GBufferWriter.h"

#include "base/string/GBuffer.h"

GBufferWriter::~GBufferWriter() = default;

int GBufferWriter::Write(const GBuffer& buffer) {
  mTarget.Append(buffer.Data(), buffer.Length());
  return buffer.Length();
}
