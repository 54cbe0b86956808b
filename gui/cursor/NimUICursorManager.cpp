/*
 * Keeps one cursor object per number and hands out numbers for images. RegisterCursorTable fills
 * both maps: number to cursor, and image to number. A caller turns an image name into a number
 * with GetCursorIDByName and passes it to SetCursorByID, so the table has to be registered first;
 * until then names resolve to 1.
 */
#include "gui/cursor/NimUICursorManager.h"

#include "gui/core/NimUIImpFactory.h"
#include "gui/cursor/NimUICursorImp.h"
#include "gui/resource/NimUIResourceManager.h"

namespace {
std::unique_ptr<NimUICursorManager>& Instance() {
  static std::unique_ptr<NimUICursorManager> instance;
  return instance;
}
}  // namespace

NimUICursorManager::NimUICursorManager() : mStandardMade(false), mNextNumber(16), mCurrent(0) {}

// Defined here because the header only declares NimUICursorImp, and the map of unique_ptr needs
// the full type to delete its cursors.
NimUICursorManager::~NimUICursorManager() = default;

NimUICursorManager* NimUICursorManager::Get() {
  if (Instance() == nullptr) Instance() = std::make_unique<NimUICursorManager>();
  return Instance().get();
}

void NimUICursorManager::Reset() { Instance().reset(); }

NimUICursorImp* NimUICursorManager::Find(int32_t number) const {
  auto found = mCursors.find(number);
  return found == mCursors.end() ? nullptr : found->second.get();
}

void NimUICursorManager::Add(int32_t number, NimUICursorImp* cursor) {
  std::unique_ptr<NimUICursorImp> owned(cursor);
  // On this early return the unique_ptr deletes the refused cursor, so the caller must not use its
  // pointer afterwards.
  if (owned == nullptr || mCursors.count(number) != 0) return;
  mCursors[number] = std::move(owned);
}

void NimUICursorManager::RegisterCursorTable(const NimUICursorTableEntry* table) {
  // Runs before the null test on the table, so a call with null still makes the standard cursors.
  if (!mStandardMade) {
    mStandardMade = true;
    for (int32_t number = 1; number <= 15; ++number) {
      NimUICursorImp* cursor = NimUIImpFactory::Get()->CreateCursorImp();
      cursor->LoadStandard(number);
      Add(number, cursor);
    }
  }
  if (table == nullptr) return;
  for (const NimUICursorTableEntry* row = table; row->imageName != nullptr; ++row) {
    const std::string group = row->imageGroup != nullptr ? row->imageGroup : "";
    NimUIDrawingImage* image = LookUpImage(row->imageName, group);
    // A skipped row uses up no number: with rows A, a missing image, A again and B, A gets 16 and
    // B gets 17.
    if (image == nullptr || mImageNumbers.count(image) != 0) continue;
    NimUICursorImp* cursor = NimUIImpFactory::Get()->CreateCursorImp();
    // The vertical coordinate goes first here, although the table row lists the horizontal one
    // first.
    cursor->CreateFromImage(image, row->hotSpotV, row->hotSpotH);
    const int32_t number = mNextNumber++;
    mImageNumbers[image] = number;
    Add(number, cursor);
  }
}

bool NimUICursorManager::SetCursorByID(int32_t number) {
  if (number == 0) return false;
  NimUICursorImp* cursor = Find(number);
  if (cursor == nullptr) return false;
  cursor->Apply();
  mCurrent = number;
  return true;
}

NimUIDrawingImage* NimUICursorManager::LookUpImage(const std::string& name, const std::string& group) const {
  // A lookup that is set replaces the resource manager entirely; when it returns null, there is no
  // second search.
  if (mImageLookup) return mImageLookup(name, group);
  return NimUIResourceManager::Get()->GetImage(name, group);
}

int32_t NimUICursorManager::GetCursorIDByName(const std::string& name, const std::string& group) const {
  NimUIDrawingImage* image = LookUpImage(name, group);
  if (image == nullptr) return 1;
  auto found = mImageNumbers.find(image);
  return found == mImageNumbers.end() ? 1 : found->second;
}
