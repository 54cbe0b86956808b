#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sysframework/broadcast/Broadcaster.h"
#include "sysframework/broadcast/Listener.h"
#include "sysframework/core/NimSysFourCharCode.h"
#include "sysframework/quantity/UnitDimension.h"

// One known unit: the name shown for it, the size of one unit in its family's reference unit
// (millimetres for lengths; pixels, dots or lines per millimetre for resolutions; bytes for data
// sizes) and the reciprocal of that size (0 for a size of 0). The name is the table's key ("MM"),
// under which the shown name is looked up.
struct UnitRecord {
  std::u16string displayName;
  double factor = 1.0;
  double reciprocal = 1.0;
  std::string name;
};

// A unit setting kept by numeric id: the unit code and a flag, three binding values and a double
// that the framework stores and broadcasts for their readers, and the precision.
struct UnitSetting {
  int32_t unitCode = 0;
  int32_t flag = 0;
  int32_t firstValue = 0;
  int32_t secondValue = 0;
  int32_t precision = 3;
  int32_t thirdValue = 0;
  double scale = 1.0;
};

// Ties a quantity of the quantity manager to a setting: when the quantity's unit changes the
// setting takes the matching unit code, the quantity's precision and these values.
struct QuantityBinding {
  int32_t settingID = 0;
  int32_t firstValue = 0;
  int32_t secondValue = 0;
  int32_t thirdValue = 0;
};

// The process-wide table of the 25 known units and the unit settings, following the quantity
// manager. Every change of a setting is broadcast as 'ussc' with a
// BroadcastSingleParameter<uint32_t> holding the setting id. GUI thread only.
class UnitManagerImpl : public NimSys::Listener {
 public:
  static constexpr uint32_t kMessageSettingChanged = NimSys::FourCharCode("ussc");
  static constexpr int32_t kUnitCount = 25;

  UnitManagerImpl();
  ~UnitManagerImpl() override;

  // 'QquC' of a bound quantity updates its setting; always true.
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  // Stores the code and the flag into the setting (made with the defaults when new) and
  // broadcasts, whatever the code.
  void StoreUnitSetting(int32_t settingID, int32_t unitCode, int32_t flag);
  void StoreUnitDetails(int32_t settingID, int32_t firstValue, int32_t secondValue, int32_t precision,
                        int32_t thirdValue);
  void BindQuantity(const std::string& quantity, const QuantityBinding& binding);
  void UnbindQuantity(const std::string& quantity);

  // Null for a code or an id that is not known.
  const UnitRecord* FindUnit(int32_t unitCode) const;
  const UnitSetting* FindSetting(int32_t settingID) const;
  // The code of the unit whose shown name or key equals the text, ignoring ASCII case; -1 for
  // none. The empty unit (code 0) is never found this way.
  int32_t FindUnitByName(const std::u16string& text) const;
  const std::map<int32_t, UnitRecord>& GetUnits() const { return mUnits; }
  NimSys::Broadcaster* GetBroadcaster() { return &mBroadcaster; }

 private:
  void Broadcast(int32_t settingID);

  std::map<int32_t, UnitRecord> mUnits;
  std::map<int32_t, UnitSetting> mSettings;
  NimSys::Broadcaster mBroadcaster;
  std::map<std::string, QuantityBinding> mBindings;
};

// The entry points of the unit table: the instance is made on the first call and lives until the
// process ends.
class UnitManager {
 public:
  UnitManager() = delete;

  static UnitManagerImpl* Get();
  // False, and nothing is made, when the code or the flag is 0.
  static bool SetUnitSetting(int32_t settingID, int32_t unitCode, int32_t flag);
  static void SetUnitDetails(int32_t settingID, int32_t firstValue, int32_t secondValue, int32_t precision,
                             int32_t thirdValue);
  // The code of the first built-in unit whose dimension equals this one exactly, in the order mm,
  // cm, m, inch, point, mil, pica, pica point, Didot point, Q, BAI, percent, pixels per inch,
  // millimetre and centimetre, byte, KB, MB, GB, degree, lines per inch and millimetre, dots per
  // inch; 0 when none does.
  static int32_t ClassifyDimension(const NimSys::UnitDimension& dimension);
  // The text of unit/supp/<name> in the table "NimUIFramework".
  static std::u16string GetUnitDisplayName(const std::string& name);
  // The names of the built-in units that have one, in code order.
  static std::vector<std::string> GetUnitNames();
  // The next call of Get makes a new instance (for tests that need a fresh table).
  static void Reset();
};
