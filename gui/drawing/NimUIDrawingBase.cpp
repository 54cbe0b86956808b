/*
 * Passes drawing calls on to a platform context, turning h-first coordinates into v-first points
 * and rectangles into ones with double edges. The current transformation exists twice, here and in
 * the platform context: SetTransform pushes a new one down, and SyncTransform reads the platform's
 * back. RestoreState leaves the copy here as it is. SyncTransform restores by itself, so it takes
 * the place of RestoreState and does not follow it.
 */
#include "gui/drawing/NimUIDrawingBase.h"

#include "gui/drawing/NimUIDrawingBaseImp.h"
#include "gui/drawing/NimUIDrawingImage.h"

namespace {
NimUIDrawingRect ToDrawing(const NimUIRect& rect) {
  return NimUIDrawingRect{static_cast<double>(rect.top), static_cast<double>(rect.left),
                          static_cast<double>(rect.bottom), static_cast<double>(rect.right)};
}
}  // namespace

// Current and base start out equal, so the first SetTransform(m) gives base . base^-1 . m . base,
// which is m . base.
NimUIDrawingBase::NimUIDrawingBase(const NimUITransform& base, NimUIDrawingBaseImp* imp)
    : mCurrent(base), mBase(base), mImp(imp) {}

NimUIDrawingBase::~NimUIDrawingBase() = default;

void NimUIDrawingBase::Begin() {
  if (mImp != nullptr) mImp->Begin();
}

void NimUIDrawingBase::End() {
  if (mImp != nullptr) mImp->End();
}

void NimUIDrawingBase::SaveState() {
  if (mImp != nullptr) mImp->SaveState();
}

void NimUIDrawingBase::RestoreState() {
  if (mImp != nullptr) mImp->RestoreState();
}

void NimUIDrawingBase::SetTransform(const NimUITransform& m) {
  NimUITransform inverse;
  inverse.SetInverseOf(mBase);
  // The order of the three steps matters, because matrix products do not commute. With an identity
  // base the result is current . m, so calls accumulate: moving by 10 and then by 5 moves by 15.
  mCurrent.Concat(inverse);
  mCurrent.Concat(m);
  mCurrent.Concat(mBase);
  // The copy here is updated even without a platform context, so GetTransform still answers.
  if (mImp != nullptr) mImp->SetTransform(mCurrent);
}

void NimUIDrawingBase::SyncTransform() {
  if (mImp == nullptr) return;
  // The restore must come first; reading before it would return the transformation that is about
  // to be dropped.
  mImp->RestoreState();
  mCurrent = mImp->GetTransform();
}

void NimUIDrawingBase::MoveTo(double h, double v) {
  if (mImp != nullptr) mImp->MoveTo(NimUIPoint{v, h});
}

void NimUIDrawingBase::LineTo(double h, double v) {
  if (mImp != nullptr) mImp->LineTo(NimUIPoint{v, h});
}

void NimUIDrawingBase::SetFillColor(const NimUIThemeColor& color, double alpha) {
  if (mImp != nullptr) mImp->SetFillColor(color, alpha);
}

void NimUIDrawingBase::SetStrokeColor(const NimUIThemeColor& color, double alpha) {
  if (mImp != nullptr) mImp->SetStrokeColor(color, alpha);
}

void NimUIDrawingBase::SetLineWidth(double width) {
  if (mImp != nullptr) mImp->SetLineWidth(width);
}

void NimUIDrawingBase::DrawPath(int32_t mode) {
  if (mImp != nullptr) mImp->DrawPath(mode);
}

void NimUIDrawingBase::FillRect(const NimUIRect& rect) {
  if (mImp != nullptr) mImp->FillRect(ToDrawing(rect));
}

void NimUIDrawingBase::StrokeRect(const NimUIRect& rect) {
  if (mImp != nullptr) mImp->StrokeRect(ToDrawing(rect));
}

void NimUIDrawingBase::SetTextPosition(double h, double v) {
  if (mImp != nullptr) mImp->SetTextPosition(NimUIPoint{v, h});
}

void NimUIDrawingBase::SetFontSize(double size) {
  if (mImp != nullptr) mImp->SetFontSize(size);
}

void NimUIDrawingBase::SetFontName(const std::string& name) {
  if (mImp != nullptr) mImp->SetFontName(name);
}

void NimUIDrawingBase::SetTextBox(const NimUIRect& rect) {
  if (mImp != nullptr) mImp->SetTextBox(ToDrawing(rect));
}

void NimUIDrawingBase::DrawText(const std::u16string& text) {
  if (mImp != nullptr) mImp->DrawText(text);
}

void NimUIDrawingBase::DrawTextInRect(const std::u16string& text, const NimUIRect& rect, int32_t option1,
                                      int32_t option2) {
  if (mImp != nullptr) mImp->DrawTextInRect(text, ToDrawing(rect), option1, option2);
}

NimUIDrawingRect NimUIDrawingBase::MeasureText(const std::u16string& text) {
  // Without a platform context the caller gets a default-constructed rectangle.
  return mImp != nullptr ? mImp->MeasureText(text) : NimUIDrawingRect();
}

void NimUIDrawingBase::DrawImage(NimUIDrawingImage* image) {
  // The null target stands for drawing at the natural size.
  if (mImp != nullptr && image != nullptr && image->HasImage()) mImp->DrawImage(image, nullptr);
}

void NimUIDrawingBase::DrawImageInRect(NimUIDrawingImage* image, const NimUIRect& rect) {
  if (mImp == nullptr || image == nullptr || !image->HasImage()) return;
  const NimUIDrawingRect target = ToDrawing(rect);
  // The rectangle lives only until this method returns, so the platform context must not keep its
  // address.
  mImp->DrawImage(image, &target);
}
