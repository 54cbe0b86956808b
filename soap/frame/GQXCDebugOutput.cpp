/*
 * Keeps the message level, the switch level and the sink in one state under one lock, and writes
 * each text as a single line to the sink or to the process's debug stream. WriteAt lends its level
 * to Write by changing the shared message level for the length of the call. The lock is held while
 * the text is written, so lines from several threads do not mix.
 */
#include "soap/frame/GQXCDebugOutput.h"

#include <ostream>

#include "base/debug/GQXCDebugStream.h"
#include "base/debug/GQXCTraceText.h"
#include "base/string/GString.h"
#include "base/thread/GCriticalSection.h"
#include "base/thread/GCriticalSectionLock.h"

namespace {

struct DebugState {
  GCriticalSection lock;
  int messageLevel = 1;
  int switchLevel = 0;
  GQXCDebugSink* sink = nullptr;
};

DebugState& State() {
  // Built on first use, so code that runs during static initialisation can already write.
  static DebugState state;
  return state;
}

}  // namespace

int GQXCDebugOutput::GetMessageLevel() {
  GCriticalSectionLock hold(State().lock);
  return State().messageLevel;
}

void GQXCDebugOutput::SetMessageLevel(int level) {
  GCriticalSectionLock hold(State().lock);
  State().messageLevel = level;
}

int GQXCDebugOutput::GetSwitchLevel() {
  GCriticalSectionLock hold(State().lock);
  return State().switchLevel;
}

void GQXCDebugOutput::SetSwitchLevel(int level) {
  GCriticalSectionLock hold(State().lock);
  State().switchLevel = level;
}

void GQXCDebugOutput::SetSink(GQXCDebugSink* sink) {
  GCriticalSectionLock hold(State().lock);
  State().sink = sink;
}

bool GQXCDebugOutput::IsEnabled() {
  DebugState& state = State();
  GCriticalSectionLock hold(state.lock);
  // Applies the same choice as Write: the stream's own sinks and level count without an installed
  // sink, the switch level here with one.
  if (state.sink == nullptr) {
    const GQXCDebugStream& stream = GQXCDebugStream::Get();
    return stream.GetSinks() != 0 && state.messageLevel <= stream.GetConfiguredLevel();
  }
  return state.messageLevel <= state.switchLevel;
}

namespace {

// A trace line ends where its writer ends it: a line end inside the text, which may hold what a
// peer sent, is not one.
GString OneLine(const GString& text) {
  GString body = text;
  body.MakeUnicode();
  const int n = body.UnitLength();
  // Without a line end of its own the whole text is cleaned, and none is added.
  if (n == 0 || body.UnitAt(n - 1) != u'\n') return GQXCTraceText(text);
  // Splits off a closing "\r\n" or "\n" so that it survives the cleaning: "ab\r\n" has 4 units,
  // end is 2, and only "ab" is cleaned.
  const int end = n >= 2 && body.UnitAt(n - 2) == u'\r' ? n - 2 : n - 1;
  GString line = GQXCTraceText(body.Mid(0, end));
  line += body.Mid(end);
  return line;
}

}  // namespace

void GQXCDebugOutput::Write(const GString& raw) {
  const GString text = OneLine(raw);
  DebugState& state = State();
  GCriticalSectionLock hold(state.lock);
  if (state.sink == nullptr) {
    // The process's debug stream, with its sinks and its level switch ("-dl").
    GQXCDebugStream& stream = GQXCDebugStream::Get();
    stream.SetLineLevel(state.messageLevel);
    stream << text << std::flush;
    return;
  }
  if (state.messageLevel <= state.switchLevel) state.sink->WriteDebugText(text);
}

void GQXCDebugOutput::WriteAt(int level, const GString& text) {
  DebugState& state = State();
  GCriticalSectionLock hold(state.lock);
  const int previous = state.messageLevel;
  state.messageLevel = level;
  try {
    // Write takes the same lock again on this thread, so the lock must be re-entrant. Holding it
    // throughout keeps other threads from seeing or using the borrowed level, and the level is put
    // back on an exception too.
    Write(text);
  } catch (...) {
    state.messageLevel = previous;
    throw;
  }
  state.messageLevel = previous;
}
