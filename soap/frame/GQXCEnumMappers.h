#pragma once

// Mappings between the wire enumerations (numbered from 0 in the order of their texts) and the
// codes of the data classes. Each is total: a value it does not know gives a fixed fallback, so
// a value from a newer or damaged peer never leaves the receiving side's range. "Both" mappers
// are their own inverse on the values they list.

int DataTypeToSoapEnum(int value);            // both: 0, 2, 3 kept; else 1 (Int32)
int SoapToEnumUpdateNotification(int value);  // both: 1, 2, 3 kept; else 0 (Once)
int SoapToEnumRenderingIntent(int value);     // wire 1..4 to 90001..90004; else 90000
int RenderingIntentToSoapEnum(int value);     // 90001..90004 to wire 1..4; else 0
int SoapToEnumEngineType(int value);          // wire 0 to -1, 1 to 0, 3..6 to 2..5; else 1
int EngineTypeToSoapEnum(int value);          // -1 to wire 0, 0 to 1, 2..5 to 3..6; else 2
int SoapToEnumObjectType(int value);          // wire 1 to 920102; else 920101
int ObjectTypeToSoapEnum(int value);          // 920102 to wire 1; else 0
int SoapToEnumUnit(int value);                // both: 0..3 kept; else 4
int SoapEnumIdentity(int value);              // both: every value kept
int SoapToEnumHotFolderStatus(int value);     // both: 1..4 kept; else 0
int PriorityToSoapEnum(int value);            // 0 to wire 0, 100 to 2; else 1 (normal)
int SoapToEnumPriority(int value);            // wire 0 to 0, 2 to 100; else 50
int SoapToEnumFoldersBehavior(int value);     // both: 1 kept; else 0
int SoapToEnumVouchedPDFSettings(int value);  // both: 1, 2 kept; else 0
int SoapToEnumTriState(int value);            // both: 0, 2 kept; else 1 (Latent)
int SoapToEnumJobStatus(int value);           // wire 1..17 kept; else 0
int SoapToEnumProgressStep(int value);        // wire 1..7 kept; else 0
int SoapToEnumDocumentState(int value);       // wire 1..6 to 0..5; else -1 (no state)
int DocumentStateToSoapEnum(int value);       // -1..5 to wire 0..6; else 0 (NotInitialized)
int SoapToEnumWatchdogStatus(int value);      // wire 0, 2, 3, 4 kept; else 1 (Running)
int SoapToEnumSetting(int value);             // both: 1 (TempFolder) kept; else 0 (None)
int SoapToBool(int value);                    // wire 0 to 0; else 1
