#pragma once

// What a window asks of the panes it names as its default (Enter) and cancel (Escape) buttons;
// push buttons implement it.
class NimUIButtonRole {
 public:
  virtual ~NimUIButtonRole() = default;
  virtual void SetDefault(bool isDefault) = 0;
  virtual void SetCancel(bool isCancel) = 0;
};
