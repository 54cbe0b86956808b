/*
 * Tests the default list model's edits, ownership and index errors, and the base transfer
 * handler's refusals. A ModelRecorder listens to the model and stores each message with its kind
 * and row range; its probe runs during the broadcast and captures what a listener would see at
 * that moment. Elements count their deletions, which shows when the model deletes and when
 * ownership goes to the caller. The expected kinds are 0 for an insertion, 1 for a removal and 2
 * for a changed row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/model/NimUIDefaultListModel.h"
#include "gui/model/NimUIListModelTransferHandler.h"
#include "gui/model/NimUIListSelection.h"
#include "gui/model/tests/ModelRecorder.h"

namespace {
constexpr uint32_t kListChanged = NimUIListModel::kListChanged;
constexpr uint32_t kModelChanged = NimUIModel::kModelChanged;

// An element that counts its deletions into a shared tally.
class Element : public NimUIModel {
 public:
  explicit Element(int* deleted = nullptr) : mDeleted(deleted) {}
  ~Element() override {
    if (mDeleted != nullptr) ++*mDeleted;
  }

 private:
  int* mDeleted;
};

void ExpectIndexError(const std::function<void()>& call) {
  try {
    call();
    // Not fatal, so the calls after a failing one still run.
    ADD_FAILURE() << "no exception";
  } catch (const std::out_of_range& error) {
    // The text is fixed as well as the type; an exception of another type isn't caught here.
    EXPECT_EQ(std::string("invalid vector<T> subscript"), error.what());
  }
}

TEST(DefaultListModelTest, EditsBroadcastAfterTheArrayChangedAndListenersSeeTheNewState) {
  NimUIDefaultListModel model;
  ModelRecorder recorder(&model);
  // No valid size, so a probe that never ran can't pass for a result.
  int sizeInside = -1;
  recorder.probe = [&] { sizeInside = model.GetSize(); };
  auto* first = new Element;
  model.InsertElementAt(0, first);
  ASSERT_EQ(1u, recorder.entries.size());
  EXPECT_EQ(kListChanged, recorder.entries[0].message);
  EXPECT_EQ(0, recorder.entries[0].kind);
  EXPECT_EQ(0, recorder.entries[0].first);
  EXPECT_EQ(0, recorder.entries[0].last);
  EXPECT_EQ(1, sizeInside);

  model.InsertElementAt(0, new Element);
  // Inserting at 0 pushed the first element to row 1.
  EXPECT_EQ(first, model.GetElementAt(1));
  EXPECT_EQ(2, sizeInside);

  NimUIModel* removed = model.RemoveElementAt(1);
  EXPECT_EQ(first, removed);
  EXPECT_EQ(1, recorder.entries.back().kind);
  EXPECT_EQ(1, recorder.entries.back().first);
  EXPECT_EQ(1, sizeInside);
  // The removed element is the caller's and the model no longer hears it.
  recorder.entries.clear();
  removed->BroadcastMessage(kModelChanged, nullptr);
  EXPECT_TRUE(recorder.entries.empty());
  delete removed;
}

TEST(DefaultListModelTest, SetElementDeletesTheReplacedElementOnlyAfterItsRowChangeWentOut) {
  // Declared before the model, whose destructor still deletes the replacement and counts it here.
  int deleted = 0;
  NimUIDefaultListModel model;
  auto* old = new Element(&deleted);
  model.InsertElementAt(0, old);
  ModelRecorder recorder(&model);
  int deletedInside = -1;
  recorder.probe = [&] { deletedInside = deleted; };
  auto* replacement = new Element(&deleted);
  model.SetElementAt(0, replacement);
  ASSERT_EQ(1u, recorder.entries.size());
  EXPECT_EQ(2, recorder.entries[0].kind);
  // The probe saw the old element still alive, so listeners may use it during the broadcast; the
  // count is 1 by the time SetElementAt returns.
  EXPECT_EQ(0, deletedInside);
  EXPECT_EQ(1, deleted);
  EXPECT_EQ(replacement, model.GetElementAt(0));
  // The new element is heard as a change of its row.
  recorder.entries.clear();
  replacement->BroadcastModelChanged();
  ASSERT_EQ(1u, recorder.entries.size());
  EXPECT_EQ(2, recorder.entries[0].kind);
  EXPECT_EQ(0, recorder.entries[0].first);
}

TEST(DefaultListModelTest, AnElementsChangeNamesItsFirstRowAndOtherSendersAreIgnored) {
  int deleted = 0;
  {
    NimUIDefaultListModel model;
    auto* shared = new Element(&deleted);
    model.InsertElementAt(0, new Element(&deleted));
    model.InsertElementAt(1, shared);
    model.InsertElementAt(2, shared);
    ModelRecorder recorder(&model);
    shared->BroadcastModelChanged();
    shared->BroadcastMessage(NimSys::FourCharCode("othr"), nullptr);
    Element stranger;
    stranger.AddListener(&model);
    stranger.BroadcastModelChanged();
    // Three broadcasts give one entry: the other message and the stranger, which sits at no row,
    // are dropped, and shared is reported at 1, the first of its rows 1 and 2.
    ASSERT_EQ(1u, recorder.entries.size());
    EXPECT_EQ(1, recorder.entries[0].first);
    EXPECT_EQ(1, recorder.entries[0].last);

    // Taken from one of its rows, it is still heard at the other.
    delete model.RemoveElementAt(0);
    EXPECT_EQ(1, deleted);
    // Shared now sits at rows 0 and 1; taking row 0 moves its other place up to row 0, so the
    // model must go on listening to it.
    NimUIModel* taken = model.RemoveElementAt(0);
    EXPECT_EQ(shared, taken);
    recorder.entries.clear();
    shared->BroadcastModelChanged();
    ASSERT_EQ(1u, recorder.entries.size());
    EXPECT_EQ(0, recorder.entries[0].first);
  }
  // The element that sat at two rows is deleted once.
  EXPECT_EQ(2, deleted);
}

TEST(DefaultListModelTest, RemoveAllBroadcastsModelChangedOnAnEmptyModelAndDeletesAfterwards) {
  int deleted = 0;
  NimUIDefaultListModel model;
  ModelRecorder recorder(&model);
  model.RemoveAll();
  ASSERT_EQ(1u, recorder.entries.size());
  EXPECT_EQ(kModelChanged, recorder.entries[0].message);

  model.InsertElementAt(0, new Element(&deleted));
  model.InsertElementAt(1, new Element(&deleted));
  int sizeInside = -1;
  int deletedInside = -1;
  recorder.probe = [&] {
    sizeInside = model.GetSize();
    deletedInside = deleted;
  };
  recorder.entries.clear();
  model.RemoveAll();
  ASSERT_EQ(1u, recorder.entries.size());
  EXPECT_EQ(kModelChanged, recorder.entries[0].message);
  // Listeners see the model already empty while both elements are still alive.
  EXPECT_EQ(0, sizeInside);
  EXPECT_EQ(0, deletedInside);
  EXPECT_EQ(2, deleted);
}

TEST(DefaultListModelTest, IndexErrorsThrowBeforeAnythingChanges) {
  int deleted = 0;
  NimUIDefaultListModel model;
  for (int i = 0; i < 3; ++i) model.InsertElementAt(i, new Element(&deleted));
  ModelRecorder recorder(&model);
  // On the stack, so a failed call that took it over would end in a delete of a stack object.
  Element outsider(&deleted);
  const std::vector<std::function<void()>> calls = {
      [&] { model.GetElementAt(5); },
      [&] { model.GetElementAt(-1); },
      [&] { model.SetElementAt(3, &outsider); },
      [&] { model.RemoveElementAt(3); },
      [&] { model.RemoveElementAt(-1); },
      // Beyond the end or before the start the insertion writes nothing.
      [&] { model.InsertElementAt(4, &outsider); },
      [&] { model.InsertElementAt(-1, &outsider); },
  };
  for (const auto& call : calls) ExpectIndexError(call);
  EXPECT_EQ(3, model.GetSize());
  EXPECT_TRUE(recorder.entries.empty());
  EXPECT_EQ(0, deleted);
  // A refused insertion must not leave the model listening to an element it doesn't hold.
  EXPECT_FALSE(outsider.HasListener(&model));
}

TEST(DefaultListModelTest, UpdateBracketsBroadcastEvenWithoutChanges) {
  NimUIDefaultListModel model;
  ModelRecorder recorder(&model);
  NimUIMutableListModel& editing = model;
  editing.BeginUpdate();
  editing.EndUpdate();
  ASSERT_EQ(2u, recorder.entries.size());
  EXPECT_EQ(NimUIModel::kBeginUpdate, recorder.entries[0].message);
  EXPECT_EQ(NimUIModel::kEndUpdate, recorder.entries[1].message);
  // Rows 7 and -3 don't exist in this empty model: the Can methods don't check the range, the
  // edits themselves throw.
  EXPECT_TRUE(model.CanInsertAt(7));
  EXPECT_TRUE(model.CanRemoveAt(-3));
}

TEST(DefaultListModelTest, TheBaseTransferHandlerTakesPartInNoDrag) {
  NimUIListModelTransferHandler handler;
  NimUIDefaultListModel model;
  NimUIListSelection selection;
  NimUIMimeDataMap data;
  EXPECT_FALSE(handler.CanExport(&model, &selection));
  EXPECT_EQ(nullptr, handler.CreateTransferData(&model, &selection));
  // Both action queries answer 2 though export and import are refused.
  EXPECT_EQ(2, handler.GetSourceActions());
  EXPECT_FALSE(handler.CanImport(&model, &data, 0));
  EXPECT_EQ(2, handler.GetImportAction(&data));
}
}  // namespace
