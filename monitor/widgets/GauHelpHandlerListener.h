#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sysframework/broadcast/Listener.h"

class NimUIPane;

// Knows the help text of each registered control and hears the mouse entering and leaving it,
// which pushes and pops the text in the help area of the control's window. One handler serves the
// process, from GauStartup to GauShutdown.
class GauHelpHandlerListener : public NimSys::Listener {
 public:
  GauHelpHandlerListener() = default;

  // The first text of a pane stays; a later one changes nothing.
  void SetHelpText(NimUIPane* pane, const std::u16string& text);
  void RemovePane(NimUIPane* pane);
  // Null when the pane has no text.
  const std::u16string* FindHelpText(NimUIPane* pane) const;
  // The panes the mouse is in, in the order it entered them.
  const std::vector<NimUIPane*>& GetEnteredPanes() const { return mEnteredPanes; }

  // 'pmen' pushes the pane's text to its help area, 'pmex' pops it.
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

 private:
  // Whether the pane of a stored text is still there: a pane that went is no longer among the
  // handler's broadcasters, and a new pane may have taken its address.
  bool IsListeningTo(NimUIPane* pane) const;

  std::map<NimUIPane*, std::u16string> mTexts;
  std::vector<NimUIPane*> mEnteredPanes;
};

// The process-wide handler: made by GauStartup, deleted by GauShutdown with every help area.
void GauCreateHelpHandler();
void GauDeleteHelpHandler();
GauHelpHandlerListener* GauGetHelpHandler();

// Each does nothing while there is no handler.
void GauSetHelpString(NimUIPane* pane, const std::u16string& text);
// The text of the string id in the current language.
void GauSetHelpText(NimUIPane* pane, int32_t stringID);
void GauRemoveHelpPane(NimUIPane* pane);
