#pragma once

class GString;
template <class T>
class GTable;

// Names of files that desktops and file managers leave in folders ("thumbs.db", ".DS_Store" and
// their kin): never reported as jobs and never remembered, so a folder holding only them counts
// as empty. Compared exactly, case-sensitively: "Thumbs.db" is a name like any other.
class GQXFIMIgnoredNames {
 public:
  static bool Contains(const GString& name);
  static void GetAll(GTable<GString>& names);
};
