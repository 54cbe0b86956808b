#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class NimUICursorImp;
class NimUIDrawingImage;

// One row of an application cursor table; a row whose name is null ends the table.
struct NimUICursorTableEntry {
  const char* imageName;
  const char* imageGroup;
  int32_t hotSpotH;
  int32_t hotSpotV;
};

// The process-wide registry of cursors by number: 1 to 15 are the standard cursors (1 the arrow,
// 5 the text I-beam, 10 the hand, 12 and 13 the sizing cursors), 16 and up are made from the
// program's images in the order of their registration. User-interface thread only.
class NimUICursorManager {
 public:
  // Finds an image by name and group; null when there is none.
  using ImageLookup = std::function<NimUIDrawingImage*(const std::string& name, const std::string& group)>;

  NimUICursorManager();
  NimUICursorManager(const NimUICursorManager&) = delete;
  NimUICursorManager& operator=(const NimUICursorManager&) = delete;
  virtual ~NimUICursorManager();

  static NimUICursorManager* Get();
  // Drops the registry; the next Get builds a new one (tests and the end of the program).
  static void Reset();

  NimUICursorImp* Find(int32_t number) const;
  // A number that is taken keeps its first cursor; the manager owns what it keeps and deletes a
  // cursor it refused.
  void Add(int32_t number, NimUICursorImp* cursor);
  // The first call makes the standard cursors 1 to 15. Rows of the table whose image exists and
  // has no number yet become cursors 16, 17 and so on; a row whose image already has a number
  // (under another name too) is skipped.
  void RegisterCursorTable(const NimUICursorTableEntry* table);
  // False for 0 and for a number without a cursor; otherwise that cursor becomes current.
  bool SetCursorByID(int32_t number);
  // The number of the image's cursor; 1 (the arrow) when there is no such image or it never
  // became one.
  int32_t GetCursorIDByName(const std::string& name, const std::string& group) const;
  // The lookup that finds the images of cursor tables; the resource manager's images when none
  // is set.
  void SetImageLookup(ImageLookup lookup) { mImageLookup = std::move(lookup); }
  int32_t GetCurrentCursorID() const { return mCurrent; }

 private:
  std::map<int32_t, std::unique_ptr<NimUICursorImp>> mCursors;
  NimUIDrawingImage* LookUpImage(const std::string& name, const std::string& group) const;

  std::map<const NimUIDrawingImage*, int32_t> mImageNumbers;
  bool mStandardMade;
  int32_t mNextNumber;
  int32_t mCurrent;
  ImageLookup mImageLookup;
};
