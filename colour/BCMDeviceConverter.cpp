/*
 * Converts colours between gray, RGB and CMYK and applies the caller's functions to them. Run
 * checks the count, puts the values through the functions of the source family and only then
 * changes the family, so the functions see source components. Results gather in a local table and
 * reach the output last.
 */
#include "colour/BCMDeviceConverter.h"

#include <algorithm>

namespace {

double Clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

int Components(int family) { return family == kBCMGrayFamily ? 1 : family == kBCMRGBFamily ? 3 : 4; }

}  // namespace

void BCMApplyDeviceFunctions(int family, const GTable<double>& input, const BCMFunctionList& functions,
                             GTable<double>& output) {
  const int count = functions.Count();
  output.CopyFrom(input);
  // The values are already copied at this point, so an unsupported number of functions leaves a
  // plain copy.
  if (count != 1 && count != 4) return;
  const int n = Components(family);
  for (int i = 0; i < output.Count(); ++i) {
    const int component = i % n;
    double& v = output[i];
    if (family == kBCMGrayFamily) {
      v = BCMEvaluate(*functions[count == 1 ? 0 : 3], v);
    } else if (family == kBCMRGBFamily) {
      v = BCMEvaluate(*functions[count == 1 ? 0 : component], v);
    } else {
      // Whether K should take the fourth function is open; the first is kept for it.
      const int which = count == 1 || component == 3 ? 0 : component;
      // The function works on the complement of the ink: with f(x) = x * x, an ink of 0.25 becomes
      // 1 - 0.75 * 0.75 = 0.4375.
      v = 1 - BCMEvaluate(*functions[which], 1 - v);
    }
  }
}

// A list of two or three functions makes the step count as needed too, although
// BCMApplyDeviceFunctions then changes nothing.
bool BCMDeviceConverter::IsNeeded(const BCMFunctionList& functions) const {
  return mSource != mTarget || functions.Count() > 0;
}

void BCMDeviceConverter::Run(const GTable<double>& input, const BCMFunctionList& functions,
                             const BCMFunction* undercolourRemoval, const BCMFunction* blackGeneration,
                             GTable<double>& output) {
  // Gray has one component per colour, so every count fits and no check is needed.
  if (mSource != kBCMGrayFamily) BCMCheckInputCount(input.Count(), Components(mSource));
  GTable<double> applied;
  const GTable<double>* values = &input;
  if (functions.Count() > 0) {
    ApplyFunctions(input, functions, applied);
    values = &applied;
  }
  if (mSource == mTarget) {
    // The values may be the output itself when the caller passed one table for both.
    if (values != &output) output.CopyFrom(*values);
    return;
  }
  // Collecting into a separate table keeps the input readable to the end when the caller passes
  // one table for both.
  GTable<double> result;
  const GTable<double>& v = *values;
  const int n = Components(mSource);
  for (int i = 0; i + n <= v.Count(); i += n) {
    if (mSource == kBCMGrayFamily) {
      const double g = v[i];
      if (mTarget == kBCMRGBFamily) {
        result.Append(g);
        result.Append(g);
        result.Append(g);
      } else {
        const double cmyk[4] = {0, 0, 0, 1 - g};
        result.AppendRange(cmyk, 4);
      }
    } else if (mSource == kBCMRGBFamily) {
      const double r = v[i], g = v[i + 1], b = v[i + 2];
      if (mTarget == kBCMGrayFamily) {
        result.Append(0.3 * r + 0.59 * g + 0.11 * b);
      } else {
        double c = 1 - r, m = 1 - g, y = 1 - b;
        // The gray part shared by all three inks moves to black. Without functions, RGB (0.2, 0.5,
        // 0.6) gives inks (0.8, 0.5, 0.4), k0 = 0.4 and the result (0.4, 0.1, 0, 0.4).
        const double k0 = std::min(c, std::min(m, y));
        const double u = undercolourRemoval != nullptr ? BCMEvaluate(*undercolourRemoval, k0) : k0;
        c = Clamp01(c - u);
        m = Clamp01(m - u);
        y = Clamp01(y - u);
        // Black generation starts from k0, not from the amount removed, so the two functions do
        // not affect each other.
        const double k = blackGeneration != nullptr ? Clamp01(BCMEvaluate(*blackGeneration, k0)) : k0;
        const double cmyk[4] = {c, m, y, k};
        result.AppendRange(cmyk, 4);
      }
    } else {
      const double c = v[i], m = v[i + 1], y = v[i + 2], k = v[i + 3];
      if (mTarget == kBCMGrayFamily) {
        // Ink sums can pass 1 and are capped before the complement: (0.5, 0, 0, 0.5) gives 1 -
        // 0.65 = 0.35, while a sum of 1.2 gives 0 instead of a negative gray.
        result.Append(1 - std::min(1.0, 0.3 * c + 0.59 * m + 0.11 * y + k));
      } else {
        result.Append(1 - std::min(1.0, c + k));
        result.Append(1 - std::min(1.0, m + k));
        result.Append(1 - std::min(1.0, y + k));
      }
    }
  }
  output.CopyFrom(result);
}
