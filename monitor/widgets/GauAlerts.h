#pragma once

#include <cstdint>
#include <string>

class GauAlertListener;
class NimUIModalizableObject;

// The monitor's questions and messages. Button texts left empty leave their buttons out; an empty
// yes text gives one "OK" button. Icon kinds: 1 error, 2 warning, 3 information, others none.

// Blocks the application until the user answers: 1 yes (Enter), 2 no (Escape when there is a no
// button), 3 alternative yes, 4 cancel or the close box.
int32_t GauShowAlert(const std::u16string& title, const std::u16string& message, int32_t iconKind,
                     const std::u16string& yesText, const std::u16string& noText,
                     const std::u16string& alternativeText, const std::u16string& cancelText);

// Shows the alert modally over the owner (the application or a window) and returns at once; the
// answer goes to the listener with the reference when the alert closes.
void GauPostAlert(const std::u16string& title, const std::u16string& message, int32_t iconKind,
                  const std::u16string& yesText, const std::u16string& noText, const std::u16string& alternativeText,
                  const std::u16string& cancelText, GauAlertListener* listener, int32_t reference,
                  NimUIModalizableObject* owner);

// A message without icon and with one "OK" button, posted as above.
void GauPostMessage(const std::u16string& title, const std::u16string& message, GauAlertListener* listener,
                    int32_t reference, NimUIModalizableObject* owner);
