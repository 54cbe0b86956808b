/*
 * Keeps a table of units and a set of numbered unit settings, and tells listeners whenever a
 * setting is stored. The static entry points work on one shared instance, made on first use, whose
 * constructor fills the units from the constant table and then starts listening to the quantity
 * manager. Settings change along two paths: direct calls to the static setters, and unit changes
 * of bound quantities, which are first classified into a unit code. Both paths end in the same two
 * store methods, which write the fields and then broadcast the setting's id.
 */
#include "gui/unit/UnitManager.h"

#include <memory>

#include "gui/text/NimUIStrings.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/quantity/QuantityManager.h"

using NimSys::FourCharCode;

namespace {
struct UnitRow {
  int32_t code;
  const char* name;
  double factor;
};

// Resolutions are kept per millimetre, so an inch-based one is 1 / 25.4 of its per-millimetre
// size; dots per inch stay at 1.0, as the printing settings that use them expect.
// clang-format off
const UnitRow kUnitTable[] = {
    {0, "", 1.0},
    {1, "MM", 1.0},
    {2, "CM", 10.0},
    {3, "M", 1000.0},
    {4, "INCH", 25.4},
    {5, "PT", 25.4 / 72},
    {6, "MIL", 0.0254},
    {7, "PICA", 25.4 / 6},
    {8, "PICAPOINT", 0.3513666666666667},
    {9, "DIDOT", 0.376},
    {10, "Q", 0.25},
    {11, "BAI", 2.238},
    {12, "%", 0.01},
    {13, "PPI", 1 / 25.4},
    {14, "PPMM", 1.0},
    {15, "PPCM", 0.1},
    {16, "BYTES", 1.0},
    {17, "KB", 1024.0},
    {18, "MB", 1048576.0},
    {19, "GB", 1073741824.0},
    {20, "LPI", 1 / 25.4},
    {21, "LPMM", 1.0},
    {22, "DEGREE", 1.0},
    {23, "DPI", 1.0},
    {24, "NONE", 1.0},
};
// clang-format on

std::unique_ptr<UnitManagerImpl>& Instance() {
  // Being local to the function, the pointer is ready at the first call, whatever the order of
  // static initialisation. Returning it by reference lets Get fill it and Reset empty it.
  static std::unique_ptr<UnitManagerImpl> instance;
  return instance;
}

// 'a' (97) becomes 'A' (65). Everything else passes unchanged, so an accented letter still differs
// from its capital.
char16_t FoldAscii(char16_t unit) { return (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - 32) : unit; }

bool EqualIgnoringAsciiCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t index = 0; index < a.size(); ++index) {
    if (FoldAscii(a[index]) != FoldAscii(b[index])) return false;
  }
  return true;
}
}  // namespace

UnitManagerImpl::UnitManagerImpl() {
  for (const UnitRow& row : kUnitTable) {
    UnitRecord record;
    record.displayName = UnitManager::GetUnitDisplayName(row.name);
    record.factor = row.factor;
    // The inch row, 25.4, gets about 0.03937.
    record.reciprocal = row.factor != 0.0 ? 1.0 / row.factor : 0.0;
    record.name = row.name;
    mUnits[row.code] = record;
  }
  // Registered last, so that a quantity message finds the table already filled.
  NimSys::QuantityManager::Get().AddListener(this);
}

UnitManagerImpl::~UnitManagerImpl() {
  mBindings.clear();
  mSettings.clear();
  mUnits.clear();
}

void UnitManagerImpl::Broadcast(int32_t settingID) {
  // The parameter lives on the stack for this one call, so a listener must copy the id out. A
  // negative id arrives wrapped: -1 as 4294967295.
  NimSys::BroadcastSingleParameter<uint32_t> parameter(static_cast<uint32_t>(settingID));
  mBroadcaster.BroadcastMessage(kMessageSettingChanged, &parameter);
}

void UnitManagerImpl::StoreUnitSetting(int32_t settingID, int32_t unitCode, int32_t flag) {
  // The fields are written before the broadcast, so a listener that calls FindSetting reads the
  // new values. Storing the same values again broadcasts too.
  UnitSetting& setting = mSettings[settingID];
  setting.unitCode = unitCode;
  setting.flag = flag;
  Broadcast(settingID);
}

void UnitManagerImpl::StoreUnitDetails(int32_t settingID, int32_t firstValue, int32_t secondValue, int32_t precision,
                                       int32_t thirdValue) {
  // Leaves the unit code and the flag alone; a setting first made here therefore has 0 for both.
  UnitSetting& setting = mSettings[settingID];
  setting.firstValue = firstValue;
  setting.secondValue = secondValue;
  setting.precision = precision;
  setting.thirdValue = thirdValue;
  Broadcast(settingID);
}

void UnitManagerImpl::BindQuantity(const std::string& quantity, const QuantityBinding& binding) {
  // Replaces an earlier binding of the same name. The setting itself stays as it is until the
  // quantity's next change message.
  mBindings[quantity] = binding;
}

void UnitManagerImpl::UnbindQuantity(const std::string& quantity) { mBindings.erase(quantity); }

const UnitRecord* UnitManagerImpl::FindUnit(int32_t unitCode) const {
  auto found = mUnits.find(unitCode);
  return found != mUnits.end() ? &found->second : nullptr;
}

// The pointer leads into the map's own node: it stays valid while other settings are added and
// shows later stores, until the instance is destroyed.
const UnitSetting* UnitManagerImpl::FindSetting(int32_t settingID) const {
  auto found = mSettings.find(settingID);
  return found != mSettings.end() ? &found->second : nullptr;
}

int32_t UnitManagerImpl::FindUnitByName(const std::u16string& text) const {
  if (text.empty()) return -1;
  for (const auto& [code, record] : mUnits) {
    // Units are tried in code order, so the lower code wins when two share a text.
    if (code == 0) continue;
    if (EqualIgnoringAsciiCase(text, record.displayName)) return code;
    // The key is widened char by char, which is enough because the table's keys are plain ASCII.
    if (EqualIgnoringAsciiCase(text, std::u16string(record.name.begin(), record.name.end()))) return code;
  }
  return -1;
}

bool UnitManagerImpl::ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter* parameter) {
  if (message != NimSys::kMessageQuantityUnitChanged) return true;
  // The cast gives null for a missing parameter as well as for one of another type.
  auto* name = dynamic_cast<NimSys::BroadcastSingleParameter<std::string>*>(parameter);
  if (name == nullptr) return true;
  auto found = mBindings.find(name->GetValue());
  if (found == mBindings.end()) return true;
  // A copy: a listener of the broadcasts below may bind or unbind quantities.
  const QuantityBinding binding = found->second;
  NimSys::QuantityManager& quantities = NimSys::QuantityManager::Get();
  const int32_t code = UnitManager::ClassifyDimension(quantities.GetUnit(name->GetValue()));
  const int32_t precision = quantities.GetPrecision(name->GetValue());
  // Unlike SetUnitSetting, a quantity whose unit matches none still updates its setting (code 0).
  StoreUnitSetting(binding.settingID, code, 1);
  // Broadcasts the same id a second time: at the first broadcast a listener sees the new code with
  // the old precision, at this one both are new.
  StoreUnitDetails(binding.settingID, binding.firstValue, binding.secondValue, precision, binding.thirdValue);
  return true;
}

UnitManagerImpl* UnitManager::Get() {
  std::unique_ptr<UnitManagerImpl>& instance = Instance();
  // The pointer stays null until the constructor returns, so nothing the constructor calls may
  // call Get: it would start building another instance.
  if (instance == nullptr) instance = std::make_unique<UnitManagerImpl>();
  return instance.get();
}

// Pointers obtained earlier from Get, FindUnit or FindSetting dangle after this, and the settings,
// the bindings and the broadcaster go with the instance.
void UnitManager::Reset() { Instance().reset(); }

bool UnitManager::SetUnitSetting(int32_t settingID, int32_t unitCode, int32_t flag) {
  if (unitCode == 0 || flag == 0) return false;
  Get()->StoreUnitSetting(settingID, unitCode, flag);
  return true;
}

void UnitManager::SetUnitDetails(int32_t settingID, int32_t firstValue, int32_t secondValue, int32_t precision,
                                 int32_t thirdValue) {
  Get()->StoreUnitDetails(settingID, firstValue, secondValue, precision, thirdValue);
}

int32_t UnitManager::ClassifyDimension(const NimSys::UnitDimension& dimension) {
  using namespace NimSys;
  // Lines per inch comes after degree: the order of the checks is the table's, not the codes'.
  const struct {
    BuiltInUnit unit;
    int32_t code;
  } kOrder[] = {{kMillimetre, 1},
                {kCentimetre, 2},
                {kMetre, 3},
                {kInch, 4},
                {kPoint, 5},
                {kMil, 6},
                {kPica, 7},
                {kPicaPoint, 8},
                {kDidotPoint, 9},
                {kQ, 10},
                {kBai, 11},
                {kPercent, 12},
                {kPixelsPerInch, 13},
                {kPixelsPerMillimetre, 14},
                {kPixelsPerCentimetre, 15},
                {kByte, 16},
                {kKilobyte, 17},
                {kMegabyte, 18},
                {kGigabyte, 19},
                {kDegree, 22},
                {kLinesPerInch, 20},
                {kLinesPerMillimetre, 21},
                {kDotsPerInch, 23}};
  for (const auto& each : kOrder) {
    // The first equal entry wins, so of two entries with equal dimensions the later one would not
    // be reached.
    if (DimensionsEqual(dimension, BuiltInDimension(each.unit))) return each.code;
  }
  return 0;
}

std::vector<std::string> UnitManager::GetUnitNames() {
  std::vector<std::string> names;
  for (const UnitRow& row : kUnitTable) {
    // Drops row 0 with its empty name, which leaves 24 names from "MM" to "NONE".
    if (row.name[0] != '\0') names.push_back(row.name);
  }
  return names;
}

std::u16string UnitManager::GetUnitDisplayName(const std::string& name) {
  return GetFrameworkText(FourCharCode("supp"), FourCharCode("unit"), name, "NimUIFramework");
}
