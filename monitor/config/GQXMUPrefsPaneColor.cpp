#include "monitor/config/GQXMUPrefsPaneColor.h"

#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/config/GQXMUConfigHelpers.h"
#include "monitor/config/GovSecureCMMPane.h"
#include "monitor/tools/ColorSettingsHolder.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"

GQXMUPrefsPaneColor::GQXMUPrefsPaneColor(const std::u16string& title, NimUIPane* parent, uint32_t id,
                                         const NimUIDescriptionEntry* description)
    : GQXMUPrefsPane(title, parent, id, description) {
  auto* group = new NimUIPaneLabelledGroup(this, 0, title);
  mColorPane = new GovSecureCMMPane(group, 0, Tool() != nullptr ? Tool()->GetColorModel() : nullptr);
  mColorPane->SetHelpText(41003633);
  NimUIBoxLayout* column = GQXMUMakeColumn(5, 5);
  column->AddPane(mColorPane, 1, 0, 0);
  group->SetLayout(column);
  NimUIBoxLayout* page = GQXMUMakeColumn(5, 5);
  page->AddPane(group, 1, 0, 0);
  SetLayout(page);
}

GQXMUPrefsPaneColor::~GQXMUPrefsPaneColor() = default;

void GQXMUPrefsPaneColor::Update(GSubject* subject, int) {
  if (PrefsTool(subject) != nullptr) mColorPane->Refresh();
}
