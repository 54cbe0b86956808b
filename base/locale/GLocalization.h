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
  // The code of every table, "Neutral" included, in the order of the language map.
  static void GetTableCodes(GTable<GString>& codes);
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
  // Forgets the folder (library shut-down), so that nothing is loaded on demand any more.
  static void ForgetDeferredStringFiles();
  static void SetStringFileLoader(GStringFileLoader* loader);  // takes ownership
  static int LoadDeferredStringFiles(const GString& code);

  // String table files (".lng"); these live with the file reader (GLocalizationFiles.cpp).
  // A name passes when its extension is "lng" (any case) and its base name, made upper case,
  // begins with the prefix (compared as passed, so prefixes are upper case), contains the code
  // made upper case, and has digitCount characters after the prefix whose leading decimal number
  // lies in lowest..highest.
  static bool IsStringFileName(const GPathName& path, const GString& prefix, int lowest, int highest, int digitCount,
                               const GString& code);
  // Reads every file of the folder that passes the rule, in listing order (a later file's text
  // replaces an earlier one's); returns the number read. An empty folder path reads nothing.
  static int LoadStringFiles(const GPathName& folder, const GString& prefix, int lowest, int highest, int digitCount,
                             const GString& code);
  // With a translators' switch file ("wc*.lng") in the folder, loads every file of the prefix and
  // of "WC" at once; otherwise remembers the folder and loads a language's files when it is first
  // asked for. Installs the string-file reader as the localisation's loader.
  static void Initialize(const GPathName& folder, const GString& prefix, int lowest, int highest, int digitCount);
  // Writes every table into string table files in the folder, one per language and encoding.
  static void WriteStringFiles(const GPathName& folder);
  // At the end of a program: when "CorvaneStringFiles.prefs" lies beside the executable, writes
  // all tables of the run into a fresh dump folder for the translators.
  static void DumpUsedStrings(const GString& programName);
  // The same with the switch file looked for in the given folder.
  static void DumpUsedStrings(const GString& programName, const GPathName& programFolder);

  // First part of the names of dumped string files.
  static void SetStringFilePrefix(const GString& prefix);
  static void GetStringFilePrefix(GString& prefix);
};

const GString& GGetString(int id);
void GGetCurrentLanguageCode(GString& code);
