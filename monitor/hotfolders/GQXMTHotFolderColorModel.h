#pragma once

#include "monitor/tools/ColorObjectModel.h"
#include "monitor/tools/ColorSettingsHolder.h"

class GQXMTHotFolderEditor;

// The cached colour values of one other-objects or images set of an edited hot folder: the
// preferences' object model, with the editor as the owner of the settings.
using GQXMTColorObjectSettings = ColorObjectModel;

// The Color pane's cached colour settings of an edited hot folder: one set for all objects (while
// the object type is 920101) and the models of other objects (920152, which also serves all
// objects) and of images (920151). The preferences' holder, with the editor as the owner; the
// editor refreshes it after every colour change.
class GQXMTHotFolderColorModel : public ColorSettingsHolder {
 public:
  explicit GQXMTHotFolderColorModel(GQXMTHotFolderEditor* editor);
};
