#pragma once

#include <string>
#include <vector>

// One mailbox of a sender or recipient property: an optional display name and the address that
// goes into the SMTP envelope.
struct NetKitMailbox {
  std::string display;
  std::string address;

  // Reads "address", "<address>", "name<address>", "name <address>" or "\"name\" <address>".
  // False when there is no address, when the address is not one plain token (blanks, brackets,
  // quotes, separators or control characters in it would leak into the SMTP commands) or when a
  // line break is anywhere in the text.
  static bool Parse(const std::string& text, NetKitMailbox& out);
  // Splits a list at ';' outside quotes and angle brackets; blank items are dropped.
  static std::vector<std::string> SplitList(const std::string& list);

  // The mailbox as a header writes it; a display name with special characters is quoted.
  std::string HeaderForm() const;
};
