/*
 * Stateless conversions between wire numbers and internal codes, one small function per
 * enumeration and direction. Contiguous ranges go through InRange and, where the two sides are
 * numbered differently, a fixed offset; sets with gaps use a switch or direct comparisons. Where a
 * pair of functions exists, the two must be changed together, or a value will not survive the
 * round trip.
 */
#include "soap/frame/GQXCEnumMappers.h"

namespace {

// Both bounds are inclusive.
bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

int DataTypeToSoapEnum(int value) {
  switch (value) {
    case 0:
    case 2:
    case 3:
      return value;
    default:
      return 1;
  }
}

int SoapToEnumUpdateNotification(int value) { return InRange(value, 1, 3) ? value : 0; }

// Wire 3 becomes 90003 and comes back as 3; wire 0 and unknown values such as 7 both become 90000.
int SoapToEnumRenderingIntent(int value) { return InRange(value, 1, 4) ? 90000 + value : 90000; }

int RenderingIntentToSoapEnum(int value) { return InRange(value, 90001, 90004) ? value - 90000 : 0; }

int SoapToEnumEngineType(int value) {
  switch (value) {
    case 0:
      return -1;
    case 1:
      return 0;
    case 3:
    case 4:
    case 5:
    case 6:
      return value - 1;
    // Wire 2 has no case of its own: it shares 1 with every unknown value, and
    // EngineTypeToSoapEnum turns 1 back into 2 through its own default.
    default:
      return 1;
  }
}

int EngineTypeToSoapEnum(int value) {
  switch (value) {
    case -1:
      return 0;
    case 0:
      return 1;
    case 2:
    case 3:
    case 4:
    case 5:
      return value + 1;
    default:
      return 2;
  }
}

int SoapToEnumObjectType(int value) { return value == 1 ? 920102 : 920101; }

int ObjectTypeToSoapEnum(int value) { return value == 920102 ? 1 : 0; }

int SoapToEnumUnit(int value) { return InRange(value, 0, 3) ? value : 4; }

int SoapEnumIdentity(int value) { return value; }

int SoapToEnumHotFolderStatus(int value) { return InRange(value, 1, 4) ? value : 0; }

// Lossy between the listed values: 70 goes out as 1 and SoapToEnumPriority reads that as 50.
int PriorityToSoapEnum(int value) {
  switch (value) {
    case 0:
      return 0;
    case 100:
      return 2;
    default:
      return 1;
  }
}

int SoapToEnumPriority(int value) {
  switch (value) {
    case 0:
      return 0;
    case 2:
      return 100;
    default:
      return 50;
  }
}

int SoapToEnumFoldersBehavior(int value) { return value == 1 ? 1 : 0; }

int SoapToEnumVouchedPDFSettings(int value) { return value == 1 || value == 2 ? value : 0; }

int SoapToEnumTriState(int value) { return value == 0 || value == 2 ? value : 1; }

int SoapToEnumJobStatus(int value) { return InRange(value, 1, 17) ? value : 0; }

int SoapToEnumProgressStep(int value) { return InRange(value, 1, 7) ? value : 0; }

// Shifted by one because the wire has no negative value: wire 6 gives 5, while wire 0 and an
// unknown 9 both give -1.
int SoapToEnumDocumentState(int value) { return InRange(value, 1, 6) ? value - 1 : -1; }

int DocumentStateToSoapEnum(int value) { return InRange(value, -1, 5) ? value + 1 : 0; }

int SoapToEnumWatchdogStatus(int value) {
  switch (value) {
    case 0:
    case 2:
    case 3:
    case 4:
      return value;
    default:
      return 1;
  }
}

int SoapToEnumSetting(int value) { return value == 1 ? 1 : 0; }

int SoapToBool(int value) { return value == 0 ? 0 : 1; }
