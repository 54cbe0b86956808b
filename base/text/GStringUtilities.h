#pragma once

#include <utility>

#include "base/container/GTable.h"
#include "base/string/GString.h"
#include "base/text/GCharClass.h"

// Remove leading (trailing) blanks of the Unicode form. A string left without text is cleared
// (no text and no encoding); otherwise it becomes the remaining Unicode text.
void GTrimLeft(GString& s);
void GTrimRight(GString& s);

bool GStringEqualIgnoreCase(const GString& a, const GString& b);
// True when the text has an at sign that is neither its first nor its last character (the first
// at sign decides) and no space.
bool GIsMailAddress(const GString& s);

// out = items joined by the separator; the result keeps the common encoding of the parts.
void GJoinStrings(const GTable<GString>& items, const GString& separator, GString& out);
// Splits at every occurrence of the separator into Unicode parts; empty parts (and the single
// empty part of an empty text) only when keepEmpty is set. An empty separator gives the whole
// text as one part.
void GSplitString(const GString& s, const GString& separator, GTable<GString>& out, bool keepEmpty);

using GStringPair = std::pair<GString, GString>;
// For each pair in order, replaces every occurrence of its first text by its second; inserted
// text is not searched again. Pairs with an empty first text are skipped. The result is Unicode.
void GSubstituteAll(GString& s, const GTable<GStringPair>& pairs);
