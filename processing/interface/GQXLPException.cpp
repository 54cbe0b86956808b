/*
 * Fixes the error's facts at construction and puts the text together on the first GetMessage,
 * which then keeps it in mText.
 */
#include "processing/interface/GQXLPException.h"

#include "platform/pdflib/CQLibrary.h"
#include "processing/library/PdfLibDocument.h"

GQXLPException::GQXLPException(const GString& processorID, int32_t libraryCode)
    : GQXCException(kMessageID, processorID), mLibraryCode(libraryCode) {
  // Codes up to 2000 are not errors, so 2000 asks for no description and 2001 does.
  if (libraryCode > 2000 && libraryCode != CQL_ERR_NOT_INITIALISED) {
    GString description;
    // If the query itself fails, the description stays empty and GetMessage leaves that part out.
    if (PdfLibGetLastErrorDescription(description) <= 2000) mLastErrorDescription = description;
  }
}

// The cached text is not copied; the copy builds its own when asked.
GQXLPException::GQXLPException(const GQXLPException& other)
    : GQXCException(other), mLibraryCode(other.mLibraryCode), mLastErrorDescription(other.mLastErrorDescription) {}

GQXLPException& GQXLPException::operator=(const GQXLPException& other) {
  if (this == &other) return *this;
  GQXCException::operator=(other);
  mLibraryCode = other.mLibraryCode;
  mLastErrorDescription = other.mLastErrorDescription;
  // The cached text still names the old code, so it must be built again.
  mText.Clear();
  return *this;
}

GQXLPException::~GQXLPException() = default;

const GString& GQXLPException::GetMessage() const {
  if (mText.IsEmpty()) {
    GString text = GQXCException::GetMessage();
    text += GString(" (Library Error code: ");
    text += GString(static_cast<int>(mLibraryCode));
    text += GString(")");
    if (!mLastErrorDescription.IsEmpty()) {
      text += GString(" (Last error description: ");
      text += mLastErrorDescription;
      text += GString(")");
    }
    mText = text;
  }
  return mText;
}
