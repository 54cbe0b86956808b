#pragma once

class GString;

// The UTF-8 bytes of the text, scrambled, as two lower-case hexadecimal digits per byte followed
// by ">" (the empty text gives ">" alone). The result is ASCII.
GString GScrambleToHex(const GString& text);
