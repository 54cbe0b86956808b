/*
 * Routes colour requests to a conversion: the built-in builder, the process-wide hook, or an ICC
 * engine chosen by module id. An ICC module selects its engine and empties the link and profile
 * file caches when built, and empties them again on Flush and on destruction. Hook conversions do
 * their work, and report failure, at Run rather than at creation.
 */
#include "colour/BCMColorMatchingModule.h"

#include "colour/BCMColorValue.h"
#include "colour/BCMConversionBuilder.h"
#include "colour/BCMICCConverter.h"
#include "colour/BCMICCEngineSet.h"
#include "colour/BCMLinkCache.h"
#include "colour/BCMProfileFileCache.h"
#include "colour/GCSimpleException.h"

namespace {

// Not owned: whoever installs a hook must keep it alive while conversions may run.
BCMConversionHook* gHook = nullptr;

// Module 4's conversion: a copy of the request, run through the hook.
class HookConverter : public BCMConverter {
 public:
  explicit HookConverter(const BCMColorRequest& request) : mRequest(request) {}
  void Run(const GTable<double>& input, const BCMFunctionList&, const BCMFunction*, const BCMFunction*,
           GTable<double>& output) override {
    // Looked up at each run, so a converter follows a hook installed or replaced after it was
    // created.
    BCMConversionHook* hook = BCMModule4::GetHook();
    if (hook == nullptr || hook->Convert(mRequest, input, output) != 0) {
      throw GCSimpleException(GCSimpleException::kConversionFailed);
    }
  }

 private:
  BCMColorRequest mRequest;
};

void EmptyCaches() {
  BCMLinkCache::Get().Empty();
  if (BCMProfileFileCache* cache = BCMProfileFileCache::Peek()) cache->Flush();
}

}  // namespace

BCMConverterRef BCMColorMatchingModule::CreateBuiltInConversion(const BCMColorRequest& request) {
  // Without the :: the name would find this member and recurse without end.
  return ::CreateBuiltInConversion(request);
}

BCMConverterRef BCMBuiltInModule::CreateICCConversion(const BCMColorRequest&) {
  throw GCSimpleException(GCSimpleException::kNoColorManagement);
}

BCMConverterRef BCMModule4::CreateBuiltInConversion(const BCMColorRequest& request) {
  return BCMConverterRef(new HookConverter(request));
}

BCMConverterRef BCMModule4::CreateICCConversion(const BCMColorRequest& request) {
  return BCMConverterRef(new HookConverter(request));
}

void BCMModule4::SetHook(BCMConversionHook* hook) { gHook = hook; }
BCMConversionHook* BCMModule4::GetHook() { return gHook; }

int BCMICCModule::EngineCodeOf(int id) {
  switch (id) {
    case kBCMModuleSystem: return BCMICCEngineSet::kSystemWindows;
    case kBCMModuleAdobe: return BCMICCEngineSet::kSystemAdobe;
    case kBCMModuleLittleCMS: return BCMICCEngineSet::kLittleCMS;
    default: throw GCSimpleException(GCSimpleException::kNoColorManagement);
  }
}

// An unknown id throws here, before an engine is selected or a cache emptied.
BCMICCModule::BCMICCModule(int id) : mId(id), mEngineCode(EngineCodeOf(id)) {
  BCMICCEngineSet::Get().Select(mEngineCode);
  EmptyCaches();
}

BCMICCModule::~BCMICCModule() {
  // Destructors are noexcept by default, so an escaping exception would end the program.
  try {
    EmptyCaches();
  } catch (...) {
    // A temporary profile file that cannot be removed stays behind.
  }
}

void BCMICCModule::Flush() { EmptyCaches(); }

BCMConverterRef BCMICCModule::CreateICCConversion(const BCMColorRequest& request) {
  return BCMCreateICCConversion(request, mEngineCode);
}
