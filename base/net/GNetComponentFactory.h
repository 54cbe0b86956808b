#pragma once

class GFtpClientBase;
class GSmtpClientBase;
class GWebPosterBase;

// Makes the network wrappers. One factory per process, installed by GNetInitialize and removed by
// the last GNetTerminate; a test may install its own. Each creation returns null when memory runs
// out; an exception of the wrapper's construction (GNException 10111147 without the kit) passes on.
class GNetComponentFactory {
 public:
  GNetComponentFactory() = default;
  GNetComponentFactory(const GNetComponentFactory&) = delete;
  GNetComponentFactory& operator=(const GNetComponentFactory&) = delete;

  virtual GFtpClientBase* CreateFtpClient() = 0;
  virtual GSmtpClientBase* CreateSmtpClient() = 0;
  virtual GWebPosterBase* CreateWebPoster() = 0;
  // No other component exists: null.
  virtual void* CreateOtherComponent() = 0;
  virtual ~GNetComponentFactory();

  // The factory that makes the kit's wrappers.
  static GNetComponentFactory* CreateDefault();
  // The current factory; null before the first GNetInitialize and after the last GNetTerminate.
  static GNetComponentFactory* Get();
  // The current factory, for the holders: GNException 10111144 ("Network subsystem is
  // unavailable") before the network services started.
  static GNetComponentFactory& Require();
  // Deletes the current factory and installs the given one (or none).
  static void Set(GNetComponentFactory* factory);
};
