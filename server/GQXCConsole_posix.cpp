/*
 * Sends text to standard output as UTF-8 bytes, flushed after each write so that it shows at once,
 * and reads standard input through stdio.
 */
#include "server/GQXCConsole.h"

#include <unistd.h>

#include <cstdio>

#include "base/string/GBuffer.h"
#include "base/string/GString.h"

void GQXCConsole::Write(const GString& text) {
  const GBuffer bytes = text.ToUTF8();
  if (bytes.Length() > 0) std::fwrite(bytes.Data(), 1, static_cast<size_t>(bytes.Length()), stdout);
  std::fflush(stdout);
}

bool GQXCConsole::IsInputTerminal() { return ::isatty(STDIN_FILENO) != 0; }

void GQXCConsole::ReadKey() { std::getchar(); }
