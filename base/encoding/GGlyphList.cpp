/*
 * Loads the generated glyph tables into hash maps at construction and answers lookups from them. A
 * code point's names sit in one of two maps: a single name in mNameOfCode, and from the second
 * name on a heap-allocated list in mNamesOfCode, which the destructor deletes. Lookups by code
 * point therefore try the list first and fall back to the single name.
 */
#include "base/encoding/GGlyphList.h"

#include <cstring>

#include "base/encoding/GEncodingData.h"

GGlyphList::GGlyphList() {
  for (int i = 0; i < kGAdobeGlyphListCount; ++i) {
    GBuffer name;
    name.AttachCString(kGAdobeGlyphList[i].name);  // the generated strings live for the process
    mCodeOfName.Insert(name, kGAdobeGlyphList[i].code);
    AddName(kGAdobeGlyphList[i].code, name);
  }
  for (int i = 0; i < kGGlyphSubstituteCount; ++i) mSubstitutes.Insert(kGGlyphSubstitutes[i][0], kGGlyphSubstitutes[i][1]);
}

GGlyphList::~GGlyphList() {
  GHashTableIterator<int, GTable<GBuffer>*> it(mNamesOfCode);
  while (it.Next()) delete it.Value();
}

// Keeps the shortest name at the front: names of 4, 7 and 3 letters arriving in that order end as
// 3, 4, 7. A name as long as the leader goes to the end, so the earlier one keeps the lead.
void GGlyphList::AddName(char16_t code, const GBuffer& name) {
  GTable<GBuffer>** list = mNamesOfCode.Find(code);
  if (list != nullptr) {
    if (name.Length() < (**list)[0].Length()) {
      (*list)->Insert(0, name);
    } else {
      (*list)->Append(name);
    }
    return;
  }
  const GBuffer* single = mNameOfCode.Find(code);
  if (single == nullptr) {
    mNameOfCode.Insert(code, name);
    return;
  }
  GTable<GBuffer>* names = new GTable<GBuffer>();
  names->Append(*single);
  if (name.Length() < single->Length()) {
    names->Insert(0, name);
  } else {
    names->Append(name);
  }
  // The single entry goes after its name is in the list, so the code point never stays in both
  // maps.
  mNameOfCode.Remove(code);
  mNamesOfCode.Insert(code, names);
}

char16_t GGlyphList::CodeOf(const GBuffer& name) const {
  const int* code = mCodeOfName.Find(name);
  return code != nullptr ? static_cast<char16_t>(*code) : 0;
}

void GGlyphList::FirstNameOf(char16_t code, GBuffer& name) const {
  GTable<GBuffer>* const* list = mNamesOfCode.Find(code);
  if (list != nullptr) {
    name = (**list)[0];
    return;
  }
  const GBuffer* single = mNameOfCode.Find(code);
  if (single != nullptr) {
    name = *single;
  } else {
    name.SetBytes(nullptr, 0);
  }
}

void GGlyphList::AppendNamesOf(char16_t code, GTable<GBuffer>& names) const {
  GTable<GBuffer>* const* list = mNamesOfCode.Find(code);
  if (list != nullptr) {
    names.AppendRange((*list)->Data(), (*list)->Count());
    return;
  }
  const GBuffer* single = mNameOfCode.Find(code);
  if (single != nullptr) names.Append(*single);
}

bool GGlyphList::SubstituteOf(char16_t code, char16_t& substitute) const {
  const int* found = mSubstitutes.Find(code);
  if (found == nullptr) return false;
  substitute = static_cast<char16_t>(*found);
  return true;
}
