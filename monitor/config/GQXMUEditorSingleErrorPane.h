#pragma once

#include <cstdint>
#include <string>

#include "gui/pane/NimUIPaneContaining.h"
#include "monitor/shell/GQXMUToolObserver.h"

class GQXMTEditorErrorTool;
class GQXMTHotFolderEditor;
class NimUIPaneImage;
class NimUIPaneStaticText;

// The editor window's status line: the first configuration problem the editor's error tool
// reports, with an error or warning image, or that the hot folder is correctly configured.
class GQXMUEditorSingleErrorPane : public NimUIPaneContaining, public GQXMUToolObserver {
 public:
  GQXMUEditorSingleErrorPane(NimUIPane* parent, GQXMTHotFolderEditor* editor);
  ~GQXMUEditorSingleErrorPane() override;

  void Update(GSubject* subject, int property) override;

  // 0 correct, 1 a problem shown.
  int32_t GetState() const { return mState; }
  NimUIPaneImage* GetImage() const { return mImage; }
  NimUIPaneStaticText* GetText() const { return mText; }
  // The name of the image shown, in the image set "QXME".
  const std::string& GetImageName() const { return mImageName; }

 private:
  void ShowImage(const char* name);

  GQXMTEditorErrorTool* mErrorTool;
  int32_t mState;
  NimUIPaneImage* mImage;
  NimUIPaneStaticText* mText;
  std::string mImageName;
};
