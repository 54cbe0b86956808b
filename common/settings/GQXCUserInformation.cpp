/*
 * Copies and compares the eleven contact texts. Copy construction and assignment both hand over to
 * Assign, which writes through the virtual setters, while EqualsUserInformation reads the members
 * directly. Each of the two functions has its own field list, so a new text must be added to both.
 */
#include "common/settings/GQXCUserInformation.h"

// During construction the virtual calls in Assign reach this class's setters, even when a derived
// object is being built.
GQXCUserInformation::GQXCUserInformation(const GQXCUserInformation& other) { Assign(other); }

GQXCUserInformation& GQXCUserInformation::operator=(const GQXCUserInformation& other) {
  Assign(other);
  return *this;
}

GQXCUserInformation::~GQXCUserInformation() = default;

void GQXCUserInformation::Assign(const GQXCUserInformation& other) {
  // Self-assignment stops here, before any overriding setter is called.
  if (this == &other) return;
  SetUserInfoName(other.mUserInfoName);
  SetUserInfoCompany(other.mUserInfoCompany);
  SetUserInfoStreet(other.mUserInfoStreet);
  SetUserInfoCity(other.mUserInfoCity);
  SetUserInfoState(other.mUserInfoState);
  SetUserInfoCountry(other.mUserInfoCountry);
  SetUserInfoPostalCode(other.mUserInfoPostalCode);
  SetUserInfoPhone(other.mUserInfoPhone);
  SetUserInfoFax(other.mUserInfoFax);
  SetUserInfoEmail(other.mUserInfoEmail);
  SetUserInfoMessage(other.mUserInfoMessage);
}

bool GQXCUserInformation::EqualsUserInformation(const GQXCUserInformation& other) const {
  return mUserInfoName == other.mUserInfoName && mUserInfoCompany == other.mUserInfoCompany &&
         mUserInfoStreet == other.mUserInfoStreet && mUserInfoCity == other.mUserInfoCity &&
         mUserInfoState == other.mUserInfoState && mUserInfoCountry == other.mUserInfoCountry &&
         mUserInfoPostalCode == other.mUserInfoPostalCode && mUserInfoPhone == other.mUserInfoPhone &&
         mUserInfoFax == other.mUserInfoFax && mUserInfoEmail == other.mUserInfoEmail &&
         mUserInfoMessage == other.mUserInfoMessage;
}
