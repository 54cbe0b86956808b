/*
 * Lays out the menus from text ids and command numbers, and links their items to the command-state
 * tool. BuildMenuBar adds the menus in display order, and its helpers register the texts with the
 * tool as they go, so the tools must exist before the bar is built. Later GQXMUUpdateCommandItem
 * fetches an item's text and enabled state from the tool, and GQXMUObeyCommand has the tool run
 * the command. The command number is the link between building and use, so it must match the
 * tool's numbering.
 */
#include "monitor/shell/GQXMUMenuBar.h"

#include <string>

#include "base/locale/GLocalization.h"
#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "gui/core/NimUIInputRecords.h"
#include "gui/menu/NimUIMenu.h"
#include "gui/menu/NimUIMenuBar.h"
#include "gui/menu/NimUIMenuItem.h"
#include "monitor/tools/GQXMTCommandStateTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauWidgetHelpers.h"

namespace {
constexpr uint32_t kCtrl = kNimUIModifierControl;
constexpr uint32_t kShift = kNimUIModifierShift;
constexpr uint32_t kAlt = kNimUIModifierAlt;

// Looked up on each use rather than kept, so a null result simply means that the tools do not
// exist at that moment.
GQXMTCommandStateTool* CommandTool() {
  GQXMTTools* tools = GetMonitorTools();
  return tools != nullptr ? tools->mCommandStateTool : nullptr;
}

std::u16string ToU16(const GString& text) { return GStringToWString(text); }

GString Text(int id) { return GGetString(id); }

// One item: created without text, its text stored with the tool.
void AddItem(NimUIMenu* menu, int textID, int command, uint16_t key = 0, uint32_t modifiers = 0) {
  auto* item = new NimUIMenuItem(std::u16string(), menu);
  item->SetCommand(static_cast<uint32_t>(command));
  // Without a tool the item is still added with its command and shortcut, but its text is stored
  // nowhere and the item stays blank.
  if (GQXMTCommandStateTool* tool = CommandTool()) tool->SetCommandText(command, Text(textID));
  if (key != 0) item->SetShortcut(key, modifiers);
}

// For texts put together at run time, which have no single text id; otherwise it follows the same
// path as AddItem.
void AddItemWithText(NimUIMenu* menu, const GString& text, int command) {
  auto* item = new NimUIMenuItem(std::u16string(), menu);
  item->SetCommand(static_cast<uint32_t>(command));
  if (GQXMTCommandStateTool* tool = CommandTool()) tool->SetCommandText(command, text);
}

void AddSeparator(NimUIMenu* menu) { new NimUIMenuItemSeparator(menu); }

NimUIMenu* NewMenu(int titleID) { return new NimUIMenu(ToU16(Text(titleID))); }

NimUIMenu* AddSubMenu(NimUIMenu* menu, int titleID) {
  NimUIMenu* sub = NewMenu(titleID);
  // The title is set on the holder as well as on the submenu. The holder is given no command
  // number here, so the tool has no text to supply for it.
  NimUIMenuItem* holder = menu->AppendSubMenu(sub);
  holder->SetText(ToU16(Text(titleID)));
  return sub;
}

// Puts one localized text into another: the pattern names the kind of folder and the label the
// outcome, so the patterns can be shared by all rows of kOutcomes.
GString Filled(int patternID, int labelID) {
  GString text = Text(patternID);
  text.Format(Text(labelID));
  return text;
}

bool VisibilitySetting(const char* key, const char* fallback) {
  const GBuffer group(kMonitorLocalPrefsGroup);
  const GBuffer name(key);
  // Writing the default first puts the key into the user's preferences, where it can be found and
  // edited; an existing value is kept.
  GPrefs::SetIfMissing(GPrefs::kUserLevel, group, name, GString(fallback));
  // The comparison is with the exact text "true"; any other stored value hides the item.
  return GPrefs::GetValueAt(GPrefs::kUserLevel, group, name) == GString("true");
}

// The outcome items of the Explore menu: the outcome's label and its commands for the originals,
// the processed documents and the reports (0: no item).
struct OutcomeRow {
  int label;
  int original;
  int processed;
  int reports;
};
// The order of the rows is the order in the menu. The command numbers run from 32 to 51 without a
// gap, and the last row has no command for processed documents.
const OutcomeRow kOutcomes[] = {
    {41000135, 32, 33, 34}, {41000137, 35, 36, 37}, {41000136, 38, 39, 40}, {41000140, 41, 42, 43},
    {41000138, 44, 45, 46}, {41000139, 47, 48, 49}, {41000141, 50, 0, 51},
};
}  // namespace

bool IsRestartWatchdogItemVisible() { return VisibilitySetting("RestartWatchdogMenuItemVisible", "false"); }
bool IsQuitWatchdogItemVisible() { return VisibilitySetting("QuitWatchdogMenuItemVisible", "true"); }

NimUIMenuBar* BuildMenuBar() {
  auto* bar = new NimUIMenuBar();

  NimUIMenu* file = NewMenu(41004400);
  // The settings are read while the bar is built, so a later change shows up only in a bar built
  // after it.
  if (IsRestartWatchdogItemVisible()) AddItem(file, 41000005, 15);
  if (IsQuitWatchdogItemVisible()) AddItem(file, 41000073, 14);
  AddSeparator(file);
  AddItem(file, 41000006, 76);
  bar->AppendMenu(file);

  NimUIMenu* edit = NewMenu(41004401);
  AddItem(edit, 41000151, 18, 'A', kCtrl);
  AddItem(edit, 41000152, 19, 'A', kCtrl | kShift);
  bar->AppendMenu(edit);

  NimUIMenu* hotFolder = NewMenu(41004402);
  AddItem(hotFolder, 41004407, 20, 'N', kCtrl);
  AddItem(hotFolder, 41004408, 21, 'E', kCtrl);
  AddItem(hotFolder, 41004409, 22, 'O', kCtrl);
  AddItem(hotFolder, 41004410, 23, 'S', kCtrl);
  AddItem(hotFolder, 41004411, 24);
  AddItem(hotFolder, 41004412, 25, 'D', kCtrl);
  AddSeparator(hotFolder);
  AddItem(hotFolder, 41004413, 26);
  AddItem(hotFolder, 41004414, 27);
  NimUIMenu* priority = AddSubMenu(hotFolder, 41004415);
  AddItem(priority, 41000120, 28);
  AddItem(priority, 41000119, 29);
  AddItem(priority, 41000118, 30);
  AddSeparator(hotFolder);
  NimUIMenu* explore = AddSubMenu(hotFolder, 41004416);
  AddItem(explore, 41000131, 31);
  // Each row gives up to three items, in the order originals, processed, reports. The first row
  // pairs label 41000135 with commands 32, 33 and 34; the last adds just 50 and 51, which makes 20
  // items in all.
  for (const OutcomeRow& row : kOutcomes) {
    AddItemWithText(explore, Filled(41000134, row.label), row.original);
    if (row.processed != 0) AddItemWithText(explore, Filled(41000132, row.label), row.processed);
    AddItemWithText(explore, Filled(41000133, row.label), row.reports);
  }
  AddSeparator(hotFolder);
  AddItem(hotFolder, 41004417, 52, '1', kCtrl);
  bar->AppendMenu(hotFolder);

  NimUIMenu* progress = NewMenu(41004403);
  AddItem(progress, 41004418, 53);
  AddItem(progress, 41004419, 54);
  AddSeparator(progress);
  AddItem(progress, 41000019, 55, '2', kCtrl);
  bar->AppendMenu(progress);

  NimUIMenu* history = NewMenu(41004404);
  NimUIMenu* exportHistory = AddSubMenu(history, 41004420);
  AddItem(exportHistory, 41004421, 56);
  AddItem(exportHistory, 41004423, 58);
  AddItem(history, 41004424, 59, 'I', kCtrl);
  AddSeparator(history);
  AddItem(history, 41004425, 60);
  AddSeparator(history);
  AddItem(history, 41004426, 61);
  AddSeparator(history);
  AddItem(history, 41000454, 62, '3', kCtrl);
  bar->AppendMenu(history);

  NimUIMenu* window = NewMenu(41004405);
  AddItem(window, 41004428, 12, 'P', kCtrl | kAlt);
  AddItem(window, 41004429, 13, 'A', kCtrl | kAlt);
  AddItem(window, 41004430, 77, 'K', kCtrl | kAlt);
  // The settings lock's window, also where the lock button shows no image.
  AddItem(window, 41004451, 79);
  bar->AppendMenu(window);

  NimUIMenu* help = NewMenu(41004406);
  AddItem(help, 41004431, 78);
  AddItem(help, 41004432, 63);
  AddSeparator(help);
  AddItem(help, 41004434, 65);
  AddSeparator(help);
  NimUIMenu* documentation = AddSubMenu(help, 41004438);
  AddItem(documentation, 41004439, 66);
  AddItem(documentation, 41004440, 67);
  AddItem(documentation, 41004441, 68);
  AddItem(documentation, 41004442, 69);
  NimUIMenu* online = AddSubMenu(help, 41004443);
  AddItem(online, 41004444, 70);
  AddItem(online, 41004445, 71);
  AddItem(online, 41004446, 72);
  AddItem(online, 41004447, 73);
  NimUIMenu* support = AddSubMenu(help, 41004448);
  AddItem(support, 41004449, 74);
  AddItem(support, 41004450, 75);
  bar->AppendMenu(help);
  return bar;
}

void InstallMenuBar(NimUIMenuBar* bar) { NimUIMenuBar::SetCurrent(bar); }

bool GQXMUObeyCommand(uint32_t command) {
  GQXMTCommandStateTool* tool = CommandTool();
  const int number = static_cast<int>(command);
  // The range is compared unsigned, before the converted number is used: a value such as
  // 0x80000000 would turn negative as an int, but here it counts as too large and is left to the
  // framework. IsCommand then rules out numbers inside the range that are not commands.
  if (tool == nullptr || command > static_cast<uint32_t>(GQXMTCommandStateTool::kLastCommand) ||
      !GQXMTCommandStateTool::IsCommand(number))
    return false;
  tool->ExecuteCommand(number);
  // True means that the number was claimed by the tool, not that the command succeeded; no outcome
  // is read from ExecuteCommand.
  return true;
}

bool GQXMUUpdateCommandItem(NimUIMenuItem* item) {
  GQXMTCommandStateTool* tool = CommandTool();
  const uint32_t command = item->GetCommand();
  // The same test as in GQXMUObeyCommand. The two must agree, or an item could take its text from
  // the tool while its command went to the framework.
  if (tool == nullptr || command > static_cast<uint32_t>(GQXMTCommandStateTool::kLastCommand) ||
      !GQXMTCommandStateTool::IsCommand(static_cast<int>(command)))
    return false;
  // This is where an item created blank gets its visible text. It is fetched anew on each call, so
  // a text changed in the tool appears at the next update.
  item->SetText(ToU16(tool->GetCommandText(static_cast<int>(command))));
  item->SetEnabled(tool->IsCommandEnabled(static_cast<int>(command)));
  return true;
}
