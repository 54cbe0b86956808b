/*
 * Holds the report's fixed wording as a table with a row for each text and a column for each
 * language, and looks strings up in it. A language code becomes a column number through a linear
 * search over kLanguages, while the ReportText value itself serves as the row number. The enum,
 * the rows and the columns therefore have to keep the same order. All strings are static
 * constants, so returned pointers stay valid for the whole run and must not be freed.
 */
#include "platform/pdflib/CQLReportTexts.h"

namespace cql {
namespace {

struct Language {
  const char* code;
  const char* name;
};

// The first entry doubles as the fallback, since Get uses column 0 for an unknown code. A further
// language also needs the second bound of kTexts raised and a string in each row. Literals are
// split after some escapes because a hex escape swallows every hex digit behind it: "\xA7"
// directly followed by "a" would be read as one longer escape.
const Language kLanguages[] = {{"enUS", "English"},
                               {"deDE", "Deutsch"},
                               {"frFR",
                                "Fran\xC3\xA7"
                                "ais"}};

// One row per ReportText, one column per language, in the order of kLanguages.
const char* const kTexts[][3] = {
    {"Preflight report", "Preflight-Bericht", "Rapport de contr\xC3\xB4le"},
    {"File could not be processed", "Datei konnte nicht verarbeitet werden",
     "Le fichier n'a pas pu \xC3\xAAtre trait\xC3\xA9"},
    {"Document", "Dokument", "Document"},
    {"File", "Datei", "Fichier"},
    {"Date", "Datum", "Date"},
    {"Pages", "Seiten", "Pages"},
    {"PDF version", "PDF-Version", "Version PDF"},
    {"Title", "Titel", "Titre"},
    {"Job", "Auftrag", "Travail"},
    {"PDF profile", "PDF-Profil", "Profil PDF"},
    {"(no PDF profile)", "(kein PDF-Profil)", "(aucun profil PDF)"},
    {"Action lists", "Aktionslisten", "Listes d'actions"},
    {"(none)", "(keine)", "(aucune)"},
    {"Summary", "Zusammenfassung", "R\xC3\xA9sum\xC3\xA9"},
    {"Errors", "Fehler", "Erreurs"},
    {"Warnings", "Warnungen", "Avertissements"},
    {"Fixes", "Korrekturen", "Corrections"},
    {"Failures", "Ausf\xC3\xA4lle",
     "\xC3\x89"
     "checs"},
    {"Non-critical failures", "Unkritische Ausf\xC3\xA4lle",
     "\xC3\x89"
     "checs non critiques"},
    {"Results", "Ergebnisse", "R\xC3\xA9sultats"},
    {"Page", "Seite", "Page"},
    {"Document", "Dokument", "Document"},
    {"No problems were found.", "Es wurden keine Probleme gefunden.",
     "Aucun probl\xC3\xA8me n'a \xC3\xA9t\xC3\xA9 trouv\xC3\xA9."},
    {"more", "weitere", "de plus"},
    {"User information", "Benutzerinformationen", "Informations utilisateur"},
    {"Comment", "Kommentar", "Commentaire"},
    {"Session comment", "Sitzungskommentar", "Commentaire de session"},
    {"Error code", "Fehlercode", "Code d'erreur"},
    {"Page %1 of %2", "Seite %1 von %2", "Page %1 sur %2"},
    {"Remove the document's security settings and submit it again.",
     "Entfernen Sie die Sicherheitseinstellungen des Dokuments und reichen Sie es erneut ein.",
     "Supprimez la s\xC3\xA9"
     "curit\xC3\xA9 du document et soumettez-le \xC3\xA0 nouveau."},
    {"Created by", "Erstellt von", "Cr\xC3\xA9\xC3\xA9 par"},
    {"Name", "Name", "Nom"},
    {"Company", "Firma", "Soci\xC3\xA9t\xC3\xA9"},
    {"Street",
     "Stra\xC3\x9F"
     "e",
     "Rue"},
    {"City", "Ort", "Ville"},
    {"State", "Bundesland", "R\xC3\xA9gion"},
    {"Country", "Land", "Pays"},
    {"Postal code", "Postleitzahl", "Code postal"},
    {"Phone", "Telefon", "T\xC3\xA9l\xC3\xA9phone"},
    {"Fax", "Fax", "Fax"},
    {"E-mail", "E-Mail", "E-mail"},
    {"Message", "Nachricht", "Message"},
    {"Error", "Fehler", "Erreur"},
    {"Warning", "Warnung", "Avertissement"},
    {"Failure", "Ausfall",
     "\xC3\x89"
     "chec"},
    {"Non-critical failure", "Unkritischer Ausfall",
     "\xC3\x89"
     "chec non critique"},
};

// Catches a missing or surplus row at compile time, but not two rows in the wrong order.
static_assert(sizeof kTexts / sizeof kTexts[0] == static_cast<size_t>(ReportText::Count), "one row per report text");

// The comparison is exact, so "enUS" gives 0 while "enus" gives -1.
int IndexOf(const std::string& code) {
  for (int i = 0; i < CQLReportTexts::LanguageCount(); ++i)
    if (code == kLanguages[i].code) return i;
  return -1;
}

}  // namespace

int CQLReportTexts::LanguageCount() { return sizeof kLanguages / sizeof kLanguages[0]; }
// The index must lie between 0 and LanguageCount() - 1, here as in Name.
const char* CQLReportTexts::Code(int index) { return kLanguages[index].code; }
const char* CQLReportTexts::Name(int index) { return kLanguages[index].name; }
bool CQLReportTexts::IsSupported(const std::string& code) { return IndexOf(code) >= 0; }

// An unknown code such as "itIT" gives index -1 and so column 0: with ReportText::Errors this
// reads row 14, column 0, "Errors". ReportText::Count is one past the last row and must not be
// passed.
const char* CQLReportTexts::Get(const std::string& language, ReportText text) {
  const int index = IndexOf(language);
  return kTexts[static_cast<int>(text)][index < 0 ? 0 : index];
}

}  // namespace cql
