#pragma once

class GString;
class GTextReader;
class GTextWriter;

// The text block that both dictionary classes read and write: "#BEGINDICT", one line per entry
// with key and value escaped and in double quotes, "#ENDDICT". Peers compare these files byte for
// byte, so nothing else goes into a block.
void GWriteDictionaryBegin(GTextWriter& writer);
void GWriteDictionaryEntry(GTextWriter& writer, const GString& key, const GString& value);
void GWriteDictionaryEnd(GTextWriter& writer);

// Reads one block and hands every entry to store, in file order. True when the block ended with
// a line starting with "#"; false for a missing "#BEGINDICT", a malformed entry, a blank line
// inside the block or the end of the input (entries stored before stay stored).
using GDictionaryStoreFn = void (*)(void* target, const GString& key, const GString& value);
bool GReadDictionaryBlock(GTextReader& reader, GDictionaryStoreFn store, void* target);
