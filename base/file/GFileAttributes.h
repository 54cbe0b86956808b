#pragma once

class GDateTime;
class GPathName;

// File attribute bits, as Windows numbers them. Read-only is a file without any write
// permission; hidden is a name beginning with '.'. Only read-only can be changed.
enum {
  kGFileAttributeReadOnly = 0x01,
  kGFileAttributeHidden = 0x02,
  kGFileAttributeDirectory = 0x10,
  kGFileAttributeArchive = 0x20,
  kGFileAttributeReparsePoint = 0x400,  // a symbolic link
};

int GGetFileAttributes(const GPathName& path, bool followShortcut);
// True when any bit of the mask is set.
bool GTestFileAttributes(const GPathName& path, int mask, bool followShortcut);
// Sets or clears the bits of the mask; a change of a bit other than read-only raises error 50.
void GChangeFileAttributes(const GPathName& path, int mask, bool set, bool followShortcut);
bool GIsHidden(const GPathName& path);
void GSetReadOnly(const GPathName& path, bool readOnly);

// File times to the second, as UTC fields; the zone of the date stays as it is. The creation time
// is the birth time where the file system keeps one, else the modification time.
void GGetFileTime(const GPathName& path, bool creation, GDateTime& out);
void GGetCreationTime(const GPathName& path, GDateTime& out);
void GGetModificationTime(const GPathName& path, GDateTime& out);
// Sets the modification time (with 777 milliseconds, as the time was always written). The file
// systems here cannot set a birth time: asking for the creation time raises error 50.
void GSetFileTime(const GPathName& path, bool creation, const GDateTime& time);
