/*
 * Translates kit error numbers by table rows, by offsets for contiguous ranges, and by a default
 * per wrapper. Each wrapper's function asks GNetMapCommonError first and then its own rows or
 * ranges, so a common row wins over a wrapper's row with the same number. The functions keep no
 * state and return a code for any input.
 */
#include "base/net/GNetErrorMap.h"

#include <cstring>

namespace {
struct Row {
  int kitError;
  int code;
};

const Row kCommonRows[] = {
    {100, 10111118},   {101, 10111109},   {102, 10111003},   {104, 10111120},   {106, 10111121},
    {107, 10111122},   {1119, 10111122},  {109, 10111123},   {112, 10111124},   {116, 10111125},
    {117, 10111126},   {118, 10111105},   {135, 10111062},   {10035, 10111062}, {211, 10111127},
    {212, 10111128},   {213, 10111129},   {1105, 10111130},  {1117, 10111131},  {1120, 10111132},
    {10004, 10111116}, {10009, 10111133}, {10013, 10111052}, {10014, 10111005}, {10022, 10111030},
    {10024, 10111061}, {10092, 10111099}, {10093, 10111100},
};

const Row kFtpRows[] = {
    {105, 10111001}, {10091, 10111001}, {142, 10111111}, {143, 10111106}, {144, 10111134},
    {145, 10111142}, {146, 10111112},   {147, 10111113}, {301, 10111135}, {302, 10111023},
    {311, 10111114}, {312, 10111115},
};

const Row kPosterRows[] = {
    {143, 10111106}, {151, 10111145}, {152, 10111021}, {153, 10111107},
    {155, 10111117}, {156, 10111143}, {302, 10111119}, {10091, 10111144},
};

template <int N>
bool Find(const Row (&rows)[N], int kitError, int& code) {
  for (const Row& row : rows) {
    if (row.kitError == kitError) {
      // Written on a hit only, so a failed search leaves the caller's value alone and the next
      // table can be tried with the same variable.
      code = row.code;
      return true;
    }
  }
  return false;
}

bool ReplyStartsWith(const char* reply, const char* code) {
  // Compares just the three digits, so "550 No such file" and "550-" both match "550"; a null
  // reply matches nothing.
  return reply != nullptr && std::strncmp(reply, code, 3) == 0;
}
}  // namespace

bool GNetMapCommonError(int kitError, int& code) {
  if (Find(kCommonRows, kitError, code)) return true;
  // Socket errors in Winsock's numbering line up with the messages from "Operation now in
  // progress" on, and so do the four name-server failures.
  if (kitError >= 10036 && kitError <= 10071) {
    // 10036 gives 10111063 and 10071 gives 10111098, which fits between the rows for 10035
    // (10111062) and 10092 (10111099).
    code = kitError + 10101027;
    return true;
  }
  if (kitError >= 11001 && kitError <= 11004) {
    // 11001 gives 10111101 and 11004 gives 10111104.
    code = kitError - 11001 + 10111101;
    return true;
  }
  return false;
}

int GNetMapFtpError(int kitError, int context, const char* lastReply) {
  int code = 0;
  if (GNetMapCommonError(kitError, code) || Find(kFtpRows, kitError, code)) return code;
  // One kit number covers several refusals, so the server's reply decides; without a known reply
  // code the general 10111110 remains.
  if (kitError == 141) {
    if (ReplyStartsWith(lastReply, "550") || ReplyStartsWith(lastReply, "450")) return 10111027;
    if (ReplyStartsWith(lastReply, "530")) return 10111026;
    return 10111110;
  }
  // Reached only by numbers without a row, where the step at hand is the best hint left.
  switch (context) {
    case kGFtpContextHost: return 10111004;
    case kGFtpContextLogon: return 10111026;
    case kGFtpContextBinary: return 10111057;
    case kGFtpContextUpload: return 10111035;
    case kGFtpContextDownload: return 10111006;
    default: return 10111001;
  }
}

int GNetMapSmtpError(int kitError) {
  int code = 0;
  if (GNetMapCommonError(kitError, code)) return code;
  // Six consecutive numbers: 161 gives 10111136 and 166 gives 10111141.
  if (kitError >= 161 && kitError <= 166) return kitError - 161 + 10111136;
  if (kitError == 301) return 10111135;
  if (kitError == 302) return 10111119;
  return 10111001;
}

int GNetMapPosterError(int kitError, bool aborted) {
  int code = 0;
  if (GNetMapCommonError(kitError, code) || Find(kPosterRows, kitError, code)) return code;
  // Kept out of kPosterRows because its code depends on the aborted flag.
  if (kitError == 301) return aborted ? 10111016 : 10111010;
  return 10111001;
}
