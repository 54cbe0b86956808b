/*
 * Checks how the error numbers of the network kit become the program's own codes. A number is
 * first looked up in the rows common to all wrappers, then in the rows of the FTP, SMTP or poster
 * wrapper, and what is left gets a default. For FTP that default depends on the step that was
 * running, and one number is decided by the server's reply text instead. The functions get
 * everything through their arguments, so no fixture or started service is needed.
 */
#include <gtest/gtest.h>

#include "base/net/GNetErrorMap.h"

namespace {
// In the contexts table of the FTP test, kitError carries an FTP context and not a kit number.
struct Case {
  int kitError;
  int code;
};
}  // namespace

TEST(NetErrorMapTest, CommonRowsAndRanges) {
  // Several numbers may share a code, such as 107 and 1119. The rows from 10035 to 10071 all keep
  // the same distance of 10101027: 10054 gives 10111081.
  const Case cases[] = {
      {100, 10111118},   {101, 10111109},   {102, 10111003},   {104, 10111120},   {106, 10111121},
      {107, 10111122},   {1119, 10111122},  {109, 10111123},   {112, 10111124},   {116, 10111125},
      {117, 10111126},   {118, 10111105},   {135, 10111062},   {10035, 10111062}, {211, 10111127},
      {212, 10111128},   {213, 10111129},   {1105, 10111130},  {1117, 10111131},  {1120, 10111132},
      {10004, 10111116}, {10009, 10111133}, {10013, 10111052}, {10014, 10111005}, {10022, 10111030},
      {10024, 10111061}, {10036, 10111063}, {10054, 10111081}, {10060, 10111087}, {10061, 10111088},
      {10071, 10111098}, {10092, 10111099}, {10093, 10111100}, {11001, 10111101}, {11004, 10111104},
  };
  for (const Case& c : cases) {
    int code = 0;
    EXPECT_TRUE(GNetMapCommonError(c.kitError, code)) << c.kitError;
    EXPECT_EQ(c.code, code) << c.kitError;
    // The common rows come before every wrapper's own rows and defaults.
    EXPECT_EQ(c.code, GNetMapSmtpError(c.kitError)) << c.kitError;
    EXPECT_EQ(c.code, GNetMapPosterError(c.kitError, true)) << c.kitError;
    // The logon context and the 550 reply would each point to another code, but a common row wins
    // over both.
    EXPECT_EQ(c.code, GNetMapFtpError(c.kitError, kGFtpContextLogon, "550 x")) << c.kitError;
  }
  // Most of these lie directly beside a mapped number: 10071 is mapped and 10072 is not, 11004 is
  // and 11005 is not.
  for (int outside : {0, 103, 10072, 10091, 11000, 11005}) {
    int code = 0;
    EXPECT_FALSE(GNetMapCommonError(outside, code)) << outside;
  }
}

TEST(NetErrorMapTest, FtpRowsRepliesAndContexts) {
  const Case rows[] = {{105, 10111001}, {10091, 10111001}, {142, 10111111}, {143, 10111106},
                       {144, 10111134}, {145, 10111142},   {146, 10111112}, {147, 10111113},
                       {301, 10111135}, {302, 10111023},   {311, 10111114}, {312, 10111115}};
  // The upload context alone would give 10111035, so these rows show that a known number wins over
  // the context.
  for (const Case& c : rows) EXPECT_EQ(c.code, GNetMapFtpError(c.kitError, kGFtpContextUpload, nullptr)) << c.kitError;

  // For 141 the reply's code decides: 550 and 450 mean an unavailable file, 530 a refused logon.
  // Another code, no reply at all or one too short to hold three digits gives 10111110.
  EXPECT_EQ(10111027, GNetMapFtpError(141, kGFtpContextGeneral, "550 No such file"));
  EXPECT_EQ(10111027, GNetMapFtpError(141, kGFtpContextGeneral, "450 busy"));
  EXPECT_EQ(10111026, GNetMapFtpError(141, kGFtpContextGeneral, "530 Login incorrect"));
  EXPECT_EQ(10111110, GNetMapFtpError(141, kGFtpContextGeneral, "553 refused"));
  EXPECT_EQ(10111110, GNetMapFtpError(141, kGFtpContextGeneral, nullptr));
  EXPECT_EQ(10111110, GNetMapFtpError(141, kGFtpContextGeneral, "55"));

  const Case contexts[] = {{kGFtpContextGeneral, 10111001}, {kGFtpContextHost, 10111004},
                           {kGFtpContextLogon, 10111026},   {kGFtpContextBinary, 10111057},
                           {kGFtpContextUpload, 10111035},  {kGFtpContextDownload, 10111006},
                           {9, 10111001}};
  // The reply "550" changes nothing here, because 999 is not the number that looks at the reply.
  // The unknown context 9 ends like the general one.
  for (const Case& c : contexts) EXPECT_EQ(c.code, GNetMapFtpError(999, c.kitError, "550")) << c.kitError;
}

TEST(NetErrorMapTest, SmtpAndPosterRows) {
  // The same number can mean different codes per wrapper: 302 gives 10111119 here and 10111023 for
  // FTP, and 151 has a row only for the poster.
  const Case smtp[] = {{161, 10111136}, {162, 10111137}, {163, 10111138}, {164, 10111139}, {165, 10111140},
                       {166, 10111141}, {301, 10111135}, {302, 10111119}, {151, 10111001}, {999, 10111001}};
  for (const Case& c : smtp) EXPECT_EQ(c.code, GNetMapSmtpError(c.kitError)) << c.kitError;

  const Case poster[] = {{143, 10111106}, {151, 10111145}, {152, 10111021},   {153, 10111107}, {155, 10111117},
                         {156, 10111143}, {302, 10111119}, {10091, 10111144}, {145, 10111001}, {999, 10111001}};
  for (const Case& c : poster) EXPECT_EQ(c.code, GNetMapPosterError(c.kitError, false)) << c.kitError;
  // An interruption is the client's cancel only when the poster was aborted; else a time-out.
  EXPECT_EQ(10111016, GNetMapPosterError(301, true));
  EXPECT_EQ(10111010, GNetMapPosterError(301, false));
}
