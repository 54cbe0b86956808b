/*
 * Checks the life of the network services: counted starts and stops, the message texts that a
 * start registers, and the factory that makes the client wrappers. The fixture starts nothing, so
 * each test calls GNetInitialize itself, and the factory exists only between the first start and
 * the last stop. The mail and web post senders depend on that state when they are constructed.
 * They throw one code when the services are stopped and another when the services run without the
 * network kit.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "NetTestSupport.h"
#include "base/error/GNException.h"
#include "base/startup/GLibraryStartup.h"
#include "base/net/GFtpClient.h"
#include "base/net/GMailSender.h"
#include "base/net/GNetComponentFactory.h"
#include "base/net/GNetServices.h"
#include "base/net/GSmtpClient.h"
#include "base/net/GWebPostSender.h"
#include "base/net/GWebPoster.h"

namespace {
// Each test starts from stopped services.
class NetStartTest : public NetIsolatedTest {
 protected:
  // The environment belongs to the whole process, so a variable left set would also take the kit
  // away from later tests.
  void TearDown() override {
    NetIsolatedTest::TearDown();
    unsetenv("QX_NETKIT_UNAVAILABLE");
  }
};
}  // namespace

TEST_F(NetStartTest, StartAndStopAreCounted) {
  EXPECT_EQ(nullptr, GNetComponentFactory::Get());
  EXPECT_TRUE(GNetInitialize());
  GNetComponentFactory* factory = GNetComponentFactory::Get();
  ASSERT_NE(nullptr, factory);
  EXPECT_TRUE(GNetIsKitBound());
  EXPECT_EQ(1, GGetLibraryStartCount());
  EXPECT_TRUE(GNetInitialize());
  // The second start only raises the services' own count. The base library is started once,
  // however many network starts there are.
  EXPECT_EQ(1, GGetLibraryStartCount());
  EXPECT_EQ(factory, GNetComponentFactory::Get());

  // The first of two stops must change nothing for the remaining user: same factory, kit still
  // bound.
  GNetTerminate();
  EXPECT_EQ(factory, GNetComponentFactory::Get());
  EXPECT_TRUE(GNetIsKitBound());
  GNetTerminate();
  EXPECT_EQ(nullptr, GNetComponentFactory::Get());
  EXPECT_FALSE(GNetIsKitBound());
  EXPECT_EQ(0, GGetLibraryStartCount());
  // One stop too many leaves the count at 0: the next start does the work again.
  GNetTerminate();
  EXPECT_TRUE(GNetInitialize());
  EXPECT_NE(nullptr, GNetComponentFactory::Get());
  GNetTerminate();
  EXPECT_EQ(nullptr, GNetComponentFactory::Get());
}

TEST_F(NetStartTest, StartRegistersTheNetworkAndMailTexts) {
  GNetInitialize();
  // The texts are compared exactly, spaces included. Those for 99600 and 99601 end in a space
  // because the cause is appended to them.
  const std::pair<int, const char*> rows[] = {
      {10111000, "General network error"},
      {10111016, "The operation was canceled by the client"},
      {10111054, "Failed to  load CSFTPL.dll"},
      {10111119, "Can't opent attached file"},
      {10111147, "Failed to load IPWorks.dll"},
      {99500, "Creating e-mail message"},
      {99508, "Lost the connection"},
      {99600, "Error while setting the SMTP server: "},
      {99601, "Error while setting the SMTP port: "},
  };
  for (const auto& row : rows) EXPECT_EQ(row.second, MessageOf(row.first)) << row.first;
  // Walks through all 148 codes from 10111000 to 10111147, so a gap in the registered texts shows
  // up.
  for (int code = 10111000; code <= 10111147; ++code) EXPECT_FALSE(MessageOf(code).empty()) << code;
}

TEST_F(NetStartTest, WithoutTheKitEveryWrapperRefusesToBeMade) {
  // The variable has to be set before the start. The start still succeeds and makes a factory, and
  // the refusal comes only when a wrapper is created.
  setenv("QX_NETKIT_UNAVAILABLE", "1", 1);
  EXPECT_TRUE(GNetInitialize());
  EXPECT_FALSE(GNetIsKitBound());
  ASSERT_NE(nullptr, GNetComponentFactory::Get());

  // The delete matters only if the call wrongly succeeds: the object is then freed and CodeOf
  // returns 0.
  EXPECT_EQ(10111147, CodeOf([] { delete GNetComponentFactory::Get()->CreateSmtpClient(); }));
  EXPECT_EQ(10111147, CodeOf([] { delete GNetComponentFactory::Get()->CreateFtpClient(); }));
  EXPECT_EQ(10111147, CodeOf([] { delete GNetComponentFactory::Get()->CreateWebPoster(); }));
  EXPECT_EQ(10111147, CodeOf([] { GMailSender sender; }));
  EXPECT_EQ(10111147, CodeOf([] { GWebPostSender sender; }));
  // Caught by hand and not through CodeOf, because the exception's own text is checked here.
  try {
    GSmtpClient client;
    FAIL();
  } catch (const GNException& e) {
    EXPECT_EQ("Failed to load IPWorks.dll", Utf8Of(e.GetMessage()));
  }
}

TEST_F(NetStartTest, FactoryMakesTheWrappersAndNothingElse) {
  GNetInitialize();
  GNetComponentFactory* factory = GNetComponentFactory::Get();
  EXPECT_EQ(nullptr, factory->CreateOtherComponent());
  GFtpClientBase* ftp = factory->CreateFtpClient();
  GSmtpClientBase* smtp = factory->CreateSmtpClient();
  GWebPosterBase* poster = factory->CreateWebPoster();
  EXPECT_NE(nullptr, dynamic_cast<GFtpClient*>(ftp));
  EXPECT_NE(nullptr, dynamic_cast<GSmtpClient*>(smtp));
  EXPECT_NE(nullptr, dynamic_cast<GWebPoster*>(poster));
  EXPECT_FALSE(ftp->IsLoggedOn());
  EXPECT_EQ(60, poster->GetTimeout());
  // The factory hands over ownership, so the caller deletes the wrappers, here through their base
  // pointers and before TearDown stops the services.
  delete ftp;
  delete smtp;
  delete poster;
}

TEST_F(NetStartTest, HoldersNeedStartedServices) {
  // Stopped services give 10111144, while a missing kit in running services gives 10111147.
  EXPECT_EQ(10111144, CodeOf([] { GMailSender sender; }));
  EXPECT_EQ(10111144, CodeOf([] { GWebPostSender sender; }));
}
