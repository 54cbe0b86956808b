/*
 * Puts a colour-management pane over the preferences tool's own colour model, so the page copies
 * no values itself. The constructor makes the pane only when both the tool and its model exist;
 * otherwise the titled group stays empty. Later tool events merely schedule a refresh of the pane.
 */
#include "monitor/config/GQXMUPrefsPaneColor.h"

#include "monitor/colourpanes/GovSecureCMMPane.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/config/GQXMUConfigHelpers.h"
#include "monitor/tools/ColorSettingsHolder.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/widgets/GauWidgetHelpers.h"

GQXMUPrefsPaneColor::GQXMUPrefsPaneColor(const std::u16string& title, NimUIPane* parent, uint32_t id,
                                         const NimUIDescriptionEntry* description)
    : GQXMUPrefsPane(title, parent, id, description) {
  auto* group = new NimUIPaneLabelledGroup(this, 0, title);
  NimUIBoxLayout* column = GQXMUMakeColumn(5, 5);
  // The pane edits the preferences tool's settings; without a tool there is nothing to show.
  if (Tool() != nullptr && Tool()->GetColorModel() != nullptr) {
    mColorPane = new GovSecureCMMPane(group, 0, Tool()->GetColorModel());
    mColorPane->SetHelpText(GauLocalizedString(41003633));
    mColorPane->AddListener(this);
    column->AddPane(mColorPane, 1, 0, 0);
  }
  group->SetLayout(column);
  NimUIBoxLayout* page = GQXMUMakeColumn(5, 5);
  page->AddPane(group, 1, 0, 0);
  SetLayout(page);
}

GQXMUPrefsPaneColor::~GQXMUPrefsPaneColor() = default;

void GQXMUPrefsPaneColor::Update(GSubject* subject, int) {
  // The event number is ignored because the pane re-reads its model as a whole. The null check
  // covers a tool that had no colour model at construction.
  if (PrefsTool(subject) != nullptr && mColorPane != nullptr) mColorPane->ScheduleRefresh();
}
