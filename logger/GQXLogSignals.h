#pragma once

class GQXCDataString;

// The logger's in-process signals: any object of the process may raise a special event or hand
// over a history entry without knowing the receiver.
constexpr int kGQXLogEventSignal = 19;    // carries a GQXCLogMessage
constexpr int kGQXLogHistorySignal = 20;  // carries a GQXCLogHistory

// Raises the message as a special event of the logger itself, dated now (the logger's clock).
void GQXLogPostEvent(const GQXCDataString& message);
