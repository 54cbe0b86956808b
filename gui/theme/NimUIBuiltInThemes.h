#pragma once

#include "gui/theme/NimUITheme.h"

// The six themes the framework makes on the first theme lookup; each takes its look from the
// theme imp factory of the installed back end.

// Dialog windows ('dlog').
class NimUIThemeDialog : public NimUITheme {
 public:
  NimUIThemeDialog();
};

// Rows of list views ('itms').
class NimUIThemeItemList : public NimUITheme {
 public:
  NimUIThemeItemList();
};

// Source lists ('srcl').
class NimUIThemeSourceList : public NimUITheme {
 public:
  NimUIThemeSourceList();
};

// Document windows ('docu').
class NimUIThemeDocumentWindow : public NimUITheme {
 public:
  NimUIThemeDocumentWindow();
};

// The file browser ('fibr').
class NimUIFileBrowserTheme : public NimUITheme {
 public:
  NimUIFileBrowserTheme();
};

// Filter lists ('filt').
class NimUIThemeFilter : public NimUITheme {
 public:
  NimUIThemeFilter();
};
