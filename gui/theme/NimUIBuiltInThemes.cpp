/*
 * Constructs each built-in theme in two steps, first registering it under its id without an imp,
 * then asking the installed factory for the imp, so a back end must be installed beforehand.
 */
#include "gui/theme/NimUIBuiltInThemes.h"

#include "gui/theme/NimUIThemeImp.h"
#include "gui/theme/NimUIThemeImpFactory.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;

// A theme registers itself before its imp exists; the imp is made for the constructed object.
NimUIThemeDialog::NimUIThemeDialog() : NimUITheme(FourCharCode("dlog"), nullptr) {
  SetImp(NimUIThemeImpFactory::Get()->CreateDialogImp(this));
}

NimUIThemeItemList::NimUIThemeItemList() : NimUITheme(FourCharCode("itms"), nullptr) {
  // The source list and filter themes use this creator too; the theme passed in, with its own id,
  // is what tells the calls apart.
  SetImp(NimUIThemeImpFactory::Get()->CreateListImp(this));
}

NimUIThemeSourceList::NimUIThemeSourceList() : NimUITheme(FourCharCode("srcl"), nullptr) {
  SetImp(NimUIThemeImpFactory::Get()->CreateListImp(this));
}

NimUIThemeDocumentWindow::NimUIThemeDocumentWindow() : NimUITheme(FourCharCode("docu"), nullptr) {
  SetImp(NimUIThemeImpFactory::Get()->CreateDocumentWindowImp(this));
}

NimUIFileBrowserTheme::NimUIFileBrowserTheme() : NimUITheme(FourCharCode("fibr"), nullptr) {
  SetImp(NimUIThemeImpFactory::Get()->CreateFileBrowserImp(this));
}

NimUIThemeFilter::NimUIThemeFilter() : NimUITheme(FourCharCode("filt"), nullptr) {
  SetImp(NimUIThemeImpFactory::Get()->CreateListImp(this));
}
