#pragma once

#include <string>
#include <vector>

#include "gui/control/NimUIPaneSegmentedButtonImp.h"
#include "gui/gtk/PGtkPaneImp.h"

// The segmented button: a pane box that holds one native button per segment, side by side over
// the whole height. A push segment is a GtkButton, a radio segment a GtkRadioButton drawn as a
// toggle button (a group runs from a push segment or the start to the next push segment), a
// check segment a GtkToggleButton. Each segment is as wide as its label needs, and the room left
// is shared out equally. A click by the user on segment i is a hit of item i (for a radio
// segment only on the one that becomes active); changes by program report nothing.
class PGtkPaneSegmentedButtonImp : public NimUIPaneSegmentedButtonImp, public PGtkPaneImp {
 public:
  explicit PGtkPaneSegmentedButtonImp(NimUIPane* pane) : PGtkPaneImp(pane) {}
  ~PGtkPaneSegmentedButtonImp() override;

  void Create(NimUIPane* superPane, const NimUIRect& rect) override;
  void SetSegmentLabel(int32_t index, const std::u16string& text) override;
  void SetSegmentImage(int32_t index, NimUIDrawingImage* image) override;
  void SetSegmentKind(int32_t index, int32_t kind) override;
  void SetSegmentEnabled(int32_t index, bool enabled) override;
  void SetSegmentSelected(int32_t index, bool selected) override;
  bool IsSegmentEnabled(int32_t index) const override;
  bool IsSegmentSelected(int32_t index) const override;
  int32_t GetSegmentCount() const override { return static_cast<int32_t>(mSegments.size()); }

  void SetBounds(const NimUIRect& rect) override;
  void GetBestRect(NimUIRect* rect) const override;

  // The native button of a segment; null before the segment was laid out.
  GtkWidget* GetSegmentWidget(int32_t index) const;

 protected:
  // Its buttons (and entry) handle their own presses and keys; the pane box around them only
  // holds them.
  bool IsNativeControl() const override { return true; }

 private:
  struct Segment {
    std::u16string label;
    int32_t commandID = kDefaultCommandID;
    int32_t kind = kPush;
    bool enabled = true;
    bool selected = false;
    NimUIDrawingImage* image = nullptr;
    GtkWidget* button = nullptr;
    // The kind the button was made for; a kind change makes a new button.
    int32_t builtKind = -1;
  };

  Segment& At(int32_t index);
  bool Has(int32_t index) const { return index >= 0 && index < GetSegmentCount(); }
  void Layout();
  GtkWidget* MakeButton(Segment& segment, GtkWidget* radioLeader);
  void ApplyState(Segment& segment);
  void ApplyImage(Segment& segment);
  void DropButton(Segment& segment);
  static void HandleClicked(GtkButton* button, gpointer data);

  std::vector<Segment> mSegments;
  // The pane's rectangle, which the segments share.
  NimUIRect mRect;
  int32_t mApplying = 0;
};
