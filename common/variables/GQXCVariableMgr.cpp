/*
 * Adds up to three variables to the base's set, chosen by bit flags at construction.
 * GetVariableNames lists the enabled ones, and GetCustomVariable answers for the same ones during
 * expansion, so the two must test the same flags. Values are read at the moment of expansion, so
 * the owner has to set them beforehand.
 */
#include "common/variables/GQXCVariableMgr.h"

#include "base/container/GTable.h"
#include "base/locale/GLocalization.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCMessageIds.h"

namespace {
const char kDocumentStatus[] = "%Document Status%";
const char kSubfolderName[] = "%Subfolder Name%";
const char kHotFolderName[] = "%Hot Folder Name%";
}  // namespace

// Until the owner sets a status, documents count as NOK.
GQXCVariableMgr::GQXCVariableMgr(bool safeNames, int group, int customVariables)
    : GVariableMgr(safeNames, group), mDocumentStatus(kStatusNOK), mCustomVariables(customVariables) {}

GQXCVariableMgr::~GQXCVariableMgr() = default;

void GQXCVariableMgr::GetVariableNames(GTable<GString>& names) {
  GVariableMgr::GetVariableNames(names);
  // The flags combine as bits: 5 lists the document status and the hot folder name, in that order.
  if ((mCustomVariables & kDocumentStatusVariable) != 0) names.Append(GString(kDocumentStatus));
  if ((mCustomVariables & kSubfolderNameVariable) != 0) names.Append(GString(kSubfolderName));
  if ((mCustomVariables & kHotFolderNameVariable) != 0) names.Append(GString(kHotFolderName));
}

bool GQXCVariableMgr::GetCustomVariable(const GString& name, GString& value) {
  if ((mCustomVariables & kDocumentStatusVariable) != 0 && name == GString(kDocumentStatus)) {
    switch (mDocumentStatus) {
      case kStatusOK:
        value = GGetString(kQXCMsgDocumentStatusOK);
        return true;
      case kStatusNOK:
        value = GGetString(kQXCMsgDocumentStatusNOK);
        return true;
      case kStatusNonPDF:
        value = GGetString(kQXCMsgDocumentStatusNonPDF);
        return true;
      // SetDocumentStatus takes any number, so a bad one is caught here, on each lookup of the
      // variable.
      default:
        GQXCLogSupport::LogIllegalValue("GQXCVariableMgr::GetCustomVariable", "mDocumentStatus", mDocumentStatus);
        return false;
    }
  }
  if ((mCustomVariables & kSubfolderNameVariable) != 0 && name == GString(kSubfolderName)) {
    value = mSubfolderName;
    return true;
  }
  if ((mCustomVariables & kHotFolderNameVariable) != 0 && name == GString(kHotFolderName)) {
    value = mHotFolderName;
    return true;
  }
  // A disabled variable ends here like an unknown one, and its name stays in the expanded text.
  return false;
}
