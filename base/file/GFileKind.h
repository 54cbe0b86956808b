#pragma once

#include "base/string/GBuffer.h"
#include "base/string/GString.h"

class GFileKindDescriber;

// A kind of document: its display name, its file-name extension and the classic Mac OS type and
// creator codes that go with it. The process keeps one table of kinds: the built-in ones,
// registered at library start-up, and a kind made on the spot for every other extension asked
// for. Kinds in the table live until GClearFileKinds; callers may also keep copies.
class GFileKind {
 public:
  GFileKind(int nameID, const GString& name, const GString& extension, const GBuffer& creator, const GBuffer& type,
            int number);
  GFileKind(const GFileKind& other) = default;
  GFileKind& operator=(const GFileKind& other) = default;

  // The localised name of a built-in kind; the describer's name of a kind made on the spot.
  GString GetName() const;
  int GetNameID() const { return mNameID; }
  // Without the dot.
  const GString& GetExtension() const { return mExtension; }
  const GBuffer& GetCreatorCode() const { return mCreator; }
  const GBuffer& GetTypeCode() const { return mType; }
  // 0 for a kind made on the spot.
  int GetNumber() const { return mNumber; }

 private:
  int mNameID;  // -1 for a kind made on the spot
  GString mName;
  GString mExtension;
  GBuffer mCreator;
  GBuffer mType;
  int mNumber;
};

// Registers the display names ("enUS") and then the 28 built-in kinds, once at library start-up.
void GRegisterFileKinds();
// Appends a kind; creator and type are four characters.
void GRegisterFileKind(int nameID, const GString& extension, const char* creator, const char* type, int number);
// The first kind with the number, or null.
const GFileKind* GFindFileKind(int number);
// The first kind whose extension equals the given one without regard to case; an extension that
// is not in the table gets a kind made on the spot (creator "????", type "TEXT", number 0, named
// by the describer), which is added to the table and returned.
const GFileKind* GFindOrAddFileKind(const GString& extension);
// Installs the describer (or none) and deletes the one installed before.
void GSetFileKindDescriber(GFileKindDescriber* describer);
// Deletes every kind, the last first (library shut-down).
void GClearFileKinds();
