// Every mapper on the values it lists and on values from outside (fallbacks), in one table.
#include <gtest/gtest.h>

#include "soap/frame/GQXCEnumMappers.h"

namespace {

// One expectation: the mapper called with in must return out. The name is kept beside the function
// pointer because a pointer alone would not tell a reader of a failure which mapper was meant.
struct Case {
  const char* mapper;
  // All mappers take and return int, which lets a single table hold them, whichever direction they
  // map.
  int (*map)(int);
  int in;
  int out;
};

// Rows of one mapper stand together, with listed values and values outside its range. The fallback
// belongs to the mapper and is not always 0: an unknown priority 7 becomes 50, an unknown unit -1
// becomes 4, and an unknown engine type 7 becomes 1. Engine types and document states are shifted
// by one, so wire value 0 stands for -1 and wire value 6 for 5. A new mapper needs rows of both
// kinds here.
const Case kCases[] = {
    {"DataTypeToSoapEnum", DataTypeToSoapEnum, 0, 0},
    {"DataTypeToSoapEnum", DataTypeToSoapEnum, 2, 2},
    {"DataTypeToSoapEnum", DataTypeToSoapEnum, 3, 3},
    {"DataTypeToSoapEnum", DataTypeToSoapEnum, 4, 1},  // a nested message travels as Int32
    {"DataTypeToSoapEnum", DataTypeToSoapEnum, -1, 1},
    {"SoapToEnumUpdateNotification", SoapToEnumUpdateNotification, 3, 3},
    {"SoapToEnumUpdateNotification", SoapToEnumUpdateNotification, 4, 0},
    {"SoapToEnumRenderingIntent", SoapToEnumRenderingIntent, 0, 90000},
    {"SoapToEnumRenderingIntent", SoapToEnumRenderingIntent, 1, 90001},
    {"SoapToEnumRenderingIntent", SoapToEnumRenderingIntent, 4, 90004},
    {"SoapToEnumRenderingIntent", SoapToEnumRenderingIntent, 5, 90000},
    {"RenderingIntentToSoapEnum", RenderingIntentToSoapEnum, 90000, 0},
    {"RenderingIntentToSoapEnum", RenderingIntentToSoapEnum, 90003, 3},
    {"RenderingIntentToSoapEnum", RenderingIntentToSoapEnum, 3, 0},
    {"SoapToEnumEngineType", SoapToEnumEngineType, 0, -1},
    {"SoapToEnumEngineType", SoapToEnumEngineType, 1, 0},
    {"SoapToEnumEngineType", SoapToEnumEngineType, 2, 1},
    {"SoapToEnumEngineType", SoapToEnumEngineType, 6, 5},
    {"SoapToEnumEngineType", SoapToEnumEngineType, 7, 1},
    {"EngineTypeToSoapEnum", EngineTypeToSoapEnum, -1, 0},
    {"EngineTypeToSoapEnum", EngineTypeToSoapEnum, 0, 1},
    {"EngineTypeToSoapEnum", EngineTypeToSoapEnum, 1, 2},
    {"EngineTypeToSoapEnum", EngineTypeToSoapEnum, 5, 6},
    {"EngineTypeToSoapEnum", EngineTypeToSoapEnum, -2, 2},
    {"SoapToEnumObjectType", SoapToEnumObjectType, 1, 920102},
    {"SoapToEnumObjectType", SoapToEnumObjectType, 0, 920101},
    {"SoapToEnumObjectType", SoapToEnumObjectType, 2, 920101},
    {"ObjectTypeToSoapEnum", ObjectTypeToSoapEnum, 920102, 1},
    {"ObjectTypeToSoapEnum", ObjectTypeToSoapEnum, 920101, 0},
    {"ObjectTypeToSoapEnum", ObjectTypeToSoapEnum, 0, 0},
    {"SoapToEnumUnit", SoapToEnumUnit, 3, 3},
    {"SoapToEnumUnit", SoapToEnumUnit, 4, 4},
    {"SoapToEnumUnit", SoapToEnumUnit, -1, 4},
    {"SoapEnumIdentity", SoapEnumIdentity, 13, 13},
    {"SoapToEnumHotFolderStatus", SoapToEnumHotFolderStatus, 4, 4},
    {"SoapToEnumHotFolderStatus", SoapToEnumHotFolderStatus, 5, 0},
    {"PriorityToSoapEnum", PriorityToSoapEnum, 0, 0},
    {"PriorityToSoapEnum", PriorityToSoapEnum, 50, 1},
    {"PriorityToSoapEnum", PriorityToSoapEnum, 75, 1},
    {"PriorityToSoapEnum", PriorityToSoapEnum, 100, 2},
    {"SoapToEnumPriority", SoapToEnumPriority, 0, 0},
    {"SoapToEnumPriority", SoapToEnumPriority, 2, 100},
    {"SoapToEnumPriority", SoapToEnumPriority, 7, 50},
    {"SoapToEnumFoldersBehavior", SoapToEnumFoldersBehavior, 1, 1},
    {"SoapToEnumFoldersBehavior", SoapToEnumFoldersBehavior, 2, 0},
    {"SoapToEnumVouchedPDFSettings", SoapToEnumVouchedPDFSettings, 2, 2},
    {"SoapToEnumVouchedPDFSettings", SoapToEnumVouchedPDFSettings, 3, 0},
    {"SoapToEnumTriState", SoapToEnumTriState, 0, 0},
    {"SoapToEnumTriState", SoapToEnumTriState, 2, 2},
    {"SoapToEnumTriState", SoapToEnumTriState, 9, 1},
    {"SoapToEnumJobStatus", SoapToEnumJobStatus, 17, 17},
    {"SoapToEnumJobStatus", SoapToEnumJobStatus, 18, 0},
    {"SoapToEnumProgressStep", SoapToEnumProgressStep, 7, 7},
    {"SoapToEnumProgressStep", SoapToEnumProgressStep, 8, 0},
    {"SoapToEnumDocumentState", SoapToEnumDocumentState, 0, -1},
    {"SoapToEnumDocumentState", SoapToEnumDocumentState, 1, 0},
    {"SoapToEnumDocumentState", SoapToEnumDocumentState, 6, 5},
    {"SoapToEnumDocumentState", SoapToEnumDocumentState, 7, -1},
    {"DocumentStateToSoapEnum", DocumentStateToSoapEnum, -1, 0},
    {"DocumentStateToSoapEnum", DocumentStateToSoapEnum, 0, 1},
    {"DocumentStateToSoapEnum", DocumentStateToSoapEnum, 5, 6},
    {"DocumentStateToSoapEnum", DocumentStateToSoapEnum, 6, 0},
    {"DocumentStateToSoapEnum", DocumentStateToSoapEnum, -2, 0},
    {"SoapToEnumWatchdogStatus", SoapToEnumWatchdogStatus, 4, 4},
    {"SoapToEnumWatchdogStatus", SoapToEnumWatchdogStatus, 1, 1},
    {"SoapToEnumWatchdogStatus", SoapToEnumWatchdogStatus, 5, 1},
    {"SoapToEnumSetting", SoapToEnumSetting, 0, 0},
    {"SoapToEnumSetting", SoapToEnumSetting, 1, 1},
    {"SoapToEnumSetting", SoapToEnumSetting, 2, 0},
    {"SoapToEnumSetting", SoapToEnumSetting, -1, 0},
    {"SoapToBool", SoapToBool, 0, 0},
    {"SoapToBool", SoapToBool, 1, 1},
    {"SoapToBool", SoapToBool, 5, 1},
};

}  // namespace

TEST(EnumMappersTest, ListedValuesMapAndEverythingElseFallsBack) {
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the message names
  // the mapper and its input.
  for (const Case& c : kCases) EXPECT_EQ(c.out, c.map(c.in)) << c.mapper << "(" << c.in << ")";
}

// The trip starts from the wire value because the other side can hold more values than the wire:
// priorities 50 and 75 both travel as 1, so a trip starting from 75 could not return to it.
TEST(EnumMappersTest, PairedMappersSurviveTheWayThereAndBack) {
  // 0 to 6 is the range of the engine type, the widest of the four pairs; the narrower pairs drop
  // out inside the loop. Wire 6 becomes 5 and returns as 6, while 7 would fall back to 1 and
  // return as 2.
  for (int wire = 0; wire <= 6; ++wire) {
    EXPECT_EQ(wire, EngineTypeToSoapEnum(SoapToEnumEngineType(wire))) << wire;
    // Wire 4 becomes 90004 and returns as 4, but 5 already falls back to 90000, which returns as
    // 0.
    if (wire <= 4) {
      EXPECT_EQ(wire, RenderingIntentToSoapEnum(SoapToEnumRenderingIntent(wire))) << wire;
    }
    // Wire 2 becomes 100 and returns as 2. A value beyond it is taken as 50 and would return as 1.
    if (wire <= 2) {
      EXPECT_EQ(wire, PriorityToSoapEnum(SoapToEnumPriority(wire))) << wire;
    }
    // Only 0 and 1 are distinct here: 2 falls back to 920101 and would return as 0.
    if (wire <= 1) {
      EXPECT_EQ(wire, ObjectTypeToSoapEnum(SoapToEnumObjectType(wire))) << wire;
    }
  }
}
