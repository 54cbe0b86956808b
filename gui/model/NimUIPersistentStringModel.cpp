/*
 * Stores the new text before broadcasting, so a listener that reads it back gets the new value.
 */
#include "gui/model/NimUIPersistentStringModel.h"

void NimUIPersistentStringModel::SetString(const std::u16string& text) {
  if (text == mText) return;
  mText = text;
  BroadcastModelChanged();
}
