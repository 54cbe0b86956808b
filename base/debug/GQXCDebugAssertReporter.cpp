/*
 * Writes a failed assertion to the process's debug stream as a framed block, each line ended by
 * std::endl and so delivered separately.
 */
#include "base/debug/GQXCDebugAssertReporter.h"

#include "base/debug/GQXCDebugStream.h"

GQXCDebugAssertReporter::~GQXCDebugAssertReporter() = default;

void GQXCDebugAssertReporter::ReportAssert(const char* condition, const char* fileName, int lineNumber) {
  GQXCDebugStream& stream = GQXCDebugStream::Get();
  if (!stream.IsActive()) return;
  stream << std::endl;
  stream << "---> BEGIN ASSERT <---" << std::endl;
  // Inserting a null char pointer into a standard stream is undefined, so null becomes empty text.
  stream << "Condition  : " << (condition != nullptr ? condition : "") << std::endl;
  stream << "File name  : " << (fileName != nullptr ? fileName : "") << std::endl;
  stream << "Line number: " << lineNumber << std::endl;
  stream << "---> End ASSERT <---" << std::endl;
  stream << std::endl;
}
