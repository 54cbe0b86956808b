#pragma once

#include "base/string/GString.h"

// The personal information a user gives the maker: eleven texts in this order.
struct GcvPersonalInfoRecord {
  enum Field {
    kName = 0,
    kCompany = 1,
    kStreet = 2,
    kCity = 3,
    kState = 4,
    kCountry = 5,
    kPhone = 6,
    kFax = 7,
    kEmail = 8,
    kMessage = 9,
    kPostalCode = 10,
    kFieldCount = 11,
  };
  GString mFields[kFieldCount];
};

// What the "System" tab shows of the machine.
struct GcvSystemInfoRecord {
  GString mLogonName;
  GString mNetworkName;
  GString mEthernetAddress;
};
