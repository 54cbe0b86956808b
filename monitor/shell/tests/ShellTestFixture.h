#pragma once

#include <memory>
#include <string>

#include "gui/testing/NimUITestFixture.h"
#include "testing/TempFolder.h"
#include "FakeDesktopOpener.h"

// The recording back end with the about-box module started, the product's version record, the
// preference levels in memory, the program in a folder of the test's own (its "Help" folder
// beside it), the temporary folder there too, the network services, the update-check dialog,
// and a fake desktop opener on the search path that writes every argument it gets into
// "opened.log".
class ShellTestFixture : public NimUITestFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file into the program's "Help" folder.
  void PutHelpFile(const std::string& name) const;
  // What the opener was given, once it has run that often (it runs on its own); what there is
  // after a few seconds otherwise.
  std::string Opened(size_t lines) const;
  // No opener is left on the search path: opening a document then fails.
  void RemoveOpener() const;
  std::string HelpFolder() const { return mFolder.File("program/Help"); }

  TempFolder mFolder{"qx-shell"};
  std::unique_ptr<FakeDesktopOpener> mOpener;
};
