// The colour interface of the hot folder editor, through which the Color pane reads and changes
// the hot folder's own colour settings.
#include "base/error/GException.h"
#include "base/locale/GLocalization.h"
#include "colour/BCMProfileCatalog.h"
#include "common/settings/GQXCColorManagementSettings.h"
#include "monitor/hotfolders/GQXMTHotFolderColorModel.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/tools/GQXMTColorProfileKinds.h"

namespace {

using Settings = GQXCColorManagementSettings;
using Object = GQXCColorManagementObject;

// Id of the localized text GetProfileName returns when the chosen profile has no leaf name to
// show.
constexpr int kInvalidIccSpace = 41104204;

}  // namespace

// Common tail of the colour setters, called only after mData has really changed. The colour model
// is refreshed first, so an observer that reads it while handling the notification already finds
// the new settings. The model may be absent, in which case only the notification goes out.
void GQXMTHotFolderEditor::ColorChanged() {
  if (mColorModel != nullptr) mColorModel->Refresh();
  Notify(eHFE_ColorSettings);
}

// Descriptions and paths are appended in the same loop, so position n in the shown list and
// position n in the cache are the same profile. SetProfileByIndex relies on this to turn a list
// position back into a path.
void GQXMTHotFolderEditor::FillProfileList(int selector, GTable<GString>& descriptions) {
  descriptions.RemoveAll();
  std::vector<GPathName> paths;
  if (BCMProfileCatalog* catalog = BCMProfileCatalog::Get()) {
    GTable<BCMProfileInfo> profiles;
    try {
      catalog->GetProfiles(GQXMTProfileClassOfKind(selector), profiles);
    } catch (const GException&) {
      // Drops what the catalog delivered before it failed, so the pane gets an empty list rather
      // than a partial one.
      profiles.RemoveAll();
    }
    for (const BCMProfileInfo& info : profiles) {
      descriptions.Append(info.GetDescription());
      paths.push_back(info.GetPath());
    }
  }
  // Stored even when empty. GetProfilePaths then finds an entry and does not ask the catalog
  // again; only another FillProfileList call for this selector does.
  mProfileCache[selector] = paths;
}

void GQXMTHotFolderEditor::GetProfilePaths(int selector, GTable<GPathName>& paths) {
  // Looks for the map entry, not for a non-empty list, so a selector is filled at most once from
  // here. Indexes therefore keep referring to the list that was filled last.
  if (mProfileCache.find(selector) == mProfileCache.end()) {
    GTable<GString> descriptions;
    FillProfileList(selector, descriptions);
  }
  paths.RemoveAll();
  for (const GPathName& path : mProfileCache[selector]) paths.Append(path);
}

int GQXMTHotFolderEditor::GetCurrentProfileIndex(int type, int selector) {
  GTable<GPathName> paths;
  GetProfilePaths(selector, paths);
  return paths.Find(GQXMTProfileOfKind(mData.GetColorManagementSettings(), type, selector));
}

GString GQXMTHotFolderEditor::GetProfileName(int type, int selector) const {
  const GPathName& path = GQXMTProfileOfKind(mData.GetColorManagementSettings(), type, selector);
  const GString leaf = path.IsEmpty() ? GString() : path.GetLeafName();
  return leaf.IsEmpty() ? GGetString(kInvalidIccSpace) : leaf;
}

void GQXMTHotFolderEditor::SetProfileByIndex(int type, int selector, int index) {
  GTable<GPathName> paths;
  GetProfilePaths(selector, paths);
  // The position refers to the cached list of this selector; anything outside it, such as -1 for
  // no selection, leaves the settings alone.
  if (index < 0 || index >= paths.Count()) return;
  if (paths[index] == GQXMTProfileOfKind(mData.GetColorManagementSettings(), type, selector)) return;
  GQXMTSetProfileOfKind(mData, type, selector, paths[index]);
  ColorChanged();
}

bool GQXMTHotFolderEditor::IsSameSettingsForAllObjects() const {
  return mData.GetColorManagementObjectType() == Settings::kAllObjectsSame;
}

// Switching on copies the record of the other objects into the image record; switching off copies
// the image record back to the other objects. Either way both start from the same values for the
// fields copied here.
void GQXMTHotFolderEditor::SetSameSettingsForAllObjects(bool same) {
  if (same == IsSameSettingsForAllObjects()) return;
  // The record that is copied, taken before the object type changes the records.
  const Object from(mData.GetColorManagementSettings().GetData(same ? Settings::kOtherData : Settings::kImageData));
  const int32_t to = same ? Settings::kImageData : Settings::kOtherData;
  mData.SetColorManagementObjectType(same ? Settings::kAllObjectsSame : Settings::kImageOtherObjects);
  mData.SetColorManagementEnabled(from.mEnabled, to);
  // The order must match the profile kinds 0 to 7, because the loop below uses the position as the
  // kind: gray, RGB, CMYK, Lab, each with source before target. Kind 3, for example, is the RGB
  // target and kind 4 the CMYK source.
  const GPathName* const profiles[] = {&from.mSourceGray, &from.mTargetGray, &from.mSourceRGB, &from.mTargetRGB,
                                       &from.mSourceCMYK, &from.mTargetCMYK, &from.mSourceLab, &from.mTargetLab};
  for (int kind = 0; kind < 8; ++kind) GQXMTSetProfileOfKind(mData, to, kind, *profiles[kind]);
  mData.SetColorManagementEngineType(from.mEngineType, to);
  mData.SetColorManagementOverrideSource(from.mOverrideSource, to);
  mData.SetColorManagementOverrideTarget(from.mOverrideTarget, to);
  // The setters above write straight into mData, so observers hear of the switch once, after the
  // copying is done.
  ColorChanged();
}

int GQXMTHotFolderEditor::GetColorManagementEnabled(int type) const {
  return mData.GetColorManagementEnabled(type) ? 1 : 2;
}

void GQXMTHotFolderEditor::SetColorManagementEnabled(int type, int value) {
  // Matches the getter's 1 for on and 2 for off; a value other than 1 turns colour management off.
  const bool enabled = value == 1;
  if (enabled == mData.GetColorManagementEnabled(type)) return;
  mData.SetColorManagementEnabled(enabled, type);
  ColorChanged();
}

int GQXMTHotFolderEditor::GetRenderingIntentIndex(int type) const {
  return GQXMTIntentPosition(mData.GetColorManagementRenderingIntent(type));
}

void GQXMTHotFolderEditor::SetRenderingIntentIndex(int type, int index) {
  // The list position is translated first, so the comparison and the store both work on the intent
  // value the data model keeps, not on positions.
  const int32_t intent = GQXMTIntentOfPosition(index);
  if (intent == mData.GetColorManagementRenderingIntent(type)) return;
  mData.SetColorManagementRenderingIntent(intent, type);
  ColorChanged();
}

void GQXMTHotFolderEditor::SetSameAsSource(int type, bool same) {
  if (same == mData.GetColorManagementSameAsSource(type)) return;
  mData.SetColorManagementSameAsSource(same, type);
  ColorChanged();
}

bool GQXMTHotFolderEditor::GetSameAsSource(int type) const { return mData.GetColorManagementSameAsSource(type); }

int GQXMTHotFolderEditor::GetEngineType(int type) const { return mData.GetColorManagementEngineType(type); }

void GQXMTHotFolderEditor::SetEngineType(int type, int value) {
  if (value == mData.GetColorManagementEngineType(type)) return;
  mData.SetColorManagementEngineType(value, type);
  ColorChanged();
}

void GQXMTHotFolderEditor::SetOverrideSource(int type, bool on) {
  if (on == mData.GetColorManagementOverrideSource(type)) return;
  mData.SetColorManagementOverrideSource(on, type);
  ColorChanged();
}

bool GQXMTHotFolderEditor::GetOverrideSource(int type) const { return mData.GetColorManagementOverrideSource(type); }

void GQXMTHotFolderEditor::SetOverrideTarget(int type, bool on) {
  if (on == mData.GetColorManagementOverrideTarget(type)) return;
  mData.SetColorManagementOverrideTarget(on, type);
  ColorChanged();
}

bool GQXMTHotFolderEditor::GetOverrideTarget(int type) const { return mData.GetColorManagementOverrideTarget(type); }
