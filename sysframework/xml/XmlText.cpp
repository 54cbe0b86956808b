/*
 * Checks names, converts text to and from its escaped form and holds the error state shared by the
 * callers. Decoding goes from decodeEntities to resolveEntity, which asks charEntity first and the
 * Dtd second. Errors don't interrupt the caller: the message is stored and handed to a hook.
 */
#include "sysframework/xml/XmlText.h"

#include <cstdio>

#include "sysframework/xml/XmlDtd.h"

namespace Xml {
namespace {
struct Predefined {
  char character;
  const char* name;
};
const Predefined kPredefined[] = {{'&', "amp"}, {'<', "lt"}, {'>', "gt"}, {'"', "quot"}, {'\'', "apos"}};

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

int HexValue(unsigned char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void DefaultHook(const std::string& message) {
  std::fputs(message.c_str(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

struct ErrorState {
  std::string last;
  ErrorHook hook = DefaultHook;
  bool reporting = true;
};

// Built on first use, so errors can be reported while other static objects are still being
// constructed.
ErrorState& State() {
  static ErrorState state;
  return state;
}
}  // namespace

bool isValidName(const std::string& name) {
  if (name.empty()) return false;
  unsigned char first = static_cast<unsigned char>(name[0]);
  // Letters are ASCII only, so a name with a byte of 0x80 or above is refused.
  if (!IsLetter(first) && first != '_' && first != ':') return false;
  for (size_t i = 1; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (!IsLetter(c) && !IsDigit(c) && c != '-' && c != '.' && c != '_' && c != ':') return false;
  }
  return true;
}

std::string escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const Predefined* found = nullptr;
    for (const Predefined& entity : kPredefined) {
      if (entity.character == c) found = &entity;
    }
    if (found == nullptr) {
      out += c;
    } else {
      out += '&';
      out += found->name;
      out += ';';
    }
  }
  return out;
}

std::string quote(const std::string& text) { return "\"" + escape(text) + "\""; }

std::string decodeEntities(const std::string& text, Dtd* dtd) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    size_t end = text.find(';', i + 1);
    // Without a semicolon the rest of the text is the name: "a&lt" gives "a<".
    std::string name = text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
    // The replacement is not scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
    out += resolveEntity(name, dtd);
    i = end == std::string::npos ? text.size() : end + 1;
  }
  return out;
}

std::string resolveEntity(const std::string& name, Dtd* dtd) {
  unsigned char c = charEntity(name);
  if (c != 0) return std::string(1, static_cast<char>(c));
  // Asked first because getEntityValue reports an unknown name as an error, while here the
  // reference just stays as it was.
  if (dtd != nullptr && dtd->hasEntity(name)) return dtd->getEntityValue(name);
  return "&" + name + ";";
}

unsigned char charEntity(const std::string& name) {
  // The length check protects name[1]. For "#x41" the loop computes 4 * 16 + 1 = 65, the letter A;
  // it stops at the first byte that is no digit.
  if (name.size() >= 2 && name[0] == '#') {
    unsigned value = 0;
    if (name[1] == 'x') {
      for (size_t i = 2; i < name.size() && HexValue(static_cast<unsigned char>(name[i])) >= 0; ++i) {
        value = value * 16 + static_cast<unsigned>(HexValue(static_cast<unsigned char>(name[i])));
      }
    } else {
      for (size_t i = 1; i < name.size() && IsDigit(static_cast<unsigned char>(name[i])); ++i) {
        value = value * 10 + static_cast<unsigned>(name[i] - '0');
      }
    }
    return static_cast<unsigned char>(value & 0xFF);
  }
  for (const Predefined& entity : kPredefined) {
    if (name == entity.name) return static_cast<unsigned char>(entity.character);
  }
  // 0 stands for no match, so resolveEntity goes on to the Dtd.
  return 0;
}

const std::string& lastError() { return State().last; }

ErrorHook setErrorHook(ErrorHook hook) {
  ErrorHook previous = State().hook;
  // Null brings back the default, so state.hook can be called without a check.
  State().hook = hook != nullptr ? hook : DefaultHook;
  return previous;
}

void setErrorReporting(bool on) { State().reporting = on; }

void reportError(const std::string& message) {
  ErrorState& state = State();
  // Stored before the hook runs and also when reporting is off, so lastError() gives this message
  // in both cases.
  state.last = message;
  if (state.reporting) state.hook(message);
}
}  // namespace Xml
