#pragma once

// One entry of a built-in string table as the modules compile it in: an id of -1 stands for the
// previous entry's id plus 1; the text is a zero-terminated byte string in the table's encoding
// (or pairs of hexadecimal digits when the table is registered as hexadecimal).
struct GBuiltInString {
  int id;
  const char* text;
};
