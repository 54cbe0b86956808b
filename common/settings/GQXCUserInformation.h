/*
 * Keeps the contact details as plain texts, stored as given with no check of form or length.
 * Writes go through virtual setters, so a derived class can watch each change, including those
 * that Assign makes on a finished object. The getters are not virtual and hand out references to
 * the members.
 */
#pragma once

#include "base/string/GString.h"

// The personal information of the server's user: the sender of notification mails and the user of
// the vouched-document workflow. Setters are virtual, in wire order.
class GQXCUserInformation {
 public:
  // Every text starts as a default-constructed GString, so no member needs an initialiser.
  GQXCUserInformation() = default;
  GQXCUserInformation(const GQXCUserInformation& other);
  GQXCUserInformation& operator=(const GQXCUserInformation& other);
  virtual ~GQXCUserInformation();

  // The members are private, so an override has to call this version for the text to be stored.
  // The same goes for the other setters.
  virtual void SetUserInfoName(const GString& text) { mUserInfoName = text; }
  virtual void SetUserInfoCompany(const GString& text) { mUserInfoCompany = text; }
  virtual void SetUserInfoStreet(const GString& text) { mUserInfoStreet = text; }
  virtual void SetUserInfoCity(const GString& text) { mUserInfoCity = text; }
  virtual void SetUserInfoState(const GString& text) { mUserInfoState = text; }
  virtual void SetUserInfoCountry(const GString& text) { mUserInfoCountry = text; }
  virtual void SetUserInfoPostalCode(const GString& text) { mUserInfoPostalCode = text; }
  virtual void SetUserInfoPhone(const GString& text) { mUserInfoPhone = text; }
  virtual void SetUserInfoFax(const GString& text) { mUserInfoFax = text; }
  virtual void SetUserInfoEmail(const GString& text) { mUserInfoEmail = text; }
  virtual void SetUserInfoMessage(const GString& text) { mUserInfoMessage = text; }

  // The reference shows later changes made by the setter; copy the text to keep an earlier value.
  const GString& GetUserInfoName() const { return mUserInfoName; }
  const GString& GetUserInfoCompany() const { return mUserInfoCompany; }
  const GString& GetUserInfoStreet() const { return mUserInfoStreet; }
  const GString& GetUserInfoCity() const { return mUserInfoCity; }
  const GString& GetUserInfoState() const { return mUserInfoState; }
  const GString& GetUserInfoCountry() const { return mUserInfoCountry; }
  const GString& GetUserInfoPostalCode() const { return mUserInfoPostalCode; }
  const GString& GetUserInfoPhone() const { return mUserInfoPhone; }
  const GString& GetUserInfoFax() const { return mUserInfoFax; }
  const GString& GetUserInfoEmail() const { return mUserInfoEmail; }
  const GString& GetUserInfoMessage() const { return mUserInfoMessage; }

  // Copies the eleven texts through the setters, in their order.
  void Assign(const GQXCUserInformation& other);
  // True only if all eleven texts match; anything a derived class adds is not compared.
  bool EqualsUserInformation(const GQXCUserInformation& other) const;

 private:
  GString mUserInfoName;
  GString mUserInfoCompany;
  GString mUserInfoStreet;
  GString mUserInfoCity;
  GString mUserInfoState;
  GString mUserInfoCountry;
  GString mUserInfoPostalCode;
  GString mUserInfoPhone;
  GString mUserInfoFax;
  GString mUserInfoEmail;
  GString mUserInfoMessage;
};
