/*
 * Holds the administrators' group name, read from the environment at first use and guarded by one
 * mutex, and admits a user id only through membership in that group.
 */
#include "soap/frame/GQXCPeerCheck.h"

#include <cstdlib>
#include <mutex>

namespace {

struct GroupSetting {
  std::mutex lock;
  std::string name;
  GroupSetting() {
    if (const char* value = std::getenv("QX_ADMIN_GROUP")) name = value;
  }
};

GroupSetting& Setting() {
  static GroupSetting setting;
  return setting;
}

}  // namespace

void GQXCPeerCheck::SetAdministratorsGroup(const std::string& name) {
  std::lock_guard<std::mutex> hold(Setting().lock);
  Setting().name = name;
}

std::string GQXCPeerCheck::GetAdministratorsGroup() {
  std::lock_guard<std::mutex> hold(Setting().lock);
  return Setting().name;
}

bool GQXCPeerCheck::IsUserAllowed(long user) {
  if (user == kUnknownUser) return false;
  // Works on a copy, so the lock is free during the group lookup.
  const std::string group = GetAdministratorsGroup();
  return !group.empty() && IsGroupMember(user, group);
}
