#pragma once

#include <cstdint>
#include <string>

#include "gui/core/NimUIGeometry.h"

class NimUIDrawingImage;
class NimUIPane;

// The platform side of a pane: the native child control that stands for it. The pane keeps all
// geometry itself and tells the imp where to place the control; the imp calls back into the pane
// with focus, input and paint requests.
class NimUIPaneImp {
 public:
  explicit NimUIPaneImp(NimUIPane* pane) : mPane(pane) {}
  NimUIPaneImp(const NimUIPaneImp&) = delete;
  NimUIPaneImp& operator=(const NimUIPaneImp&) = delete;
  virtual ~NimUIPaneImp() = default;

  // Once, at the end of the pane's construction: tooltips and the default font.
  virtual void Attach() = 0;
  virtual void DestroyWindow() = 0;
  virtual void* GetWindowHandle() const = 0;
  virtual void SetText(const std::u16string& text) = 0;
  virtual void GetText(std::u16string* text) const = 0;
  // The name assistive technology reads for a control that shows no text of its own (a check box
  // whose sentence stands beside it around a field). The back ends without such technology keep it.
  virtual void SetAccessibleName(const std::u16string& name) { mAccessibleName = name; }
  const std::u16string& GetAccessibleName() const { return mAccessibleName; }
  // A list's row was selected or deselected: the back ends with assistive technology announce it.
  virtual void SelectionChanged(bool selected) { (void)selected; }
  // The words the pane shows changed: the back ends with assistive technology tell it where a
  // list's row shows them.
  virtual void TextChanged() {}
  // Places the native control, in its parent window's coordinates.
  virtual void SetBounds(const NimUIRect& rect) = 0;
  // Subtracted from the pane's rectangle before SetBounds.
  virtual void GetPlatformInsets(NimUIRect* insets) const = 0;
  virtual void GetContentInsets(NimUIRect* insets) const = 0;
  // Unparents the native control of a removed sub-pane.
  virtual void DetachFromParent(NimUIPane* subPane) = 0;
  // Null repaints the whole control.
  virtual void Invalidate(const NimUIRect* rect) = 0;
  virtual void Paint(const NimUIRect& rect) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsEnabled() const = 0;
  // True takes, false releases the keyboard focus; the platform then reports 'foin' and 'foou' to
  // the application.
  virtual void SetFocus(bool take) = 0;
  virtual bool HasFocus() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  // The native control's preferred extent.
  virtual void GetBestRect(NimUIRect* rect) const = 0;
  // An image of the control (owned by the caller), null when the platform has none.
  virtual NimUIDrawingImage* CaptureImage() = 0;

  NimUIPane* GetPane() const { return mPane; }

 private:
  NimUIPane* mPane;
  std::u16string mAccessibleName;
};

// The container interface of a pane imp.
class NimUIPaneContainingImp {
 public:
  virtual ~NimUIPaneContainingImp() = default;
  // Creates the native container inside the super-pane's native window.
  virtual void Create(NimUIPane* superPane, const NimUIRect& rect) = 0;
  // 0 none, 1 sunken.
  virtual void SetBorderStyle(int32_t style) = 0;
  // A container that scrolls its content shows scroll bars along its right and bottom edges
  // while its image is larger than its frame, and moves the image as the user moves them. Their
  // thickness is what the content leaves free for them (0: the platform overlays nothing).
  virtual void SetScrollsContent(bool) {}
  virtual int32_t GetScrollBarThickness() const { return 0; }
};

class NimUIWindow;

// The window-pane interface of a pane imp: the root container of a window. A back end may build
// it on its plain container, so the container interface is a shared base.
class NimUIPaneWindowPaneImp : public virtual NimUIPaneContainingImp {
 public:
  using NimUIPaneContainingImp::Create;
  // Creates the native child window inside the window's own native window.
  virtual void Create(NimUIWindow* window, const NimUIRect& rect) = 0;
};
