#pragma once

#include <string>

#include "monitor/shell/GQXMUToolObserver.h"

class NimUIPane;
class NimUIPaneContaining;

// What a main view needs of the window that shows it: bringing a view to the front asks that
// window to select the view's index. The main window implements it; keeping it apart lets the
// views and the main window be built and tested on their own.
class GQXMUViewSelector {
 public:
  virtual ~GQXMUViewSelector() = default;
  // Shows the view with that index (-1 hides the window); returns the window's answer.
  virtual int SelectView(int index) = 0;
};

// The common base of the three main views (hot folders, progress, history): the operations
// through which the main window builds a view's panes, names it and brings it to the front. A view
// observes its tools only while it is the one shown.
class GQXMUMainView : public GQXMUToolObserver {
 public:
  GQXMUMainView() = default;
  ~GQXMUMainView() override = default;

  void StartObserving() override { GQXMUToolObserver::StartObserving(); }
  void StopObserving() override { GQXMUToolObserver::StopObserving(); }

  // The view's pane for the main window's tool row, and for the two halves of its split view;
  // each is built in the given parent and returned.
  virtual NimUIPane* CreateToolRow(NimUIPaneContaining* parent) = 0;
  virtual NimUIPane* CreateUpperPane(NimUIPaneContaining* parent) = 0;
  virtual NimUIPane* CreateLowerPane(NimUIPaneContaining* parent) = 0;

  // Names of the view's three tab images in the image group "QXMW".
  virtual std::string GetTabImageS() const = 0;
  virtual std::string GetTabImageU() const = 0;
  virtual std::string GetTabImageO() const = 0;
  // The view's name, shown on its tab and in the window title.
  virtual void GetName(std::u16string& name) const = 0;

  // Makes the window that shows this view select it; 0 while none of the view's panes is built
  // (the window is found through the tool row, else the upper pane, else the lower pane).
  virtual int BringToFront();

 protected:
  // The view's index in the main window (0 hot folders, 1 progress, 2 history).
  virtual int ViewIndex() const = 0;

  // Remembered by the Create operations of the derived views, so BringToFront can find the window.
  NimUIPane* mToolRowPane = nullptr;
  NimUIPane* mUpperPane = nullptr;
  NimUIPane* mLowerPane = nullptr;
};
