/*
 * Registers the colour engine's texts with GLocalization: the error messages and, for 64 printing
 * conditions, identifiers, registry, descriptions and colour space. BCMRegisterStringTables lays
 * the condition texts out as flat lists, one block of 64 after another, and Register gives the
 * first text of each block its id. A row's position in kRows is therefore its offset in every id
 * range: row 1 (OF-COM-PO-P1-F60) is 500001, 500101, 500201, 500301 and 500401. The two row
 * functions read the same table directly.
 */
#include "colour/BCMStringTables.h"

#include <string>
#include <vector>

#include "base/locale/GBuiltInString.h"
#include "base/locale/GLocalization.h"

namespace {

// The ids are the codes of GCSimpleException, whose message is looked up by code, so a new code
// there needs a row here. 1200009 and 1200010 have no text.
const GBuiltInString kMessages[] = {
    {1200000, "An internal error has occurred during color conversion"},
    {1200001, "No Color Management support available"},
    {1200002, "Invalid color conversion engine"},
    {1200003, "The system color management could not be accessed"},
    {1200004, "Color conversion failed"},
    {1200005, "No XYZ ICC profile has been defined"},
    {1200006, "Incorrect number of input values for color conversion"},
    {1200007, "Incorrect number of decode values for color conversion"},
    {1200008, "An ICC profile could not be read"},
    {1200011, "Invalid color library file"},
};

// Repeated for each of the 64 conditions, since the registry text has an id of its own per row.
const char* const kRegistry = "http://www.color.org";

// One printing condition. Both texts must be set: BCMRegisterStringTables builds a std::string
// from each id and appends each description, which a null pointer does not allow. kRows has a
// fixed size, so raising kBCMCharacterizationCount without adding rows would leave such null
// entries, while one row too many fails to compile.
struct Row {
  const char* id;
  const char* description;
};

// The conditions of the ICC characterisation data registry.
const Row kRows[kBCMCharacterizationCount] = {
    {"CGATS TR 001", "SWOP (Publication) printing in USA"},
    {"OF-COM-PO-P1-F60", "offset commercial and specialty printing according to ISO 12647-2, positive plates, gloss-coated paper, type 1, above 70 g/m2"},
    {"OF-COM-PO-P2-F60", "offset commercial and specialty printing according to ISO 12647-2, positive plates, matte-coated paper, type 2"},
    {"OF-COM-PO-P3-F60", "offset commercial and specialty printing according to ISO 12647-2, positive plates, gloss-coated web paper, type 3"},
    {"OF-COM-PO-P4-F60", "offset commercial and specialty printing according to ISO 12647-2, positive plates, uncoated white paper, type 4"},
    {"OF-COM-NE-P1-F60", "offset commercial and specialty printing according to ISO 12647-2, negative plates, gloss-coated paper, type 1"},
    {"OF-COM-NE-P2-F60", "offset commercial and specialty printing according to ISO 12647-2, negative plates, matte-coated paper, type 2"},
    {"OF-COM-NE-P3-F60", "offset commercial and specialty printing according to ISO 12647-2, negative plates, gloss-coated web paper, type 3"},
    {"OF-COM-NE-P4-F60", "offset commercial and specialty printing according to ISO 12647-2, negative plates, uncoated white paper, type 4"},
    {"SC-GC2-CO-F30", "offset printing on supercalendered paper, gravure-comparable"},
    {"NW-NE F40", "coldset offset newspaper printing, negative plates"},
    {"FOGRA1", "offset printing, gloss-coated paper, positive plates"},
    {"FOGRA2", "offset printing, matte-coated paper, positive plates"},
    {"FOGRA3", "offset printing, light-weight coated web paper, positive plates"},
    {"FOGRA4", "offset printing, uncoated white paper, positive plates"},
    {"FOGRA5", "offset printing, uncoated yellowish paper, positive plates"},
    {"FOGRA6", "offset printing, gloss-coated paper, negative plates"},
    {"FOGRA7", "offset printing, matte-coated paper, negative plates"},
    {"FOGRA8", "offset printing, light-weight coated web paper, negative plates"},
    {"FOGRA9", "offset printing, uncoated white paper, negative plates"},
    {"FOGRA11", "offset printing, uncoated yellowish paper, negative plates"},
    {"FOGRA12", "offset printing, gloss-coated paper, 70 lines per cm"},
    {"FOGRA13", "offset printing, matte-coated paper, 70 lines per cm"},
    {"FOGRA14", "offset printing, light-weight coated paper, 70 lines per cm"},
    {"FOGRA15", "offset printing, uncoated white paper, 60 lines per cm"},
    {"FOGRA16", "offset printing, uncoated yellowish paper, 60 lines per cm"},
    {"FOGRA17", "offset printing, gloss-coated paper, stochastic screening"},
    {"FOGRA18", "offset printing, matte-coated paper, stochastic screening"},
    {"FOGRA19", "offset printing, light-weight coated paper, stochastic screening"},
    {"FOGRA20", "offset printing, uncoated white paper, stochastic screening"},
    {"FOGRA21", "offset printing, uncoated yellowish paper, stochastic screening"},
    {"FOGRA22", "offset printing, gloss-coated paper, negative plates, 70 lines per cm"},
    {"FOGRA23", "offset printing, matte-coated paper, negative plates, 70 lines per cm"},
    {"FOGRA24", "offset printing, light-weight coated paper, negative plates"},
    {"FOGRA25", "offset printing, uncoated white paper, negative plates, 60 lines per cm"},
    {"FOGRA26", "offset printing, uncoated yellowish paper, negative plates"},
    {"FOGRA27", "offset printing according to ISO 12647-2:2004, paper type 1 or 2, gloss or matte coated"},
    {"FOGRA28", "offset printing according to ISO 12647-2:2004, paper type 3, light-weight coated web"},
    {"FOGRA29", "offset printing according to ISO 12647-2:2004, paper type 4, uncoated white"},
    {"FOGRA30", "offset printing according to ISO 12647-2:2004, paper type 5, uncoated yellowish"},
    {"FOGRA31", "offset printing according to ISO 12647-2:2004, paper type 1 or 2, negative plates"},
    {"FOGRA32", "offset printing according to ISO 12647-2:2004, paper type 3, negative plates"},
    {"FOGRA33", "offset printing according to ISO 12647-2:2004, paper type 4, negative plates"},
    {"FOGRA34", "offset printing according to ISO 12647-2:2004, paper type 5, negative plates"},
    {"FOGRA35", "offset printing, super-calendered paper"},
    {"FOGRA36", "offset printing, improved newsprint"},
    {"FOGRA37", "offset printing, matte-coated paper, dot gain per ISO 12647-2"},
    {"FOGRA38", "offset printing, light-weight coated web paper, dot gain per ISO 12647-2"},
    {"IFRA22", "coldset offset newspaper printing, 22 % dot gain"},
    {"IFRA28", "coldset offset newspaper printing, 28 % dot gain"},
    {"IFRA26", "coldset offset newspaper printing, 26 % dot gain"},
    {"IFRA30", "coldset offset newspaper printing, 30 % dot gain"},
    {"JC200103", "Japan Color 2001 Coated, offset printing"},
    {"JC200104", "Japan Color 2001 Uncoated, offset printing"},
    {"JCN2002", "Japan Color 2002 Newspaper printing"},
    {"JCW2003", "Japan Color 2003 Web Coated, offset printing"},
    {"FOGRA39", "offset printing according to ISO 12647-2:2004/Amd 1, paper type 1 or 2, gloss or matte coated, 60 lines per cm"},
    {"FOGRA40", "offset printing according to ISO 12647-2:2004/Amd 1, paper type 1 or 2, stochastic screening"},
    {"EUROSB104", "Euroscale printing, coated paper"},
    {"EUROSB204", "Euroscale printing, uncoated paper"},
    {"CGATS TR 006", "commercial offset printing in the USA on grade 1 paper"},
    {"CGATS TR 003", "coldset offset newspaper printing in the USA"},
    {"CGATS TR 005", "SWOP offset printing in the USA, grade 5 paper"},
    {"CGATS TR 002", "gravure printing in the USA on grade 3 paper"},
};

// Turns one or two blocks of 64 texts into a table for the language and registers it. For the
// neutral list, text 0 gets 500000, texts 1 to 63 get -1, text 64 gets 500100 and the rest get -1
// again.
void Register(const char* code, const std::vector<std::string>& texts, int firstId, int secondId) {
  std::vector<GBuiltInString> entries;
  for (size_t i = 0; i < texts.size(); ++i) {
    // -1 marks an entry that goes on counting from the one before it, so text 5 of the first block
    // stands for firstId + 5.
    int id = -1;
    if (i == 0) id = firstId;
    // A list of just 64 texts ends at index 63 and does not reach this, so its secondId has no
    // effect.
    if (static_cast<int>(i) == kBCMCharacterizationCount) id = secondId;
    // The entry points into the string held by texts, so texts must stay unchanged until the table
    // has been registered.
    entries.push_back(GBuiltInString{id, texts[i].c_str()});
  }
  GLocalization::RegisterStringTable(code, "WinAnsiEncoding", entries.data(), static_cast<int>(entries.size()), false);
}

}  // namespace

// The row indexes the table directly and must be 0 to 63. The pointer is to a string literal and
// stays valid for the whole run.
const char* BCMCharacterizationId(int row) { return kRows[row].id; }
const char* BCMCharacterizationDescription(int row) { return kRows[row].description; }

void BCMRegisterStringTables() {
  std::vector<std::string> neutral, english, spaces;
  // Identifiers first, registry second: the order must match the two start ids given to Register
  // below.
  for (const Row& row : kRows) neutral.push_back(row.id);
  for (int i = 0; i < kBCMCharacterizationCount; ++i) neutral.push_back(kRegistry);
  for (const Row& row : kRows) english.push_back(row.id);
  // Row 0 gives "CGATS TR 001", a blank, a line feed and "SWOP (Publication) printing in USA",
  // under id 500300.
  for (const Row& row : kRows) english.push_back(std::string(row.id) + " \n" + row.description);
  // Each condition in the table counts as CMYK, so this is one block of equal texts.
  for (int i = 0; i < kBCMCharacterizationCount; ++i) spaces.push_back("CMYK");
  Register(GLocalization::kNeutral, neutral, 500000, 500100);
  Register(GLocalization::kDefault, english, 500200, 500300);
  Register(GLocalization::kNeutral, spaces, 500400, 0);
  // Each message carries its own id, so this table needs no numbering by Register, and its length
  // follows the array.
  GLocalization::RegisterStringTable(GLocalization::kDefault, "WinAnsiEncoding", kMessages,
                                     static_cast<int>(sizeof kMessages / sizeof kMessages[0]), false);
}
