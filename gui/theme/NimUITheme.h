#pragma once

#include <cstdint>
#include <memory>

#include "gui/theme/NimUIThemeColor.h"

class NimUIPane;
class NimUIThemeImp;

// How a pane's background and text look. Themes are built in code and registered by id; panes
// refer to them by id, and a sub-pane without an id of its own takes its super-pane's theme.
class NimUITheme {
 public:
  // Registers the theme; it owns the imp (which may be null).
  NimUITheme(uint32_t id, NimUIThemeImp* imp);
  NimUITheme(const NimUITheme&) = delete;
  NimUITheme& operator=(const NimUITheme&) = delete;
  // Every pane of every listed window that uses this theme's id loses it first.
  virtual ~NimUITheme();

  // The imp's answers; 17 and (1, 0, 0) without an imp.
  virtual int32_t GetMetric(int32_t index);
  virtual NimUIThemeColor GetColor(int32_t index);
  // Paints the pane's background; nothing without an imp.
  virtual void ApplyTo(NimUIPane* pane);
  void AttachToPane(NimUIPane* pane);

  uint32_t GetID() const { return mID; }
  NimUIThemeImp* GetImp() const { return mImp.get(); }

  // The first registered theme with the id; the six built-in themes ('dlog', 'itms', 'srcl',
  // 'docu', 'fibr', 'filt') are made on the first lookup. Null when none has the id.
  static NimUITheme* FindTheme(uint32_t id);
  // Gives every pane below (and including) the pane whose theme id is `id` the theme; a null theme
  // takes the id and the theme away.
  static void ReapplyTheme(NimUIPane* pane, uint32_t id, NimUITheme* theme);
  // Deletes the built-in themes so that the next lookup makes them again with the installed back
  // end (tests that change back ends).
  static void DeleteBuiltInThemes();

 protected:
  // For subclasses whose imp needs the constructed theme.
  void SetImp(NimUIThemeImp* imp);

 private:
  uint32_t mID;
  std::unique_ptr<NimUIThemeImp> mImp;
};
