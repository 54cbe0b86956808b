#pragma once

#include "base/container/GTable.h"
#include "base/encoding/GEncodingRef.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"

class GStringTable;
class GTextReader;

// Reads one string table file (".lng") into the localisation's tables. A file holds blocks
//   StringTable <language> <encoding name>
//       String 2401, "January"
//       String Next, "February"
//   EndStringTable
// with "//" and "/* */" comments and "#ifdef"/"#ifndef"/"#endif" sections on platform symbols.
// A text read from a file replaces the text of the same id.
class GStringTableFile {
 public:
  explicit GStringTableFile(const GPathName& path);
  virtual ~GStringTableFile();
  GStringTableFile(const GStringTableFile&) = delete;
  GStringTableFile& operator=(const GStringTableFile&) = delete;

  // Reads the whole file (its encoding detected from a byte-order mark, else the system's code
  // page). Errors of opening and reading propagate.
  void Read();
  // Reads the blocks of an already opened text.
  void Read(GTextReader& reader);

  const GPathName& GetPath() const { return mPath; }
  // The language code of the last block read; empty before any.
  const GString& GetLanguage() const { return mLanguage; }
  bool IsDefined(const GString& symbol) const;

 protected:
  // Defines the platform symbol, "WIN": the sections the files keep for the server's platform.
  virtual void DefineSymbols();
  // "English" gives "enUS", "French" "frFR", "German" "deDE", "Spanish" "esES", the token
  // "Neutral" in double quotes "Neutral"; any other token is its own code.
  virtual GString NormalizeLanguage(const GString& token);
  // Comments and directives inside a block; false ends the block.
  virtual bool HandleOtherToken(const GString& token, GTextReader& reader);
  virtual bool HandleUnknownDirective(const GString& token, GTextReader& reader);
  // "#ifdef", "#ifndef" and "#endif".
  virtual bool HandleConditional(const GString& token, GTextReader& reader);
  virtual void BeginRead();
  virtual void EndRead();
  // Gets or creates the table of the block's language.
  virtual void BeginTable();
  virtual void AddString(int id, const GString& text);

  GTable<GString> mSymbols;

 private:
  void ReadBlockHeader(GTextReader& reader);
  // Reads the entries of a block; returns the token that ended it (empty at the end of the text).
  GString ReadBlock(GTextReader& reader);
  void ReadEntry(GTextReader& reader);
  void SkipComment(const GString& token, GTextReader& reader);
  void SkipSection(GTextReader& reader);

  GPathName mPath;
  GString mLanguage;
  GEncodingRef mEncoding;
  GStringTable* mTable;
  int mNextId;
};
