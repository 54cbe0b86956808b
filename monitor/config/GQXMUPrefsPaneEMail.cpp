/*
 * Shows the mail settings of the preferences tool in five text fields and stores a field when its
 * value changes. Update fills the fields from the tool, and ListenToMessage takes the opposite
 * way. Two fields are translated between the two: administrators are separated by commas in the
 * tool but by semicolons on the page, and the password field may hold a marker in place of the
 * password.
 */
#include "monitor/config/GQXMUPrefsPaneEMail.h"

#include <vector>

#include "base/string/GString.h"
#include "base/text/GStringUtilities.h"
#include "common/settings/GQXCSmtpSettings.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUIGridLayout.h"
#include "monitor/config/GQXMUConfigHelpers.h"
#include "monitor/config/GQXMUConfigStringTableInit.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/widgets/GauAlerts.h"
#include "monitor/widgets/GauSecureTextField.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
using NimSys::FourCharCode;
using Prefs = GQXMTPrefsMgrTool;

// The pieces of the text between the separators; empty pieces are dropped.
std::vector<std::u16string> SplitAt(const std::u16string& text, char16_t separator) {
  // Splitting "a,,b," at the comma gives "a" and "b": a piece is stored only if it has characters,
  // so doubled, leading and trailing separators leave no trace.
  std::vector<std::u16string> parts;
  std::u16string part;
  for (char16_t unit : text) {
    if (unit == separator) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(unit);
    }
  }
  // The last piece has no separator after it, so the loop has not stored it yet.
  if (!part.empty()) parts.push_back(part);
  return parts;
}

std::u16string Join(const std::vector<std::u16string>& parts, char16_t separator) {
  std::u16string joined;
  for (size_t i = 0; i < parts.size(); ++i) {
    // The separator goes before each part but the first, so an empty list gives an empty string
    // and a single part stands alone.
    if (i > 0) joined.push_back(separator);
    joined += parts[i];
  }
  return joined;
}

bool IsTrimmed(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\v' || unit == u'\r' || unit == u'\b';
}

std::u16string Trim(const std::u16string& text) {
  // The two ends move towards each other and stop when they meet, so a text of nothing but blanks
  // gives an empty string. Blanks inside the text stay.
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsTrimmed(text[begin])) ++begin;
  while (end > begin && IsTrimmed(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}
}  // namespace

GQXMUPrefsPaneEMail::GQXMUPrefsPaneEMail(const std::u16string& title, NimUIPane* parent, uint32_t id,
                                         const NimUIDescriptionEntry* description)
    : GQXMUPrefsPane(title, parent, id, description) {
  auto* server = new NimUIPaneLabelledGroup(this, 0, GQXMUText(41003300));
  // The three tables follow the first four Field values, which also serve as the grid's rows. The
  // administrators' field comes after them in the enum and is built separately below.
  constexpr int32_t kLabels[] = {41003301, 41003302, 41003303, 41003304};
  constexpr int32_t kWidths[] = {0, 50, 120, 120};
  constexpr int32_t kHelp[] = {41003650, 41003650, 41003651, 41003651};
  auto* grid = new NimUIGridLayout(2, 4, 5, 5);
  grid->SetColumnWeight(1, 1);
  for (int32_t row = 0; row < 4; ++row) {
    auto* label = new NimUIPaneStaticText(server, 0, GQXMUText(kLabels[row]), 0);
    mFields[row] = new GauSecureTextField(server, 0, row == ePassword);
    grid->AddPane(0, row, label, 0, 1);
    // A width of 0 puts the field directly into the grid cell, in the column that has the weight.
    // The other fields get a fixed width and a row with a stretch behind them, which takes up the
    // rest of the cell.
    if (kWidths[row] == 0) {
      grid->AddPane(1, row, mFields[row], 0, 1);
    } else {
      mFields[row]->SetExplicitSize(kWidths[row], 0);
      NimUIBoxLayout* cell = GQXMUMakeRow();
      cell->AddPane(mFields[row], 0, 0, 1);
      GQXMUAddStretch(cell);
      grid->SetCell(1, row, cell);
    }
    Listen(mFields[row], kHelp[row]);
  }
  server->SetLayout(grid);

  auto* admin = new NimUIPaneLabelledGroup(this, 0, GQXMUText(41003305));
  auto* above = new NimUIPaneStaticText(admin, 0, GQXMUText(41003306), 0);
  mFields[eAdmin] = new GauSecureTextField(admin, 0, false);
  auto* below = new NimUIPaneStaticText(admin, 0, GQXMUText(41001608), 0);
  NimUIBoxLayout* adminColumn = GQXMUMakeColumn(5, 5);
  adminColumn->AddPane(above, 0, 0, 1);
  adminColumn->AddPane(mFields[eAdmin], 0, 0, 1);
  adminColumn->AddPane(below, 0, 0, 1);
  admin->SetLayout(adminColumn);
  Listen(mFields[eAdmin], 41003652);

  NimUIBoxLayout* page = GQXMUMakeColumn(5, 5);
  page->AddPane(server, 0, 0, 1);
  page->AddPane(admin, 0, 0, 1);
  GQXMUAddStretch(page);
  SetLayout(page);
}

GQXMUPrefsPaneEMail::~GQXMUPrefsPaneEMail() = default;

void GQXMUPrefsPaneEMail::Update(GSubject* subject, int event) {
  Prefs* tool = PrefsTool(subject);
  if (tool == nullptr) return;
  const bool all = event == Prefs::eAll;
  if (all || event == Prefs::eSmtpServerName) mFields[eServer]->SetText(GStringToWString(tool->GetSmtpServerName()));
  if (all || event == Prefs::eSmtpServerPort) mFields[ePort]->SetText(GQXMUDecimalText(tool->GetSmtpServerPort()));
  if (all || event == Prefs::eSmtpUserName) mFields[eUser]->SetText(GStringToWString(tool->GetSmtpUserName()));
  if (all || event == Prefs::eSmtpPassword) mFields[ePassword]->SetText(GStringToWString(tool->GetSmtpPassword()));
  // The tool's "a,b" is shown as "a;b"; StoreAddresses turns it back.
  if (all || event == Prefs::eAdminEmailAddress)
    mFields[eAdmin]->SetText(Join(SplitAt(GStringToWString(tool->GetAdminEmailAddress()), u','), u';'));
}

// A set password shows as the marker (the engine never sends it). Text typed after the marker is
// the new password; erasing part of the marker erases the password.
GString GQXMUPrefsPaneEMail::TypedPassword(const std::u16string& text) {
  // Compares the text with the marker from the most specific case to the least. Were the marker 8
  // characters long, the marker followed by "abc" would have 11 and give "abc", while its first 5
  // characters alone would give an empty password. Any other text, an empty one included, is taken
  // as the password as it stands.
  const std::u16string marker = GStringToWString(GQXCPasswordSetMarker());
  // An untouched field hands the marker itself back to the tool, not a new password.
  if (text == marker) return GQXCPasswordSetMarker();
  if (text.size() > marker.size() && text.compare(0, marker.size(), marker) == 0)
    return WStringToGString(text.substr(marker.size()));
  if (!text.empty() && text.size() < marker.size() && marker.compare(0, text.size(), text) == 0) return GString();
  return WStringToGString(text);
}

void GQXMUPrefsPaneEMail::StoreAddresses(const std::u16string& text) {
  std::vector<std::u16string> addresses;
  // Takes the list apart at semicolons, trims each piece and stores the result with commas: "a; b"
  // becomes "a,b".
  for (const std::u16string& part : SplitAt(text, u';')) {
    const std::u16string address = Trim(part);
    // The check runs on the trimmed address, so blanks after a semicolon raise no alert. Each
    // address that fails gets an alert of its own, and the list is stored after the last one.
    if (!GIsMailAddress(WStringToGString(address))) {
      // The address is kept all the same: the user may mean it, and the mail server decides.
      GauShowAlert(GQXMUFormat(GQXMUText(41000084), {GQXMUText(41004114)}), GQXMUFormat(GQXMUText(41000085), {address}),
                   2, GQXMUText(11), std::u16string(), std::u16string(), std::u16string());
    }
    addresses.push_back(address);
  }
  // The tool is used without a null check here; ListenToMessage calls this method only when there
  // is one.
  Tool()->SetAdminEmailAddress(WStringToGString(Join(addresses, u',')));
}

bool GQXMUPrefsPaneEMail::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                          NimSys::BroadcastParameter* parameter) {
  Prefs* tool = Tool();
  NimUIPane* pane = NimUIPane::AsPane(sender);
  // The fields are stored on the value message alone, and a message comes from one pane, so at
  // most one setting is written for it.
  if (tool != nullptr && message == FourCharCode("pvlu")) {
    if (pane == mFields[eServer]) {
      tool->SetSmtpServerName(WStringToGString(mFields[eServer]->GetText()));
    } else if (pane == mFields[ePort]) {
      // The port is a number in the tool, so the text is converted here and Update writes it back
      // as decimal text.
      tool->SetSmtpServerPort(GQXMUNumberOfText(mFields[ePort]->GetText()));
    } else if (pane == mFields[eUser]) {
      tool->SetSmtpUserName(WStringToGString(mFields[eUser]->GetText()));
    } else if (pane == mFields[ePassword]) {
      tool->SetSmtpPassword(TypedPassword(mFields[ePassword]->GetText()));
    } else if (pane == mFields[eAdmin]) {
      StoreAddresses(mFields[eAdmin]->GetText());
    }
  }
  return GQXMUPrefsPane::ListenToMessage(sender, message, parameter);
}
