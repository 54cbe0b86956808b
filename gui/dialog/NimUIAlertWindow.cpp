/*
 * Builds an alert from a yes/no window by giving it an icon pane at the left and a wrapping
 * message pane in the centre. Each pane sits at the top of a border layout of its own, and a third
 * layout joins the two as the window's content.
 */
#include "gui/dialog/NimUIAlertWindow.h"

#include "gui/control/NimUIPaneStaticText.h"
#include "gui/drawing/NimUIStandardIcons.h"
#include "gui/image/NimUIPaneImage.h"
#include "gui/layout/NimUIBorderLayout.h"
#include "gui/layout/NimUILayout.h"
#include "gui/pane/NimUIPaneWindowPane.h"

// The base class is constructed first, because both panes are created under the root pane it
// provides.
NimUIAlertWindow::NimUIAlertWindow(uint32_t attributes, int32_t modalParameter, uint32_t windowID,
                                   const char* stringCollection)
    : NimUIYesNoWindow(attributes, modalParameter, windowID, stringCollection),
      mIconPane(new NimUIPaneImage(GetRootPane(), 0)),
      mMessagePane(new NimUIPaneStaticText(GetRootPane(), 0)) {
  mMessagePane->SetWordWrap(true);
  mMessagePane->ResizeFrameTo(400, 20);
  mIconPane->ResizeFrameTo(kIconSize, kIconSize);
  mIconPane->SetAlignment(NimUIPaneImage::kAlignCentre, NimUIPaneImage::kFitInside);
  auto* iconLayout = new NimUIBorderLayout(0, 0);
  iconLayout->SetTopPane(mIconPane, NimUILayout::kAlignCentreMinimum, NimUILayout::kAlignCentreMinimum);
  auto* messageLayout = new NimUIBorderLayout(0, 12);
  messageLayout->SetTopPane(mMessagePane, NimUILayout::kAlignCentreCurrent, NimUILayout::kAlignFill);
  auto* content = new NimUIBorderLayout(0, 12);
  content->SetLeft(iconLayout);
  content->SetCenter(messageLayout);
  SetContent(content);
  // A program whose own icon cannot be read starts without one.
  NimUIDrawingImage* programIcon = GetApplicationIconImage();
  // Passing true hands the image to the icon pane; a later SetIcon or SetImage replaces it.
  if (programIcon != nullptr) SetImage(programIcon, true);
}

// The fit is made here and not in the constructor, where the message has not been set yet.
void NimUIAlertWindow::WillShow() { FitToRootPane(); }

void NimUIAlertWindow::SetMessage(const std::u16string& message) {
  mMessagePane->SetText(message);
  // A new text may wrap to a different number of lines, so the panes are laid out again.
  Relayout();
}

void NimUIAlertWindow::SetIcon(int32_t kind) { SetImage(GetStandardIconImage(kind), true); }

void NimUIAlertWindow::SetImage(NimUIDrawingImage* image, bool takeOwnership) {
  mIconPane->SetImage(image, takeOwnership);
}
