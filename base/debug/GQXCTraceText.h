#pragma once

class GString;

// What another process sent (a service name, an instance id, a path, a message) reaches the
// traces only through this: every control character but the tab becomes '?', line breaks and
// the Unicode line separators included, so that no peer can end a trace line early and forge
// the lines after it.
GString GQXCTraceText(const GString& text);
