#pragma once

class GString;

// Start and stop of the network services, counted: only the first GNetInitialize starts the base
// library, registers the network and mail texts, binds the network kit and installs the
// component factory; only the last GNetTerminate removes the factory, unbinds the kit and stops
// the library. A kit that cannot be bound leaves
// the services started without network functions: every wrapper construction then throws
// GNException 10111147. The programs call these from their start-up and shut-down code; wrappers
// and holders must be gone before the last GNetTerminate.
bool GNetInitialize();
void GNetTerminate();

// One counted start of the network services for the holder's life, so that a component that
// needs them (a mail outbox, an update check) works wherever it is used; the programs' own start
// keeps them running in between, so the library is not started for every use.
class GNetServicesHold {
 public:
  GNetServicesHold() : mStarted(GNetInitialize()) {}
  ~GNetServicesHold() {
    if (mStarted) GNetTerminate();
  }
  GNetServicesHold(const GNetServicesHold&) = delete;
  GNetServicesHold& operator=(const GNetServicesHold&) = delete;

 private:
  const bool mStarted;
};
bool GNetIsKitBound();
// GNException 10111147 when the kit is not bound; the first step of every wrapper construction.
void GNetCheckKitBound();

// Opens a web address, or a "file://" document, with the desktop's opener ("xdg-open" from the
// search path), started as a program with the text as its one argument, never through a shell.
// A web address gives true whether or not the opener could start; a "file://" text gives whether
// it started. Throws nothing.
bool GNetOpenInBrowser(const GString& text);
bool GNetOpenURL(const GString& text);
