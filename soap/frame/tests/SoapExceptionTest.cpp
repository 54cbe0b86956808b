// The frame's SOAP exceptions: code 40720300, and the message of a failed call.
#include <gtest/gtest.h>
#include <stdsoap2.h>

#include "FrameTestSupport.h"
#include "base/locale/GLocalization.h"
#include "soap/frame/GQXCSoapException.h"
#include "soap/frame/GQXCgSoapException.h"

// The number in the message is the one passed in, also when it is negative or zero, while the
// fault text comes from the context, which stays the same for all three.
TEST(SoapExceptionTest, MessageIsTheFaultThenTheErrorNumber) {
  soap context;
  soap_init(&context);
  soap_sender_fault(&context, "Bad input", nullptr);
  for (int error : {28, -1, 0}) {
    try {
      throw GQXCgSoapException(error, &context);
    } catch (const GException& caught) {
      EXPECT_EQ(40720300, caught.GetCode());
      const std::string message = Utf8(caught.GetMessage());
      const std::string ending = " - gSoap error: " + std::to_string(error) + ".";
      // Guards the substr below: with a shorter message the unsigned subtraction would wrap round
      // and substr would throw.
      ASSERT_GE(message.size(), ending.size());
      EXPECT_EQ(ending, message.substr(message.size() - ending.size()));
      EXPECT_NE(std::string::npos, message.find("Bad input")) << message;
      const GQXCgSoapException copy(static_cast<const GQXCgSoapException&>(caught));
      EXPECT_EQ(message, Utf8(copy.GetMessage()));
      EXPECT_EQ(error, copy.GetError());
    }
  }
  // gSOAP wants this order: objects first, then the remaining managed data, then the context
  // itself.
  soap_destroy(&context);
  soap_end(&context);
  soap_done(&context);

  // Without a context there is no fault text, so the message starts at the separator.
  const GQXCgSoapException withoutContext(5, nullptr);
  EXPECT_EQ(" - gSoap error: 5.", Utf8(withoutContext.GetMessage()));
}

TEST(SoapExceptionTest, TheServerExceptionCarriesItsTextOrTheTextOfItsCode) {
  const GQXCSoapException text("No port could be bound \xE2\x80\x94 50000-50100");
  EXPECT_EQ(40720300, text.GetCode());
  EXPECT_EQ("No port could be bound \xE2\x80\x94 50000-50100", Utf8(text.GetMessage()));
  const GQXCSoapException copy(text);
  EXPECT_EQ(Utf8(text.GetMessage()), Utf8(copy.GetMessage()));
  // An exception without text keeps GetText empty, and GetMessage falls back to the localized
  // string of 40720300.
  const GQXCSoapException empty;
  EXPECT_TRUE(empty.GetText().IsEmpty());
  EXPECT_EQ(Utf8(GGetString(40720300)), Utf8(empty.GetMessage()));
}
