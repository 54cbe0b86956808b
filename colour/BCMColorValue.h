#pragma once

#include "base/container/GTable.h"

class BCMColorSpace;
class BCMICCProfile;

// One side of a colour request: the components, the colour space (a clone is kept), the profile
// to use when the space has none of its own, and the rendering intent in the system's coding
// (1 perceptual, 2 saturation, 3 relative colorimetric, 4 absolute colorimetric, anything else:
// the profile's own).
class BCMColorValue {
 public:
  struct Record {
    int a, b, c;
  };

  BCMColorValue() = default;
  BCMColorValue(const BCMColorValue& other);
  BCMColorValue& operator=(const BCMColorValue&) = delete;
  virtual ~BCMColorValue();

  virtual int GetProperty() const { return mProperty; }
  virtual void SetProperty(int value) { mProperty = value; }
  virtual int GetRenderingIntent() const { return mRenderingIntent; }
  virtual void SetRenderingIntent(int intent) { mRenderingIntent = intent; }
  virtual const BCMColorSpace* GetColorSpace() const { return mColorSpace; }
  virtual void SetColorSpace(const BCMColorSpace* space);
  virtual BCMICCProfile* GetDefaultProfile() const { return mDefaultProfile; }
  virtual void SetDefaultProfile(BCMICCProfile* profile) { mDefaultProfile = profile; }
  virtual const Record* GetRecord() const { return mRecord; }
  virtual bool OwnsRecord() const { return mOwnsRecord; }
  virtual void SetRecord(Record* record, bool owned);
  virtual const GTable<double>& GetComponents() const { return mComponents; }
  virtual void SetComponents(const GTable<double>& components) { mComponents.CopyFrom(components); }
  // Limits each component to its (minimum, maximum) pair of the space's ranges, the pairs
  // repeating over the components; returns the number of pairs (0 leaves the components).
  virtual int ClampComponents();
  virtual int GetFurtherProperty() const { return mFurther; }
  void SetFurtherProperty(int value) { mFurther = value; }

 private:
  int mProperty = 0;
  GTable<double> mComponents;
  BCMColorSpace* mColorSpace = nullptr;
  BCMICCProfile* mDefaultProfile = nullptr;
  int mRenderingIntent = 0;
  int mFurther = 0;
  Record* mRecord = nullptr;
  bool mOwnsRecord = false;
};

// The source side carries four more members, copied with it; the conversion does not read them.
class BCMSourceColorValue : public BCMColorValue {
 public:
  BCMSourceColorValue() = default;
  BCMSourceColorValue(const BCMSourceColorValue& other);

  int mExtra = 0;
  GTable<uint32_t> mWords;
  int mExtra2 = 0;
  int mExtra3 = 0;
};

// What a conversion is asked to do: from the source value's space to the destination's, through
// a device link when one is given, with or without black point compensation.
struct BCMColorRequest {
  BCMSourceColorValue mSource;
  BCMColorValue mDestination;
  BCMICCProfile* mDeviceLink = nullptr;
  bool mBlackPointCompensation = false;
};
