#pragma once

#include <cstdint>
#include <utility>

#include "base/container/GTable.h"

class GPathName;
class GQXCDataStringArg;
class GQXCDataStringIntArg;
class GQXCDataStringNestedArg;
class GQXCDataStringPathArg;
class GQXCDataStringTextArg;
class GString;

// A localisable message: a string id and typed arguments, turned into text only where it is shown,
// in the language of that place. Messages are values: a copy shares nothing with its source.
// Rendering and copying never throw on bad content: a holder that does not fit its kind is
// reported through the central log (40700019, an unknown kind 40700018) and skipped.
class GQXCDataString {
 public:
  // Argument kinds; 0 to 3 are also the wire enumeration values.
  enum Kind : uint32_t { kStringID = 0, kInt32 = 1, kString = 2, kPathName = 3, kDataString = 4 };
  // The kind and the owned holder of one argument.
  using Argument = std::pair<uint32_t, GQXCDataStringArg*>;

  explicit GQXCDataString(int32_t stringID = 0);
  GQXCDataString(const GQXCDataString& other);
  GQXCDataString& operator=(const GQXCDataString& other);
  ~GQXCDataString();

  int32_t GetStringID() const { return mStringID; }
  void SetStringID(int32_t stringID) { mStringID = stringID; }

  // Each appends one argument; "%1" in the text is the first argument added.
  void AddStringID(int32_t stringID);
  void AddInt32(int32_t value);
  void AddString(const GString& text);
  void AddPathName(const GPathName& path);
  void AddDataString(const GQXCDataString& message);
  // Appends a record as it stands and takes the holder (which may be null or of another kind);
  // for converters that fill the list kind by kind.
  void AppendArgument(uint32_t kind, GQXCDataStringArg* holder);
  // No arguments and the id 0.
  void Reset();

  int GetArgumentCount() const { return mArguments.Count(); }
  uint32_t GetArgumentKind(int index) const { return mArguments[index].first; }
  const GQXCDataStringArg* GetArgument(int index) const { return mArguments[index].second; }
  // The holder when it is present, valid and of the class its kind needs; else null.
  const GQXCDataStringIntArg* GetIntArgument(int index) const;
  const GQXCDataStringTextArg* GetTextArgument(int index) const;
  const GQXCDataStringPathArg* GetPathArgument(int index) const;
  const GQXCDataStringNestedArg* GetNestedArgument(int index) const;
  bool IsUsableArgument(int index) const;

  // Makes this message a deep copy of the source, skipping (and reporting) unusable arguments.
  void Copy(const GQXCDataString& source);
  void GetReadableString(GString& out) const;
  GString ToString() const;
  // Same id and, position by position, the same kind and an equal value.
  bool Equals(const GQXCDataString& other) const;

 private:
  void DeleteArguments();

  int32_t mStringID;
  GTable<Argument> mArguments;
};
