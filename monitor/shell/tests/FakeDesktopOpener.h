#pragma once

#include <cstddef>
#include <string>

// A desktop opener of the test's own ("xdg-open" in a folder of the test), first on the search
// path of this process and of the programs it starts afterwards: it writes every document it is
// given into "opened.log" beside it and opens nothing. The search path is put back when it goes.
class FakeDesktopOpener {
 public:
  explicit FakeDesktopOpener(const std::string& folder);
  ~FakeDesktopOpener();
  FakeDesktopOpener(const FakeDesktopOpener&) = delete;
  FakeDesktopOpener& operator=(const FakeDesktopOpener&) = delete;

  // What the opener was given, once it has run that often (it runs on its own); what there is
  // after a few seconds otherwise.
  std::string Opened(size_t lines) const;
  // No opener is left on the search path: opening a document then fails.
  void Remove() const;

 private:
  std::string mFolder;
  std::string mOldPath;
};
