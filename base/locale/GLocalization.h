#pragma once

#include "base/locale/GBuiltInString.h"

class GEncoding;
class GPathName;
class GString;
class GStringFileLoader;
class GStringTable;
template <class T>
class GTable;

// The process's texts by numeric string id, one table per language code ("enUS", "deDE", ...,
// and "Neutral" for texts that are the same in every language). A lookup tries "Neutral", then
// the current language, then "enUS". All state is process-wide; lookups may run on any thread.
class GLocalization {
 public:
  static const char* const kNeutral;   // "Neutral"
  static const char* const kDefault;   // "enUS"

  // Creates the "enUS" table (default and current) and the unlisted "Neutral" table.
  static void Init();
  // Deletes every table and forgets every list, code, pointer and the string-file loader.
  static void Shutdown();

  static bool LookupString(int id, GString& text);
  // The text, or the shared empty string; the reference stays valid until Shutdown.
  static const GString& GetString(int id);
  static void GetCurrentLanguageCode(GString& code);

  // The language's table; a language without one has its deferred string files searched the first
  // time it is asked for (never again). Errors of reading the files propagate.
  static GStringTable* GetLanguageTable(const GString& code);
  static bool FindLanguageString(const GString& code, int id, GString& text);
  static const GString& GetLanguageString(const GString& code, int id);
  // Makes the language current when it has (or loads) a table; otherwise "enUS" becomes current
  // and the result is false.
  static bool SetLanguage(const GString& code);
  static GStringTable* GetOrCreateTable(const GString& code);
  // Registered languages in the order their tables were made, then the languages of the deferred
  // string files; computed once and kept until Shutdown.
  static const GTable<GString>& GetInstalledLanguages();

  // encodingName: "WinAnsiEncoding", "MacRomanEncoding", "UnicodeEncoding" or "ShiftJISEncoding".
  // Line ends of the texts become CR LF; the first text registered for an id wins.
  static void RegisterStringTable(const char* code, const char* encodingName, const GBuiltInString* entries,
                                  int count, bool hexadecimal);
  // The encoding of one of the four names above, else null.
  static GEncoding* GetEncodingByName(const char* name);

  // Where string table files are searched on demand, and who reads them.
  static void SetDeferredStringFiles(const GPathName& folder, const GString& prefix, int lowest, int highest,
                                     int digitCount);
  static bool HasDeferredStringFiles();
  static void SetStringFileLoader(GStringFileLoader* loader);  // takes ownership
  static int LoadDeferredStringFiles(const GString& code);

  // First part of the names of dumped string files.
  static void SetStringFilePrefix(const GString& prefix);
  static void GetStringFilePrefix(GString& prefix);
};

const GString& GGetString(int id);
void GGetCurrentLanguageCode(GString& code);
