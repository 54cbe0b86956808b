#pragma once

#include <cstdint>
#include <string>

#include "gui/dialog/NimUIYesNoWindow.h"

class NimUIDrawingImage;
class NimUIPaneImage;
class NimUIPaneStaticText;

// A yes/no window with an icon on the left and a wrapped message beside it. It starts with the
// program's own icon and fits itself to its content before it is shown.
class NimUIAlertWindow : public NimUIYesNoWindow {
 public:
  static constexpr int32_t kIconSize = 64;

  NimUIAlertWindow(uint32_t attributes, int32_t modalParameter, uint32_t windowID,
                   const char* stringCollection = nullptr);

  void WillShow() override;

  void SetMessage(const std::u16string& message);
  // The system's icon: 0 error, 1 warning, 2 information; any other kind leaves no image.
  void SetIcon(int32_t kind);
  // Any picture; one taken over is deleted by the icon pane, at once when it has no pixels.
  void SetImage(NimUIDrawingImage* image, bool takeOwnership);
  NimUIPaneImage* GetIconPane() const { return mIconPane; }
  NimUIPaneStaticText* GetMessagePane() const { return mMessagePane; }

 private:
  NimUIPaneImage* mIconPane;
  NimUIPaneStaticText* mMessagePane;
};
