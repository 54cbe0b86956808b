/*
 * Forwards form posts to a web poster that it obtains from the installed component factory and
 * deletes itself. A null poster ends the construction with an exception, so the other methods use
 * mPoster unchecked.
 */
#include "base/net/GWebPostSender.h"

#include "base/error/GException.h"
#include "base/net/GNetComponentFactory.h"
#include "base/net/GWebPosterBase.h"

GWebPostSender::GWebPostSender() : mPoster(GNetComponentFactory::Require().CreateWebPoster()) {
  if (mPoster == nullptr) throw GMemoryException();
}

GWebPostSender::~GWebPostSender() { delete mPoster; }

void GWebPostSender::SetURL(const GString& url) { mPoster->SetURL(url); }

void GWebPostSender::SetFormFields(const GTable<GNetFormField>& fields) { mPoster->SetFormFields(fields); }

void GWebPostSender::PostFormToFile(const GPathName& file, GProgressReport* progress) {
  mPoster->PostFormToFile(file, progress);
}
