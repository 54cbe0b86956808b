#pragma once

#include <string>

// The text rules of the XML model: names, escapes and entity references. Texts are UTF-8 byte
// strings; only names are looked at byte by byte.
namespace Xml {
class Dtd;

// At least one byte; an ASCII letter, "_" or ":" first, then ASCII letters, digits, "-", ".",
// "_" or ":". A byte of 0x80 or above is never part of a valid name.
bool isValidName(const std::string& name);
// "&", "<", ">", the double quote and the apostrophe become their predefined entities.
std::string escape(const std::string& text);
// A double quote, the escaped text, a double quote.
std::string quote(const std::string& text);
// Replaces every reference "&name;" (a reference at the very end needs no ";") by
// resolveEntity; replacement texts are not scanned again.
std::string decodeEntities(const std::string& text, Dtd* dtd);
// A character reference or predefined entity gives its byte; else an entity the Dtd declares
// gives its text; else the reference stays as it was.
std::string resolveEntity(const std::string& name, Dtd* dtd);
// "#x" (lower-case x) and hexadecimal digits or "#" and decimal digits give the number's low 8
// bits; a predefined name gives its character; anything else 0 (not a character reference).
unsigned char charEntity(const std::string& name);

// The text of the last reported error.
const std::string& lastError();
// Receives the text of every reported error while reporting is on; the default hook writes it
// and a line feed to standard error.
using ErrorHook = void (*)(const std::string& message);
// Installs a hook (null restores the default) and answers the previous one.
ErrorHook setErrorHook(ErrorHook hook);
// Reporting is on by default; off, errors are only kept in lastError.
void setErrorReporting(bool on);
void reportError(const std::string& message);
}  // namespace Xml
