/*
 * Hands the white and black points to the base class, then copies the ranges into its table.
 */
#include "colour/BCMProfileLabColorSpace.h"

BCMProfileLabColorSpace::BCMProfileLabColorSpace(const GTable<double>& white, const GTable<double>& black,
                                                 const GTable<double>& ranges, BCMICCProfile* profile)
    : BCMCIEColorSpace(white, black), mProfile(profile) {
  mRanges.CopyFrom(ranges);
}
