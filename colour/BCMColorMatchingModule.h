#pragma once

#include "colour/BCMConverter.h"

struct BCMColorRequest;

// Module ids, also what GetId answers.
enum BCMModuleId {
  kBCMModuleBuiltIn = 0,
  kBCMModuleSystem = 1,
  kBCMModuleAdobe = 2,
  kBCMModuleLittleCMS = 3,
  kBCMModuleHook = 4,
  kBCMModuleUnavailable = 5,
};

// A colour-matching module: the built-in conversions, and ICC conversions where the module has
// an ICC engine. Both answer an empty reference when there is no conversion.
class BCMColorMatchingModule {
 public:
  BCMColorMatchingModule() = default;
  BCMColorMatchingModule(const BCMColorMatchingModule&) = delete;
  BCMColorMatchingModule& operator=(const BCMColorMatchingModule&) = delete;

  virtual int GetId() const = 0;
  virtual BCMConverterRef CreateBuiltInConversion(const BCMColorRequest& request);
  virtual BCMConverterRef CreateICCConversion(const BCMColorRequest& request) = 0;
  virtual void Flush() {}
  virtual ~BCMColorMatchingModule() = default;
};

// Built-in conversions only; an ICC conversion raises GCSimpleException 1200001.
class BCMBuiltInModule : public BCMColorMatchingModule {
 public:
  int GetId() const override { return kBCMModuleBuiltIn; }
  BCMConverterRef CreateICCConversion(const BCMColorRequest& request) override;
};

// Stands for a module id that is not available here: built-in conversions only.
class BCMUnavailableModule : public BCMBuiltInModule {
 public:
  explicit BCMUnavailableModule(int requestedId) : mRequestedId(requestedId) {}
  int GetId() const override { return kBCMModuleUnavailable; }
  int GetRequestedId() const { return mRequestedId; }

 private:
  int mRequestedId;
};

// What module 4 hands its conversions to: 0 for success.
class BCMConversionHook {
 public:
  virtual ~BCMConversionHook() = default;
  virtual int Convert(const BCMColorRequest& request, const GTable<double>& source, GTable<double>& destination) = 0;
};

// Both conversions go to the process-wide hook; without one (nothing installs one) running them
// raises 1200004.
class BCMModule4 : public BCMColorMatchingModule {
 public:
  int GetId() const override { return kBCMModuleHook; }
  BCMConverterRef CreateBuiltInConversion(const BCMColorRequest& request) override;
  BCMConverterRef CreateICCConversion(const BCMColorRequest& request) override;

  static void SetHook(BCMConversionHook* hook);
  static BCMConversionHook* GetHook();
};

// A module on an ICC engine: 1 the colour system's own module, 2 its 'ADBE' module, 3 Little
// CMS. It keeps its engine and selects it again before each link, as the two module slots may
// hold modules of different engines.
class BCMICCModule : public BCMColorMatchingModule {
 public:
  // Raises 1200001 for another id, and the engine's BCMException when it refuses the module.
  explicit BCMICCModule(int id);
  ~BCMICCModule() override;
  int GetId() const override { return mId; }
  BCMConverterRef CreateICCConversion(const BCMColorRequest& request) override;
  // Empties the link cache and the profile file cache.
  void Flush() override;
  int GetEngineCode() const { return mEngineCode; }

  static int EngineCodeOf(int id);

 private:
  int mId;
  int mEngineCode;
};
