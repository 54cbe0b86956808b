/*
 * Keeps one file-name template per kind of output file. Slot turns a kind into the member that
 * holds its template, and the getter and the setter both go through it, so they accept the same
 * kinds.
 */
#include "common/settings/GQXCNamingConventions.h"

#include "common/log/GQXCLogSupport.h"

namespace {
const char kDocumentName[] = "%Current Document Name%";
const char kReportName[] = "%Current Document Name%_log";
}  // namespace

GQXCNamingConventions::GQXCNamingConventions()
    : mOriginal(kDocumentName),
      mProcessed(kDocumentName),
      mNonPDF(kDocumentName),
      mReportPDF(kReportName),
      mReportXML(kReportName),
      mSubFolderHandling(kKeepFolderStructure) {}

GString* GQXCNamingConventions::Slot(int kind) {
  switch (kind) {
    case kOriginal:
      return &mOriginal;
    case kProcessed:
      return &mProcessed;
    case kNonPDF:
      return &mNonPDF;
    case kReportPDF:
      return &mReportPDF;
    case kReportXML:
      return &mReportXML;
    default:
      return nullptr;
  }
}

const GString& GQXCNamingConventions::GetNamingConvention(int kind) const {
  // The cast only lets the const getter share Slot; the member is read, not changed.
  const GString* slot = const_cast<GQXCNamingConventions*>(this)->Slot(kind);
  if (slot != nullptr) return *slot;
  // The caller still needs a reference, so kind 7, for example, is logged and then answered with
  // mNonPDF.
  GQXCLogSupport::LogIllegalValue("GQXCNamingConventions::GetNamingConvention", "inConvention", kind);
  return mNonPDF;
}

void GQXCNamingConventions::SetNamingConvention(int kind, const GString& convention) {
  GString* slot = Slot(kind);
  if (slot == nullptr) {
    GQXCLogSupport::LogIllegalValue("GQXCNamingConventions::SetNamingConvention", "inConvention", kind);
    return;
  }
  *slot = convention;
}
