#include <gtest/gtest.h>

#include <stdlib.h>

#include "NetKitTestSupport.h"
#include "platform/netkit/NetKit.h"

TEST(NetKitBindTest, UnboundKitCreatesNothing) {
  ASSERT_EQ(0, NetKitIsBound());
  EXPECT_EQ(nullptr, NetKitCreate(kNetKitSmtp, nullptr, nullptr));
  ASSERT_EQ(1, NetKitBind());
  KitObject smtp(NetKitCreate(kNetKitSmtp, nullptr, nullptr));
  EXPECT_NE(nullptr, smtp);
  smtp.reset();
  NetKitUnbind();
  EXPECT_EQ(0, NetKitIsBound());
  EXPECT_EQ(nullptr, NetKitCreate(kNetKitFtp, nullptr, nullptr));
}

TEST(NetKitBindTest, BindsAreCounted) {
  ASSERT_EQ(1, NetKitBind());
  ASSERT_EQ(1, NetKitBind());
  NetKitUnbind();
  EXPECT_EQ(1, NetKitIsBound());
  NetKitUnbind();
  EXPECT_EQ(0, NetKitIsBound());
  NetKitUnbind();  // one too many is harmless
  EXPECT_EQ(0, NetKitIsBound());
}

TEST(NetKitBindTest, EnvironmentLeavesTheKitUnbound) {
  for (const char* value : {"1", "yes"}) {
    setenv("QX_NETKIT_UNAVAILABLE", value, 1);
    EXPECT_EQ(0, NetKitBind()) << value;
    EXPECT_EQ(0, NetKitIsBound());
    EXPECT_EQ(nullptr, NetKitCreate(kNetKitSmtp, nullptr, nullptr));
  }
  setenv("QX_NETKIT_UNAVAILABLE", "0", 1);
  EXPECT_EQ(1, NetKitBind());
  NetKitUnbind();
  unsetenv("QX_NETKIT_UNAVAILABLE");
}

class NetKitInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(1, NetKitBind()); }
  void TearDown() override { NetKitUnbind(); }
};

TEST_F(NetKitInterfaceTest, EveryKindIsMadeAndUnknownKindsAreNot) {
  for (int kind : {kNetKitHttp, kNetKitWebUpload, kNetKitWebForm, kNetKitFtp, kNetKitSmtp}) {
    KitObject object(NetKitCreate(kind, nullptr, nullptr));
    EXPECT_NE(nullptr, object) << kind;
    EXPECT_EQ(nullptr, NetKitGetLastError(object.get()));
  }
  EXPECT_EQ(nullptr, NetKitCreate(0, nullptr, nullptr));
  EXPECT_EQ(nullptr, NetKitCreate(6, nullptr, nullptr));
}

TEST_F(NetKitInterfaceTest, BadNumbersTypesAndHandlesAreRefused) {
  KitObject smtp(NetKitCreate(kNetKitSmtp, nullptr, nullptr));
  KitObject ftp(NetKitCreate(kNetKitFtp, nullptr, nullptr));
  KitObject upload(NetKitCreate(kNetKitWebUpload, nullptr, nullptr));
  struct Case {
    const char* what;
    int result;
    int expected;
  } cases[] = {
      {"unknown property", NetKitSetInt(smtp.get(), 99, 1), kNetKitErrNotSupported},
      {"unknown method", Do(smtp, 99), kNetKitErrNotSupported},
      {"text property as integer", NetKitSetInt(smtp.get(), kNetKitSmtpSubject, 1),
       kNetKitErrInvalidArgument},
      {"integer property as text", SetText(smtp, kNetKitSmtpMailPort, "25"),
       kNetKitErrInvalidArgument},
      {"port out of range", NetKitSetInt(smtp.get(), kNetKitSmtpMailPort, 70000),
       kNetKitErrInvalidArgument},
      {"encoding of an upload", NetKitSetInt(upload.get(), kNetKitWebFormEncoding, 1),
       kNetKitErrNotSupported},
      {"make folder without its argument", Do(ftp, kNetKitFtpMakeDirectory),
       kNetKitErrInvalidArgument},
      {"null component", NetKitSetInt(nullptr, kNetKitSmtpMailPort, 25), kNetKitErrInvalidArgument},
      {"null arguments", NetKitDo(smtp.get(), kNetKitSmtpSend, 2, nullptr, nullptr),
       kNetKitErrInvalidArgument},
      {"known text property", SetText(smtp, kNetKitSmtpSubject, "hi"), kNetKitOk},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, c.result) << c.what;
  }
  NetKitDestroy(nullptr);
  NetKitAbort(nullptr);
  EXPECT_EQ(nullptr, NetKitGetLastError(nullptr));
}

TEST_F(NetKitInterfaceTest, ZeroTerminatedTextsAndArguments) {
  KitObject form(NetKitCreate(kNetKitWebForm, nullptr, nullptr));
  EXPECT_EQ(kNetKitOk, NetKitSetText(form.get(), kNetKitWebURL, "http://127.0.0.1:1/", -1));
  const char* args[] = {"name", "value"};
  EXPECT_EQ(kNetKitOk, NetKitDo(form.get(), kNetKitWebFormAddVar, 2, args, nullptr));
  const char* one[] = {"name"};
  EXPECT_EQ(kNetKitErrInvalidArgument, NetKitDo(form.get(), kNetKitWebFormAddVar, 1, one, nullptr));
}
