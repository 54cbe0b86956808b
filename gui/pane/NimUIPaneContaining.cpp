#include "gui/pane/NimUIPaneContaining.h"

#include <algorithm>
#include <stdexcept>

#include "gui/alignment/PaneEdgeAligner.h"
#include "gui/core/NimUIDescription.h"
#include "gui/pane/NimUIButtonRole.h"
#include "gui/window/NimUIWindow.h"

#include "gui/core/NimUIImpFactory.h"
#include "gui/layout/NimUILayout.h"
#include "gui/pane/NimUIPaneImp.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/theme/NimUITheme.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

namespace {
NimUIPaneContainingImp* AsContainingImp(NimUIPaneImp* imp) {
  auto* containing = dynamic_cast<NimUIPaneContainingImp*>(imp);
  if (containing == nullptr) throw std::logic_error("NimUIPaneContaining: the back end's imp is not a container");
  return containing;
}
}  // namespace

NimUIPane* NimUIPaneContaining::Create(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description) {
  return new NimUIPaneContaining(superPane, id, description);
}

NimUIPaneContaining::NimUIPaneContaining(NimUIPane* superPane, const NimUIRect& frame)
    : NimUIPane(superPane, frame, NimUIImpFactory::Get()->CreateContainingImp(this)),
      mBorderStyle(0),
      mContainingImp(AsContainingImp(GetImp())) {
  mContainingImp->Create(superPane, GetImpRect());
  CompleteConstruction();
}

NimUIPaneContaining::NimUIPaneContaining(NimUIPane* superPane, uint32_t id, const NimUIDescriptionEntry* description)
    : NimUIPane(superPane, id, description, NimUIImpFactory::Get()->CreateContainingImp(this)),
      mBorderStyle(0),
      mContainingImp(AsContainingImp(GetImp())) {
  mContainingImp->Create(superPane, GetImpRect());
  CompleteConstruction();
  BuildOwnList(description);
}

NimUIPaneContaining::NimUIPaneContaining(const NimUIRect& frame, NimUIPaneImp* imp)
    : NimUIPane(frame, imp), mBorderStyle(0), mContainingImp(AsContainingImp(GetImp())) {}

uint32_t NimUIPaneContaining::GetPaneKind() const { return FourCharCode("cont"); }

namespace {
// While set, containers that scroll their content ask for their content's whole minimum.
int gMeasuringWholeContent = 0;
}  // namespace

NimUIPaneContaining::WholeContentMeasure::WholeContentMeasure() { ++gMeasuringWholeContent; }

NimUIPaneContaining::WholeContentMeasure::~WholeContentMeasure() { --gMeasuringWholeContent; }

void NimUIPaneContaining::SetScrollsContent(bool scrolls) {
  if (scrolls == mScrollsContent) return;
  mScrollsContent = scrolls;
  mContainingImp->SetScrollsContent(scrolls);
  if (!scrolls) ResetImageSize();
  Layout();
}

void NimUIPaneContaining::CalcMinimumSize(int32_t* width, int32_t* height) {
  NimUIPane::CalcMinimumSize(width, height);
  NimUIWindow* window = GetWindow();
  // A window's root pane asks for its content's minimum all the same: the window is cut to the
  // screen by its platform, and what it asks is what it would show uncut.
  if (!mScrollsContent || gMeasuringWholeContent > 0 || window == nullptr || GetSuperPane() == nullptr) return;
  int32_t floorWidth = 0;
  int32_t floorHeight = 0;
  GetMinimumSizeFloor(&floorWidth, &floorHeight);
  if (window->IsNarrowerThanContent() && width != nullptr) *width = floorWidth;
  if (window->IsLowerThanContent() && height != nullptr) *height = floorHeight;
}

bool NimUIPaneContaining::HasHeightForWidth() {
  // A container that scrolls down asks for no height of its content.
  NimUIWindow* window = GetWindow();
  if (mScrollsContent && gMeasuringWholeContent == 0 && window != nullptr && window->IsLowerThanContent() &&
      GetSuperPane() != nullptr) {
    return false;
  }
  return NimUIPane::HasHeightForWidth();
}

void NimUIPaneContaining::DoLayout() {
  if (!mScrollsContent || GetLayout() == nullptr) {
    NimUIPane::DoLayout();
    return;
  }
  // The content's whole minimum, and the room the frame gives it. A window's root pane scrolls only
  // what its pages cannot: they ask for no more than their floors while the window is smaller
  // than its content, and scroll the rest themselves, so that the window's own buttons stay in view.
  int32_t contentWidth = 0;
  int32_t contentHeight = 0;
  if (GetSuperPane() == nullptr) {
    NimUIPane::CalcMinimumSize(&contentWidth, &contentHeight);
  } else {
    WholeContentMeasure whole;
    NimUIPane::CalcMinimumSize(&contentWidth, &contentHeight);
  }
  const int32_t frameWidth = GetFrame().Width();
  const int32_t frameHeight = GetFrame().Height();
  const int32_t bar = mContainingImp->GetScrollBarThickness();
  // A bar along one edge takes room from the other direction, which may then need its own.
  bool across = contentWidth > frameWidth;
  const bool down = contentHeight > frameHeight - (across ? bar : 0);
  if (down && !across) across = contentWidth > frameWidth - bar;
  if (!across && !down) {
    if (!ImageFollowsFrame()) ResetImageSize();
    NimUIPane::DoLayout();
    return;
  }
  // The image reaches past the bars by their thickness, so that scrolled to its end the content's
  // last column (and row) shows beside them.
  const int32_t rightBar = down ? bar : 0;
  const int32_t bottomBar = across ? bar : 0;
  const int32_t imageWidth = across ? contentWidth + rightBar : frameWidth;
  const int32_t imageHeight = down ? contentHeight + bottomBar : frameHeight;
  SetImageSize(imageWidth, imageHeight);
  NimUIRect insets;
  GetContentInsets(&insets);
  GetLayout()->SetGeometry(insets.left, insets.top,
                           std::max(1, imageWidth - rightBar - insets.left - insets.right),
                           std::max(1, imageHeight - bottomBar - insets.top - insets.bottom));
}

void NimUIPaneContaining::OnEnabled() { Refresh(); }

void NimUIPaneContaining::OnDisabled() { Refresh(); }

void NimUIPaneContaining::Draw(const NimUIRect&) {
  if (GetTheme() != nullptr) GetTheme()->ApplyTo(this);
}

void NimUIPaneContaining::SetBorderStyle(int32_t style) {
  if (style == mBorderStyle) return;
  mBorderStyle = style;
  mContainingImp->SetBorderStyle(style);
  DoLayout();
}

void NimUIPaneContaining::BuildOwnList(const NimUIDescriptionEntry* description) {
  intptr_t value = 0;
  const uint32_t id = HasAssignedID() ? 0 : GetPaneID();
  if (!NimUIDescription::FindProperty(id, FourCharCode("pane"), &value, description)) return;
  const auto* list = reinterpret_cast<const NimUIDescriptionEntry*>(value);
  // The sub-panes align to the container's inner edges: the groups its own edges are in, with the
  // offsets moved inwards by its content insets.
  NimUIWindow* window = GetWindow();
  const int32_t spacing = window != nullptr ? window->GetSpacing() : 5;
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t leftOffset = spacing;
  int32_t topOffset = spacing;
  int32_t rightOffset = -spacing;
  int32_t bottomOffset = -spacing;
  PaneEdgeAligner* aligner = window != nullptr ? window->GetEdgeAligner() : nullptr;
  if (aligner != nullptr) {
    aligner->FindEdgeGroup(this, PaneEdgeGroup::kLeft, &left, &leftOffset);
    aligner->FindEdgeGroup(this, PaneEdgeGroup::kTop, &top, &topOffset);
    aligner->FindEdgeGroup(this, PaneEdgeGroup::kRight, &right, &rightOffset);
    aligner->FindEdgeGroup(this, PaneEdgeGroup::kBottom, &bottom, &bottomOffset);
  }
  NimUIRect insets;
  GetContentInsets(&insets);
  BuildFromDescription(list, 0, false, left, leftOffset + insets.left, top, topOffset + insets.top, right,
                       rightOffset - insets.right, bottom, bottomOffset - insets.bottom);
}

namespace {
// The keys a macro's eight entries carry once it is written.
constexpr uint32_t kEdgeKeys[8] = {FourCharCode("gidl"), FourCharCode("gofl"), FourCharCode("gidt"),
                                   FourCharCode("goft"), FourCharCode("gidr"), FourCharCode("gofr"),
                                   FourCharCode("gidb"), FourCharCode("gofb")};

bool IsMacro(uint32_t key) {
  switch (key) {
    case FourCharCode("giws"):
    case FourCharCode("gico"):
    case FourCharCode("gifl"):
    case FourCharCode("giel"):
    case FourCharCode("gilg"):
    case FourCharCode("gilf"):
    case FourCharCode("gibl"):
      return true;
    default:
      return false;
  }
}

// Pass 1 of the builder: fills in the ids of entries that leave them to the builder and writes
// the edge-alignment entries of the row and column macros. Rows run left to right; each row has a
// top group (the previous row's bottom) and a bottom group of its own, each pane boundary inside
// a row a group of its own.
class DescriptionRewriter {
 public:
  DescriptionRewriter(std::vector<NimUIDescriptionEntry>& entries, int32_t spacing, int32_t groupCounter,
                      uint32_t nextAutomatic, const int32_t (&edges)[8])
      : mEntries(entries),
        mSpacing(spacing),
        mLeft(edges[0]),
        mLeftOffset(edges[1]),
        mTop(edges[2]),
        mTopOffset(edges[3]),
        mBottom(groupCounter),
        mNextGroup(groupCounter + 1),
        mNextAutomatic(nextAutomatic),
        mParamLeft(edges[0]),
        mParamLeftOffset(edges[1]),
        mParamRight(edges[4]),
        mParamRightOffset(edges[5]),
        mParamBottom(edges[6]),
        mParamBottomOffset(edges[7]) {}

  void Run() {
    for (size_t index = 0; !IsEnd(index); index = Next(index)) {
      NimUIDescriptionEntry& entry = mEntries[index];
      if (entry.key == FourCharCode("auto")) {
        if (entry.id != 0) mNextAutomatic = entry.id;
        if (entry.value != 0) {
          mBottom = static_cast<int32_t>(entry.value);
          mNextGroup = mBottom + 1;
        }
        continue;
      }
      if (entry.key == FourCharCode("clsf") || entry.key == FourCharCode("clas")) {
        if (entry.id == 0) entry.id = mNextAutomatic++;
        mObject = entry.id;
        mHaveObject = true;
        continue;
      }
      if (entry.id == 0 && mHaveObject) entry.id = mObject;
      if (entry.key == FourCharCode("gibc")) {
        mLeft = static_cast<int32_t>(entry.value);
        mLeftOffset = mSpacing;
      } else if (IsMacro(entry.key)) {
        index = Macro(index);
      }
    }
    if (mFinishedRow) {
      // The last row's bottom edges lie on the container's bottom.
      for (size_t index = mPreviousRowStart; !IsEnd(index); index = Next(index)) {
        NimUIDescriptionEntry& entry = mEntries[index];
        if (entry.key != FourCharCode("gidb") || entry.value != mTop) continue;
        entry.value = mParamBottom;
        SetValueOf(mPreviousRowStart, entry.id, FourCharCode("gofb"), mParamBottomOffset);
      }
    }
  }

  int32_t GetNextGroup() const { return mNextGroup; }
  uint32_t GetNextAutomatic() const { return mNextAutomatic; }

 private:
  bool IsEnd(size_t index) const { return NimUIDescription::IsEndEntry(&mEntries[index]); }
  size_t Next(size_t index) const {
    return static_cast<size_t>(NimUIDescription::NextEntry(&mEntries[index]) - mEntries.data());
  }

  // Writes the macro at the index and its seven entries; answers the index of the last of them.
  size_t Macro(size_t index) {
    const uint32_t key = mEntries[index].key;
    // A macro whose seven entries are cut short by the end of the list or a nested list is left
    // alone, rather than written over what follows.
    size_t last = index;
    for (int32_t step = 0; step < 7; ++step) {
      last = Next(last);
      if (IsEnd(last) || NimUIDescription::OpensList(mEntries[last].key)) return index;
    }
    const auto value = static_cast<int32_t>(mEntries[index].value);
    const size_t fifth = index + 5;
    int32_t right = mNextGroup;
    int32_t rightOffset = -mSpacing;
    switch (key) {
      case FourCharCode("gico"):
        right = value;
        break;
      case FourCharCode("gifl"):
        rightOffset = static_cast<int32_t>(mEntries[fifth].value);
        break;
      case FourCharCode("giel"):
      case FourCharCode("gilg"):
      case FourCharCode("gilf"):
      case FourCharCode("gibl"):
        right = mParamRight;
        rightOffset = mParamRightOffset;
        break;
      default:
        break;
    }
    const int32_t values[8] = {mLeft, mLeftOffset, mTop, mTopOffset, right, rightOffset, mBottom, -mSpacing};
    for (size_t step = 0; step < 8; ++step) {
      NimUIDescriptionEntry& entry = mEntries[index + step];
      if (entry.id == 0 && mHaveObject) entry.id = mObject;
      entry.key = kEdgeKeys[step];
      entry.value = values[step];
    }
    switch (key) {
      case FourCharCode("giws"):
        mLeft = mNextGroup++;
        mLeftOffset = mSpacing;
        break;
      case FourCharCode("gico"):
        mLeft = value;
        mLeftOffset = mSpacing;
        break;
      case FourCharCode("gifl"):
        mLeft = mNextGroup++;
        mLeftOffset = 0;
        break;
      case FourCharCode("gibl"):
        mLeft = mParamLeft;
        mLeftOffset = mParamLeftOffset;
        break;
      default:
        EndRow(key, value, last);
        break;
    }
    return last;
  }

  void EndRow(uint32_t key, int32_t value, size_t last) {
    const int32_t rowBottom = mBottom;
    const size_t rowStart = mRowStart;
    mLeft = mParamLeft;
    mLeftOffset = mParamLeftOffset;
    mTop = rowBottom;
    mTopOffset = key == FourCharCode("gilf") ? 0 : mSpacing;
    mBottom = mNextGroup++;
    mPreviousRowStart = rowStart;
    mRowStart = Next(last);
    mFinishedRow = true;
    if (key == FourCharCode("gilg")) {
      for (size_t index = rowStart; index != mRowStart; index = Next(index)) {
        NimUIDescriptionEntry& entry = mEntries[index];
        if (entry.key == FourCharCode("gidb") && entry.value == rowBottom) entry.value = value;
      }
      mTop = value;
    } else if (key == FourCharCode("gilf")) {
      for (size_t index = rowStart; index != mRowStart; index = Next(index)) {
        const NimUIDescriptionEntry& entry = mEntries[index];
        if (entry.key == FourCharCode("gidb") && entry.value == rowBottom)
          SetValueOf(rowStart, entry.id, FourCharCode("gofb"), 0, mRowStart);
      }
    }
  }

  // Sets the value of the first entry of that id and key from the start up to the stop (the end
  // of the list when 0).
  void SetValueOf(size_t start, uint32_t id, uint32_t key, intptr_t value, size_t stop = 0) {
    for (size_t index = start; !IsEnd(index) && (stop == 0 || index != stop); index = Next(index)) {
      NimUIDescriptionEntry& entry = mEntries[index];
      if (entry.id == id && entry.key == key) {
        entry.value = value;
        return;
      }
    }
  }

  std::vector<NimUIDescriptionEntry>& mEntries;
  int32_t mSpacing;
  int32_t mLeft;
  int32_t mLeftOffset;
  int32_t mTop;
  int32_t mTopOffset;
  int32_t mBottom;
  int32_t mNextGroup;
  uint32_t mNextAutomatic;
  uint32_t mObject = 0;
  bool mHaveObject = false;
  size_t mRowStart = 0;
  size_t mPreviousRowStart = 0;
  bool mFinishedRow = false;
  const int32_t mParamLeft;
  const int32_t mParamLeftOffset;
  const int32_t mParamRight;
  const int32_t mParamRightOffset;
  const int32_t mParamBottom;
  const int32_t mParamBottomOffset;
};
}  // namespace

void NimUIPaneContaining::BuildFromDescription(const NimUIDescriptionEntry* list, uint32_t idOffset, bool adjust,
                                               int32_t leftGroup, int32_t leftOffset, int32_t topGroup,
                                               int32_t topOffset, int32_t rightGroup, int32_t rightOffset,
                                               int32_t bottomGroup, int32_t bottomOffset) {
  using NimUIDescription::IsEndEntry;
  using NimUIDescription::NextEntry;
  NimUIWindow* window = GetWindow();
  if (list == nullptr || window == nullptr) return;

  // Pass 1 works on a copy: descriptions are static tables, and the ids and edges it fills in must
  // stay readable while the panes are created from them.
  const NimUIDescriptionEntry* end = list;
  while (!IsEndEntry(end)) end = NextEntry(end);
  auto copy = std::make_unique<std::vector<NimUIDescriptionEntry>>(list, end + 1);
  std::vector<NimUIDescriptionEntry>& entries = *copy;
  const uint32_t clsf = FourCharCode("clsf");
  const uint32_t clas = FourCharCode("clas");
  const int32_t edges[8] = {leftGroup,  leftOffset,  topGroup,    topOffset,
                            rightGroup, rightOffset, bottomGroup, bottomOffset};
  DescriptionRewriter rewriter(entries, window->GetSpacing(), window->GetGroupCounter(),
                               window->GetAutomaticPaneID() - idOffset, edges);
  rewriter.Run();
  window->SetGroupCounter(rewriter.GetNextGroup());
  const uint32_t nextAutomatic = rewriter.GetNextAutomatic();
  window->SetAutomaticPaneID(nextAutomatic + idOffset);

  // Pass 2: the panes, in list order.
  const NimUIDescriptionEntry* rewritten = entries.data();
  std::vector<NimUIPane*> created;
  for (const NimUIDescriptionEntry* entry = rewritten; !IsEndEntry(entry); entry = NextEntry(entry)) {
    NimUIPaneCreator creator = nullptr;
    if (entry->key == clsf) {
      creator = reinterpret_cast<NimUIPaneCreator>(entry->value);
    } else if (entry->key == clas) {
      creator = NimUIDescription::FindPaneClass(static_cast<uint32_t>(entry->value));
    }
    if (creator == nullptr) continue;
    const uint32_t id = entry->id;

    NimUIPane* super = this;
    int32_t parentID = 0;
    if (NimUIDescription::FindIntegerProperty(id, FourCharCode("prnt"), &parentID, rewritten)) {
      const uint32_t wanted = static_cast<uint32_t>(parentID) + idOffset;
      NimUIPane* parent = nullptr;
      for (NimUIPane* pane : created) {
        if (pane->GetPaneID() == wanted) parent = pane;
      }
      if (parent == nullptr) parent = FindPaneByID(wanted);
      if (parent != nullptr) super = parent;
    }

    NimUIPane* pane = NimUIDescription::CallRegisteredCreator(creator, super, id, rewritten);
    if (pane == nullptr) pane = creator(super, id, rewritten);
    if (pane == nullptr) continue;
    created.push_back(pane);

    // Description coordinates are the container's, whichever pane the new one lies in.
    if (super != this) {
      int32_t dh = 0;
      int32_t dv = 0;
      for (NimUIPane* walk = super; walk != nullptr && walk != this; walk = walk->GetSuperPane()) {
        dh += walk->GetFrame().left;
        dv += walk->GetFrame().top;
      }
      pane->MoveBy(-dh, -dv);
    }
    if (idOffset != 0 && id != 0) pane->SetPaneID(id + idOffset);
    pane->AddListener(window);
    auto* role = dynamic_cast<NimUIButtonRole*>(pane);
    if (role != nullptr) {
      if (window->GetDefaultButtonID() != 0 && window->GetDefaultButtonID() == pane->GetPaneID()) {
        role->SetDefault(true);
      } else if (window->GetCancelButtonID() != 0 && window->GetCancelButtonID() == pane->GetPaneID()) {
        role->SetCancel(true);
      }
    }
    for (const NimUIDescriptionEntry* call = rewritten; !IsEndEntry(call); call = NextEntry(call)) {
      if (call->id != id || call->key != FourCharCode("call") || call->value == 0) continue;
      reinterpret_cast<NimUIDescriptionCallback*>(call->value)->SetTarget(pane);
    }
    pane->BroadcastMessage(FourCharCode("pscs"), nullptr);
  }
  mBuiltLists.push_back(std::move(copy));
  if (adjust) AdjustToMinimumSize();
}
