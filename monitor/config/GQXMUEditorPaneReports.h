/*
 * Declares the page that shows and edits a hot folder's sub-folder, report, naming and
 * optimisation settings. The control pointers are set once in the constructor; Update fills the
 * controls from the editor and ListenToMessage writes user changes back to it. The two helper
 * objects that are not panes are held by unique_ptr.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "monitor/config/GQXMUEditorPane.h"

class GauIllegalValueSavePopup;
class GauRadioButtonGroup;
class MyVariablePickerToolReport;
class NimUIPaneButton;
class NimUIPaneCheckBox;
class NimUIPaneDataEntry;
class NimUIPaneImage;
class NimUIPanePopup;

// The "Processing" page: how sub-folders of the input folder are treated, which reports are
// written (PDF, XML, the PDF report's layout, the report language), the file-name templates of the
// outputs and the save optimisation.
class GQXMUEditorPaneReports : public GQXMUEditorPane {
 public:
  static constexpr int32_t kTemplateCount = 5;

  GQXMUEditorPaneReports(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor, NimUIPane* containingPane);
  // Has to be defined where GauIllegalValueSavePopup and MyVariablePickerToolReport are complete
  // types, because the unique_ptr members delete them and this header just declares their names.
  ~GQXMUEditorPaneReports() override;

  void Update(GSubject* subject, int property) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  GauRadioButtonGroup* GetSubFolderGroup() const { return mSubFolders; }
  const std::string& GetIllustrationName() const { return mIllustrationName; }
  NimUIPaneCheckBox* GetDeleteEmptyBox() const { return mDeleteEmpty; }
  NimUIPanePopup* GetLayoutPopup() const { return mLayout; }
  GauIllegalValueSavePopup* GetLayoutChooser() const { return mLayoutChooser.get(); }
  // The kind is not checked; it must lie between 0 and kTemplateCount - 1.
  NimUIPaneDataEntry* GetTemplateField(int32_t kind) const { return mTemplates[kind]; }
  NimUIPaneButton* GetVariableButton(int32_t kind) const { return mVariableButtons[kind]; }

 private:
  GauRadioButtonGroup* mSubFolders = nullptr;
  NimUIPaneImage* mIllustration = nullptr;
  // Name of the picture shown last; empty until an update brings a handling from 0 to 2.
  std::string mIllustrationName;
  NimUIPaneCheckBox* mDeleteEmpty = nullptr;
  NimUIPaneCheckBox* mPdfReport = nullptr;
  NimUIPaneCheckBox* mXmlReport = nullptr;
  NimUIPanePopup* mLayout = nullptr;
  std::unique_ptr<GauIllegalValueSavePopup> mLayoutChooser;
  NimUIPanePopup* mLanguage = nullptr;
  NimUIPaneDataEntry* mTemplates[kTemplateCount] = {};
  NimUIPaneButton* mVariableButtons[kTemplateCount] = {};
  GauRadioButtonGroup* mOptimisation = nullptr;
  std::unique_ptr<MyVariablePickerToolReport> mTool;
  // Set at the end of the constructor; before that, messages go straight to the base class.
  bool mBuilt = false;
};
