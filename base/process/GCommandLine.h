#pragma once

class GString;
template <class T>
class GTable;

// Argument texts in the Windows command-line form that callers and stored settings use: blanks
// (space, tab) separate arguments; double quotes group text with blanks; a quote preceded by an
// odd number of backslashes is a literal quote, 2n backslashes before a quote give n; other
// backslashes are literal; "" inside quotes is a literal quote.
// Programs start with an argument vector split by these rules, never through a shell.
void GSplitCommandLine(const GString& commandLine, GTable<GString>& arguments);
// The argument in double quotes, escaped so that GSplitCommandLine gives it back unchanged.
GString GQuoteCommandLineArgument(const GString& argument);
