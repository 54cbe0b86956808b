#pragma once

class GPathName;
class GString;
template <class T>
class GTable;

// Reads string table files (".lng") into the localisation tables. The reader of that file format
// installs one at library start-up; without one, deferred string files are never searched.
class GStringFileLoader {
 public:
  virtual ~GStringFileLoader() = default;
  // Reads every file of the folder whose name passes the file-name rule for the language code (an
  // empty code matches every language); returns the number of files read.
  virtual int LoadStringFiles(const GPathName& folder, const GString& prefix, int lowest, int highest, int digitCount,
                              const GString& code) = 0;
  // Appends the languages of the files of the folder that pass the rule, each code once.
  virtual void AddFileLanguages(const GPathName& folder, const GString& prefix, int lowest, int highest,
                                int digitCount, GTable<GString>& codes) = 0;
};
