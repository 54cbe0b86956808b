#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "base/string/GString.h"
#include "base/system/GVersionInfo.h"
#include "monitor/widgets/GabStartup.h"
#include "WidgetTestFixture.h"

// The about-box module started over the recording back end, with the product's version record
// and a fake desktop opener on the search path that writes every address it is given into
// "opened.log".
class AboutTestFixture : public WidgetTestFixture {
 protected:
  void SetUp() override {
    WidgetTestFixture::SetUp();
    GabStartup();
    GVersionInfo::Set(new GVersionInfo("Corvane Quarrix Server", "Quarrix Server", "QuarrixServer", "QXS", "QXMU",
                                       "QXS", 7, 300, 4, 0, 1234, 0, GString()));
    const std::string opener = mFolder.File("xdg-open");
    std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << mFolder.File("opened.log") << "'\n";
    std::system(("chmod 755 '" + opener + "'").c_str());
    const char* path = std::getenv("PATH");
    mOldPath = path != nullptr ? path : "";
    setenv("PATH", (mFolder.Path() + ":" + mOldPath).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", mOldPath.c_str(), 1);
    WidgetTestFixture::TearDown();
    GVersionInfo::Set(nullptr);
    GabShutdown();
  }

  // What the opener was given, once it has run (it runs on its own); empty after a few seconds
  // of nothing.
  std::string Opened(size_t lines = 1) const;

  std::string mOldPath;
};
