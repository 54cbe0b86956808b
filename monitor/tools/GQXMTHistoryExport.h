#pragma once

#include <cstdint>

class GDateTime;
class GPathName;
class GQXCLogHistory;
class GQXMTHistoryStore;
class GString;
template <class T>
class GTable;

// The history the view shows, written to a file: kind 0 XML with its fixed internal DTD, kind 1
// tab-separated text with a line per entry, kind 2 the same with a line per preflight message.
// UTF-8 without a byte-order mark; text lines end in CR LF. Other kinds write nothing. Raises the
// file layer's errors.
void ExportHistory(GQXMTHistoryStore& store, const GPathName& path, int kind);

// "2009-01-15T13:30:00", with "+01:00" or "-05:00" when the date carries a zone.
GString FormatIsoDateTime(const GDateTime& date);
// An ISO 8601 duration: "PT0S", "P1DT1H1M1S", "P1D", "PT1H".
GString FormatIsoDuration(int64_t seconds);
// The 23 fields of an entry, as the text export writes them.
void WriteHistoryTextLine(const GQXCLogHistory& entry, GTable<GString>& fields);
