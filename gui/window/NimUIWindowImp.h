#pragma once

#include <cstdint>
#include <string>

#include "gui/core/NimUIGeometry.h"

class NimUIWindow;

// The platform window of a NimUIWindow. Rectangles are in screen coordinates: the content
// rectangle is the client area, the frame rectangle the whole window with its border.
class NimUIWindowImp {
 public:
  explicit NimUIWindowImp(NimUIWindow* window) : mWindow(window) {}
  NimUIWindowImp(const NimUIWindowImp&) = delete;
  NimUIWindowImp& operator=(const NimUIWindowImp&) = delete;
  virtual ~NimUIWindowImp() = default;

  // Creates the platform window of the kind's window class around the given content frame.
  virtual void Create(uint32_t attributes, int32_t top, int32_t left, int32_t bottom, int32_t right) = 0;
  // The window's own controls (its tooltips).
  virtual void CreateControls() = 0;
  // The platform stops calling into the window (before it goes).
  virtual void ReleaseWindow() = 0;
  virtual NimUIRect GetContentRect() const = 0;
  virtual NimUIRect GetFrameRect() const = 0;
  virtual void SetContentRect(const NimUIRect& rect) = 0;
  virtual void SetFrameRect(const NimUIRect& rect) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsVisible() const = 0;
  virtual void Activate() = 0;
  virtual void SetTitle(const std::u16string& title) = 0;
  virtual std::u16string GetTitle() const = 0;
  // A modified window shows it in its title.
  virtual void SetModified(bool modified) = 0;
  virtual bool IsActive() const = 0;
  // Whether the platform window takes input: a dialog with a loop of its own switches the others
  // off while it runs.
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsEnabled() const = 0;
  // Whether the platform window, or a window inside it, lies under the screen point.
  virtual bool ContainsScreenPoint(int32_t v, int32_t h) const = 0;

  NimUIWindow* GetWindow() const { return mWindow; }

 private:
  NimUIWindow* mWindow;
};
