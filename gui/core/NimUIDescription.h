#pragma once

#include <cstdint>

class NimUIPane;

// One entry of a description: the static property lists from which windows, panes and menus are
// built. The value is pointer-sized, because many keys carry an address (a text, a factory, a
// callback, a pane pointer's storage); a 32-bit value would cut those addresses in half on this
// platform.
struct NimUIDescriptionEntry {
  uint32_t id;
  uint32_t key;
  intptr_t value;
};

// One pair of an id table: ids of texts, menus or windows with their narrow names. A pair with
// id 0 and a null name ends the table.
struct NimUIIdName {
  uint32_t id;
  const char* name;
};

// A pane creator named in a description ('clsf').
using NimUIPaneCreator = NimUIPane* (*)(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description);

// A callback object named by a description's 'call' entry: once the pane it belongs to exists, the
// builder makes that pane its target. Whoever writes the description owns it.
class NimUIDescriptionCallback {
 public:
  virtual ~NimUIDescriptionCallback() = default;
  virtual void SetTarget(NimUIPane* pane) = 0;
};

namespace NimUIDescription {
// The entry after this one; an entry that opens a nested list ('pani', 'meni', 'coni', 'tnfi') is
// stepped over together with its whole list.
const NimUIDescriptionEntry* NextEntry(const NimUIDescriptionEntry* entry);
bool IsEndEntry(const NimUIDescriptionEntry* entry);
// Whether a key opens a nested list; the key that looks such a list up ('pane' for 'pani').
bool OpensList(uint32_t key);
uint32_t ListNameOf(uint32_t openingKey);
// Scans the top level of a description (nested lists are stepped over) for the first entry with
// this id and key. Looking for 'pane', 'menu', 'cont' or 'tnfo' matches the list opened by
// 'pani', 'meni', 'coni' or 'tnfi' of that id and yields the address of the list's first entry.
// A null description finds nothing.
bool FindProperty(uint32_t id, uint32_t key, intptr_t* value, const NimUIDescriptionEntry* description);
// The same, for integer values.
bool FindIntegerProperty(uint32_t id, uint32_t key, int32_t* value, const NimUIDescriptionEntry* description);
// The name paired with the id; null when the table is null or has no such id (0 never matches:
// it ends the table).
const char* FindIdName(uint32_t id, const NimUIIdName* table);

// Pane creators named in descriptions may be wrapped: the wrapper registered for a creator is
// called in its place. Null when the creator has no wrapper.
void RegisterCreatorWrapper(NimUIPaneCreator creator, NimUIPaneCreator wrapper);
NimUIPane* CallRegisteredCreator(NimUIPaneCreator creator, NimUIPane* parent, uint32_t id,
                                 const NimUIDescriptionEntry* description);

// The class registry of 'clas' entries: a class code with the creator that builds its panes. A
// code registered again keeps its first creator; an unknown code answers null.
void RegisterPaneClass(uint32_t classCode, NimUIPaneCreator creator);
NimUIPaneCreator FindPaneClass(uint32_t classCode);
}  // namespace NimUIDescription
