#pragma once

#include <cstdint>

#include "colour/GovColorManagementCategoryModel.h"

class GQXMTHotFolderEditor;

// The Color pane's model of one object category of an edited hot folder (920151 images, 920152
// other objects): the values the pane reads, refreshed from the editor's colour interface, and
// setters that store the value and pass it to the editor with the category's data type.
class GQXMTColorObjectSettings : public GovColorManagementCategoryModel {
 public:
  GQXMTColorObjectSettings(GQXMTHotFolderEditor* editor, int32_t dataType);

  void SetEnabledState(int state) override;
  void GetProfileList(int profileIndex, GTable<GString>& texts) override;
  int GetProfileSelection(int profileIndex) override;
  void GetProfileText(GString& out, int profileIndex) override;
  void SetProfileSelection(int listIndex, int profileIndex) override;
  void SetRenderingIntent(int intent) override;
  void SetEngine(int engine) override;
  // Any value other than 2 (off) is passed on as on; the target follows while same-as-source.
  void SetOverrideSource(int value) override;
  void SetOverrideTarget(int value) override;
  void SetSameAsSource(bool same) override;

  void Refresh();
  int32_t GetDataType() const { return mDataType; }

 private:
  GQXMTHotFolderEditor* mEditor;
  int32_t mDataType;
};
