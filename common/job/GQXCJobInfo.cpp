/*
 * Copies and assigns a job member by member, so a member added to the class must be added to both
 * lists or copies lose it.
 */
#include "common/job/GQXCJobInfo.h"

// The job id is the one member of a built-in type; the others are classes that construct
// themselves.
GQXCJobInfo::GQXCJobInfo() : mJobID(0) {}

GQXCJobInfo::GQXCJobInfo(const GQXCJobInfo& other)
    : mHotFolderID(other.mHotFolderID),
      mHotFolderName(other.mHotFolderName),
      mLinkLocation(other.mLinkLocation),
      mFileToProcess(other.mFileToProcess),
      mProcessData(other.mProcessData),
      mUserInformation(other.mUserInformation),
      mBaseInputLocation(other.mBaseInputLocation),
      mJobID(other.mJobID) {}

GQXCJobInfo& GQXCJobInfo::operator=(const GQXCJobInfo& other) {
  if (this == &other) return *this;
  mHotFolderID = other.mHotFolderID;
  mHotFolderName = other.mHotFolderName;
  mLinkLocation = other.mLinkLocation;
  mFileToProcess = other.mFileToProcess;
  mProcessData = other.mProcessData;
  mUserInformation = other.mUserInformation;
  mBaseInputLocation = other.mBaseInputLocation;
  mJobID = other.mJobID;
  return *this;
}

GQXCJobInfo::~GQXCJobInfo() = default;
