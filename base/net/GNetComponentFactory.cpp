/*
 * Keeps the one factory of the process in gFactory and supplies the default one, which makes the
 * kit's wrappers. Set takes ownership of what it is given, while the created wrappers belong to
 * the caller. Nothing here locks, so Set must not run while another thread uses the factory.
 */
#include "base/net/GNetComponentFactory.h"

#include <new>

#include "base/error/GNException.h"
#include "base/net/GFtpClient.h"
#include "base/net/GNetStringTables.h"
#include "base/net/GSmtpClient.h"
#include "base/net/GWebPoster.h"

namespace {
GNetComponentFactory* gFactory = nullptr;

class GNetKitComponentFactory : public GNetComponentFactory {
 public:
  GFtpClientBase* CreateFtpClient() override { return new (std::nothrow) GFtpClient(); }
  GSmtpClientBase* CreateSmtpClient() override { return new (std::nothrow) GSmtpClient(); }
  GWebPosterBase* CreateWebPoster() override { return new (std::nothrow) GWebPoster(); }
  void* CreateOtherComponent() override { return nullptr; }
};
}  // namespace

GNetComponentFactory::~GNetComponentFactory() = default;

GNetComponentFactory* GNetComponentFactory::CreateDefault() { return new GNetKitComponentFactory(); }

GNetComponentFactory* GNetComponentFactory::Get() { return gFactory; }

GNetComponentFactory& GNetComponentFactory::Require() {
  if (gFactory == nullptr) throw GNException(kGNetSubsystemUnavailable);
  return *gFactory;
}

void GNetComponentFactory::Set(GNetComponentFactory* factory) {
  // Installing the current factory again must do nothing: the delete below would otherwise leave
  // gFactory pointing to a destroyed object.
  if (factory == gFactory) return;
  delete gFactory;
  gFactory = factory;
}
