/*
 * Turns the text of sender and recipient settings into mailboxes and mailboxes back into header
 * text. A list goes through SplitList first; its untrimmed items then go to Parse, which trims
 * each one and separates display name from address. Both scans track double quotes and backslash
 * escapes, so brackets and separators in a quoted name stay text. HeaderForm puts back the quoting
 * that Parse takes off.
 */
#include "platform/netkit/NetKitMailbox.h"

#include "platform/netkit/NetKitAddress.h"

namespace {

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

bool IsPlainAddress(const std::string& address) {
  if (address.empty()) return false;
  for (unsigned char c : address) {
    if (c <= 0x20 || c == 0x7f) return false;
    switch (c) {
      case '<': case '>': case '"': case ',': case ';': case '(': case ')': case '\\':
        return false;
      default:
        break;
    }
  }
  return true;
}

std::string Unquote(const std::string& display) {
  if (display.size() < 2 || display.front() != '"' || display.back() != '"') return display;
  std::string out;
  for (size_t i = 1; i + 1 < display.size(); ++i) {
    // The escaped character replaces the pair; a backslash directly before the closing quote has
    // nothing to escape and is kept.
    if (display[i] == '\\' && i + 2 < display.size()) ++i;
    out += display[i];
  }
  return out;
}

}  // namespace

bool NetKitMailbox::Parse(const std::string& text, NetKitMailbox& out) {
  if (NetKitHasLineBreak(text)) return false;
  const std::string item = Trim(text);
  size_t open = std::string::npos;
  bool quoted = false;
  // The last '<' outside quotes wins. An unclosed quote before the bracket hides it, so the whole
  // item becomes the address and IsPlainAddress refuses it for its quote.
  for (size_t i = 0; i < item.size(); ++i) {
    if (quoted && item[i] == '\\') {
      ++i;
    } else if (item[i] == '"') {
      quoted = !quoted;
    } else if (!quoted && item[i] == '<') {
      open = i;
    }
  }
  if (open == std::string::npos) {
    out.display.clear();
    out.address = item;
  } else {
    const size_t close = item.find('>', open);
    if (close == std::string::npos || !Trim(item.substr(close + 1)).empty()) return false;
    out.display = Unquote(Trim(item.substr(0, open)));
    out.address = item.substr(open + 1, close - open - 1);
  }
  return IsPlainAddress(out.address);
}

std::vector<std::string> NetKitMailbox::SplitList(const std::string& list) {
  std::vector<std::string> items;
  std::string current;
  bool quoted = false;
  bool angled = false;
  for (size_t i = 0; i < list.size(); ++i) {
    const char c = list[i];
    if (quoted && c == '\\' && i + 1 < list.size()) {
      current += c;
      current += list[++i];
      continue;
    }
    // Quotes within angle brackets do not count. The list "Doe; J" <j@x>; k@y therefore splits
    // only at its second semicolon.
    if (c == '"' && !angled) quoted = !quoted;
    if (!quoted && c == '<') angled = true;
    if (!quoted && c == '>') angled = false;
    if (c == ';' && !quoted && !angled) {
      if (!Trim(current).empty()) items.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!Trim(current).empty()) items.push_back(current);
  return items;
}

std::string NetKitMailbox::HeaderForm() const {
  if (display.empty()) return address;
  bool special = false;
  for (unsigned char c : display) {
    if (c < 0x20 || c == 0x7f || std::string("()<>[]:;@\\,.\"").find(static_cast<char>(c)) !=
                                     std::string::npos) {
      special = true;
    }
  }
  std::string name;
  if (special) {
    name = "\"";
    for (char c : display) {
      if (c == '"' || c == '\\') name += '\\';
      name += c;
    }
    name += '"';
  } else {
    name = display;
  }
  return name + " <" + address + ">";
}
