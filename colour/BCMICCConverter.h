#pragma once

#include "colour/BCMConverter.h"
#include "colour/BCMLinkCache.h"

class BCMDeviceConverter;
struct BCMColorRequest;

// The step of an ICC chain: the caller's functions (through the source family's applier), an
// optional step into XYZ before the link, the link, and an optional step out of XYZ after it.
class BCMICCConverter : public BCMConverter {
 public:
  // Takes over the applier; the steps and the link are shared.
  BCMICCConverter(BCMDeviceConverter* applier, const BCMLinkRef& link, const BCMConverterRef& pre,
                  const BCMConverterRef& post);
  ~BCMICCConverter() override;

  // Failures of the link raise GCSimpleException 1200004.
  void Run(const GTable<double>& input, const BCMFunctionList& functions, const BCMFunction* undercolourRemoval,
           const BCMFunction* blackGeneration, GTable<double>& output) override;
  const BCMLinkRef& GetLink() const { return mLink; }

 private:
  BCMDeviceConverter* mApplier;
  BCMLinkRef mLink;
  BCMConverterRef mPre;
  BCMConverterRef mPost;
};

// The conversion of a request through an ICC link made on the engine of the code (Little CMS 2,
// the colour system 3 or 4), which is selected first. Links are cached by their profiles from
// the profile file cache. Empty when the source or destination kind has no ICC chain. A link
// that cannot be made raises GCSimpleException 1200003; a missing profile 1200008; a calibrated
// or Lab side without the built-in XYZ profile 1200005.
BCMConverterRef BCMCreateICCConversion(const BCMColorRequest& request, int engineCode);
