/*
 * Gives widget tests a user preference store that writes to a temporary folder. The store is
 * installed once the base fixture is up and is taken out again after the base has gone down.
 */
#pragma once

#include "gui/testing/NimUITestFixture.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/prefs/NoxPreferencesBasic.h"
#include "sysframework/prefs/PreferenceStoreRegistry.h"
#include "testing/TempFolder.h"

// The recording back end with a user preference store of the test's own.
class WidgetTestFixture : public NimUITestFixture {
 protected:
  void SetUp() override {
    NimUITestFixture::SetUp();
    auto* store = new NimSys::NoxPreferencesBasic();
    store->SetFileSpec(NimSys::NoxFileSpec(mFolder.File("Test Prefs").c_str()));
    NimSys::SetUserPreferencesStore(store);
  }
  void TearDown() override {
    NimUITestFixture::TearDown();
    // Whatever the base teardown may still write to the user preferences goes to the test's own
    // store, as that is detached only here.
    NimSys::SetUserPreferencesStore(nullptr);
  }

  TempFolder mFolder{"qx-widgets"};
};
