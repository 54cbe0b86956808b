/*
 * Finds the profiles of the system colour directory and creates the modules for the base class's
 * slots. The first request for a list triggers the scan, and later requests filter the stored
 * entries by class and by whether they are device links. SelectCMM is what the base class calls
 * when defaults are reset or sets are popped; it checks the id against GetAvailableCMMs and hands
 * the new module to SetModule, which owns it from then on.
 */
#include "colour/BCMProfileCatalogWin.h"

#include "base/encoding/GEncoding.h"
#include "base/file/GDirectoryIterator.h"
#include "base/file/GDirectoryWalker.h"
#include "base/registry/GRegistryStore.h"
#include "base/string/GBuffer.h"
#include "colour/BCMColorMatchingModule.h"
#include "colour/BCMGenericProfiles.h"
#include "colour/BCMSignatures.h"
#include "colour/GCSimpleException.h"
#include "platform/colorsys/ColorSys.h"

namespace {

const char* const kMatchersKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ICM\\ICMatchers";

bool AdobeModuleRegistered() {
  // Only the presence of the entry counts; the text read is dropped.
  GString value;
  return GRegistryStore::Get().GetValue(GRegistryStore::kLocalMachine, kMatchersKey, "ADBE", value);
}

}  // namespace

BCMProfileCatalogWin::BCMProfileCatalogWin() : mScanned(false) {
  // A constructor that raises never reaches its own destructor, so modules already put into the
  // global slots are removed here.
  try {
    ResetDefaults();
  } catch (...) {
    SetModule(nullptr, 0);
    SetModule(nullptr, 1);
    throw;
  }
}

BCMProfileCatalogWin::~BCMProfileCatalogWin() {
  // Done here because the base destructor does not clear the slots.
  SetModule(nullptr, 0);
  SetModule(nullptr, 1);
  mSystemProfiles.RemoveAll();
}

void BCMProfileCatalogWin::GetAvailableCMMs(GTable<int>& ids) {
  ids.RemoveAll();
  const int always[4] = {kBCMModuleBuiltIn, kBCMModuleSystem, kBCMModuleLittleCMS, kBCMModuleHook};
  ids.AppendRange(always, 4);
  if (AdobeModuleRegistered()) ids.Append(kBCMModuleAdobe);
}

void BCMProfileCatalogWin::ScanSystemProfiles() {
  const GPathName folder = GetSystemColorDirectory();
  if (!folder.IsEmpty() && folder.IsAbsolute()) {
    for (GDirectoryWalker walker(folder, GDirectoryIterator::kFiles, GDirectoryIterator::kFolders);
         walker != GDirectoryWalker::End(); walker.Advance()) {
      GBuffer text;
      walker.Current().GetNativePath().ConvertTo(text, GEncoding::GetSystem());
      // The size counts the terminating null. The descriptor points into text, which must stay
      // alive until the open call returns.
      PROFILE descriptor{PROFILE_FILENAME, text.CStr(), static_cast<uint32_t>(text.Length() + 1)};
      HPROFILE profile = OpenColorProfileA(&descriptor, PROFILE_READ, CS_FILE_SHARE_READ, CS_OPEN_EXISTING);
      if (profile == nullptr) continue;
      PROFILEHEADER header;
      const bool read = GetColorProfileHeader(profile, &header) != 0;
      // Closed before the result is tested, so a failed header read does not leak the handle.
      CloseColorProfile(profile);
      if (!read) continue;
      // Profiles of other colour spaces, such as XYZ, are left out of the catalogue.
      switch (header.phDataColorSpace) {
        case kBCMSpaceCMYK:
        case kBCMSpaceGray:
        case kBCMSpaceLab:
        case kBCMSpaceRGB:
          mSystemProfiles.Append(BCMProfileInfo(walker.Current()));
          break;
        default:
          break;
      }
    }
  }
  // Also set when the folder is empty or relative, so the scan is not tried again.
  mScanned = true;
}

void BCMProfileCatalogWin::Collect(int profileClass, bool links, GTable<BCMProfileInfo>& list) {
  if (!mScanned) ScanSystemProfiles();
  list.RemoveAll();
  for (const BCMProfileInfo& info : mSystemProfiles) {
    // With links false, an entry passes when its device class is not a link, so an unknown class
    // of 0 counts as an ordinary profile.
    if (info.GetClass() == profileClass && (info.GetDeviceClass() == kBCMClassLink) == links) list.Append(info);
  }
}

void BCMProfileCatalogWin::CollectProfiles(int profileClass, GTable<BCMProfileInfo>& list) {
  Collect(profileClass, false, list);
}

void BCMProfileCatalogWin::GetDeviceLinks(int profileClass, GTable<BCMProfileInfo>& list) {
  Collect(profileClass, true, list);
}

void BCMProfileCatalogWin::SelectCMM(int id, int slot) {
  BCMColorMatchingModule* held = GetModule(slot);
  if (held != nullptr && held->GetId() == id) return;
  GTable<int> available;
  GetAvailableCMMs(available);
  BCMColorMatchingModule* module = nullptr;
  // Without the registry entry, id 2 gets a BCMUnavailableModule(2) and raises nothing.
  if (!available.Contains(id)) {
    module = new BCMUnavailableModule(id);
  } else {
    switch (id) {
      case kBCMModuleBuiltIn:
        module = new BCMBuiltInModule;
        break;
      case kBCMModuleSystem:
      case kBCMModuleAdobe:
      case kBCMModuleLittleCMS:
        module = new BCMICCModule(id);
        break;
      case kBCMModuleHook:
        module = new BCMModule4;
        break;
      default:
        throw GCSimpleException(GCSimpleException::kInvalidEngine);
    }
  }
  // Comes last, so a constructor that raises leaves the slot's present module in place.
  SetModule(module, slot);
}
