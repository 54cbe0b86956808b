#pragma once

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

// A file time as UTC calendar fields.
struct GFileTimeFields {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

int GGetFileAttributes(const GPathName& path, bool followShortcut);
// True when any bit of the mask is set.
bool GTestFileAttributes(const GPathName& path, int mask, bool followShortcut);
// Sets or clears the bits of the mask; a change of a bit other than read-only raises error 50.
void GChangeFileAttributes(const GPathName& path, int mask, bool set, bool followShortcut);
bool GIsHidden(const GPathName& path);
void GSetReadOnly(const GPathName& path, bool readOnly);

// The creation time is the birth time where the file system keeps one, else the modification
// time.
void GGetFileTime(const GPathName& path, bool creation, GFileTimeFields& out);
void GGetCreationTime(const GPathName& path, GFileTimeFields& out);
void GGetModificationTime(const GPathName& path, GFileTimeFields& out);
// Sets the modification time (with 777 milliseconds, as the time was always written). The file
// systems here cannot set a birth time: asking for the creation time raises error 50.
void GSetFileTime(const GPathName& path, bool creation, const GFileTimeFields& time);
