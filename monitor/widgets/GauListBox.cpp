/*
 * Wraps a list view, its string model and its selection as one pane and speaks to the owner for
 * all three. The constructor listens to each of them, and ListenToMessage passes on the model's
 * messages unchanged and translates those of the selection and the view into the list box's own.
 * The model is deleted here, so the view has to let go of it first.
 */
#include "monitor/widgets/GauListBox.h"

#include "gui/layout/NimUIPaneLayout.h"
#include "gui/model/NimUIListSelection.h"
#include "gui/model/NimUIStringListModel.h"
#include "gui/view/NimUIPaneListView.h"
#include "gui/view/NimUIStringModelRenderer.h"

using NimSys::FourCharCode;

GauListBox::GauListBox(NimUIPane* superPane, uint32_t paneID, int32_t selectionMode)
    : NimUIPaneContaining(superPane, paneID, nullptr),
      mEntered(false),
      mModel(new NimUIStringListModel(0)),
      mListView(new NimUIPaneListView(this, 0)),
      mSelection(nullptr) {
  mListView->SetModel(mModel);
  mListView->SetColumnRenderer(0, new NimUIStringModelRenderer(1, 2));
  // Any other mode leaves the view with the one it started with.
  if (selectionMode >= 0 && selectionMode <= 2) mListView->SetSelectionMode(selectionMode);
  mSelection = mListView->GetSelection();
  mSelection->AddListener(this);
  mListView->AddListener(this);
  mModel->AddListener(this);
  SetLayout(new NimUIPaneLayout(mListView, 0, 0));
}

GauListBox::~GauListBox() {
  mSelection->RemoveListener(this);
  mModel->RemoveListener(this);
  // The list view goes with the sub-panes, after this body: it must not keep the model.
  mListView->SetModel(nullptr);
  delete mModel;
}

void GauListBox::AddItem(const std::u16string& text) { mModel->AppendString(text); }

void GauListBox::SetItems(const std::vector<std::u16string>& texts) {
  // The view is without its model while the texts are added, and the selection's changes are
  // bracketed around the whole exchange. Items already in the model stay; a caller that wants to
  // replace them calls RemoveAll first.
  mSelection->BeginChanges();
  DetachModel();
  for (const std::u16string& text : texts) mModel->AppendString(text);
  AttachModel();
  mSelection->EndChanges();
}

void GauListBox::RemoveAll() {
  // Cleared first, so that no selected index names a row that is gone.
  ClearSelection();
  mModel->RemoveAll();
}

void GauListBox::DetachModel() { mListView->SetModel(nullptr); }

void GauListBox::AttachModel() { mListView->SetModel(mModel); }

void GauListBox::SelectIndex(int32_t index) {
  if (index < 0) {
    ClearSelection();
  } else {
    mSelection->SetSelected(index, true);
  }
}

// With several rows selected this is the first one the selection lists.
int32_t GauListBox::GetSelectedIndex() const { return mSelection->IsEmpty() ? -1 : *mSelection->SelectedBegin(); }

void GauListBox::ClearSelection() { mSelection->Clear(); }

bool GauListBox::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) {
  if (sender == mModel) {
    BroadcastMessage(message, parameter);
  } else if (sender == mSelection && message == NimUIListSelection::kSelectionChanged) {
    BroadcastMessage(kSelectionChanged, parameter);
  } else if (sender == mListView && message == FourCharCode("pclc") && IsVisible()) {
    auto* click = dynamic_cast<NimUIPane::BroadcastClickActionParameters*>(parameter);
    // A double click counts only on a row; in the space where RowAtPoint finds none it gives a
    // negative result and nothing is sent.
    if (click != nullptr && click->clickCount == 2 && mListView->RowAtPoint(NimUIPoint{click->v, click->h}, true) >= 0) {
      BroadcastMessage(kDoubleClicked, nullptr);
    }
  } else if (sender == mListView && message == FourCharCode("pmen") && IsVisible()) {
    // Entries of the list are passed on alternately as entering and leaving, so that an owner that
    // pushes on one and pops on the other stays balanced.
    BroadcastMessage(mEntered ? FourCharCode("pmex") : FourCharCode("pmen"), parameter);
    // The first entry goes out as 'pmen', the second as 'pmex', the third as 'pmen' again. An
    // entry while the list box is hidden is not passed on and does not flip the flag, so the
    // sequence stays unbroken.
    mEntered = !mEntered;
  }
  return NimUIPaneContaining::ListenToMessage(sender, message, parameter);
}
