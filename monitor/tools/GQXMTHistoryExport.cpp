/*
 * Writes the entries that a store reader hands out to one file, as an XML tree or as lines of
 * text. ExportHistory drives both ways: it reads entries one at a time into a single reused
 * object, turns each into an element through FileElement or into fields through
 * WriteHistoryTextLine, gathers the output in memory and passes it to WriteFile once at the end.
 * An error raised while entries are read or converted therefore comes before the target is
 * touched. Element names and column titles are looked up by number in the string table, so the
 * enum, the DTD and the element builders must change together.
 */
#include "monitor/tools/GQXMTHistoryExport.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "base/container/GTable.h"
#include "base/file/GFileSystem.h"
#include "base/locale/GLocalization.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/string/GUTF8String.h"
#include "base/time/GDateTime.h"
#include "common/job/GQXCLogHistory.h"
#include "monitor/tools/GQXMTHistoryFilter.h"
#include "monitor/tools/GQXMTHistoryStore.h"
#include "sysframework/xml/XmlDocument.h"
#include "sysframework/xml/XmlDtd.h"
#include "sysframework/xml/XmlElement.h"
#include "sysframework/xml/XmlOutStream.h"

namespace {

// These are string ids, not a private numbering: the values run on without a gap from eFiles,
// 41103500, to eBaseString, 41103538. Inserting or reordering a member shifts the ones after it
// onto other strings, and with them the names in the DTD and in the elements.
enum Name : int {
  eFiles = 41103500,
  eFile,
  eProcessingInfo,
  eInputJobName,
  eOutputJobName,
  eHotFolderName,
  eInputSubfolder,
  eStartProcessing,
  eStopProcessing,
  eProcessingTime,
  ePreflightStatus,
  eSpecialEvents,
  eSpecialEvent,
  eType,
  eDetails,
  ePDFInfo,
  eTitle,
  eAuthor,
  eSubject,
  eKeywords,
  eCreator,
  eProducer,
  eMajorPDFVersion,
  eMinorPDFVersion,
  eNrPages,
  ePreflightResult,
  eCriticalFailures,
  eErrors,
  eFixes,
  eNonCriticalFailures,
  eWarnings,
  ePreflightResultEntry,
  eLevel,
  eTypeAttribute,
  ePreflightResultEntryMessage,
  eLanguage,
  eMessage,
  eStringContext,
  eBaseString
};

// The DTD and the elements both get their names through this lookup, which is what keeps a
// declared name and a written name the same.
std::string N(int id) { return GUTF8String(GGetString(id)); }

std::string Number(int value) { return std::to_string(value); }

// The document type is fixed: the same text whatever the document holds, as the tools that read
// the exports expect it.
class HistoryDtd : public Xml::Dtd {
 public:
  HistoryDtd() : Xml::Dtd(N(eFiles)) {}
  // Builds the whole internal subset as one string. The lambdas append to text by reference, so
  // the order of the calls below is the order of the declarations.
  void write(Xml::OutStream& stream) override {
    std::string text = "<!DOCTYPE " + N(eFiles) + " [\n";
    auto repeated = [&](int element, int child) {
      text += " <!ELEMENT " + N(element) + " (" + N(child) + "*)>\n";
    };
    // Gives a comma-separated sequence, which in a DTD fixes the order as well as the set of
    // children. FileElement has to append its children in the order listed here for the output to
    // be valid.
    auto children = [&](int element, std::initializer_list<int> names) {
      text += " <!ELEMENT " + N(element) + " (";
      bool first = true;
      for (int name : names) {
        if (!first) text += ",";
        text += N(name);
        first = false;
      }
      text += ")>\n";
    };
    auto pcdata = [&](int element) { text += " <!ELEMENT " + N(element) + " (#PCDATA)>\n"; };
    auto attributes = [&](int element, std::initializer_list<int> names) {
      text += " <!ATTLIST " + N(element) + "\n";
      size_t left = names.size();
      // The counter reaches 0 at the last name, and only that one closes the declaration with ">".
      // With two names the first line ends in a plain line break and the second in ">".
      for (int name : names) text += "       " + N(name) + " CDATA #REQUIRED" + (--left == 0 ? ">\n" : "\n");
    };
    repeated(eFiles, eFile);
    children(eFile, {eProcessingInfo, ePDFInfo, ePreflightResult});
    children(eProcessingInfo, {eInputJobName, eOutputJobName, eHotFolderName, eInputSubfolder, eStartProcessing,
                               eStopProcessing, eProcessingTime, ePreflightStatus, eSpecialEvents});
    for (int name : {eInputJobName, eOutputJobName, eHotFolderName, eInputSubfolder, eStartProcessing, eStopProcessing,
                     eProcessingTime, ePreflightStatus})
      pcdata(name);
    repeated(eSpecialEvents, eSpecialEvent);
    children(eSpecialEvent, {eType, eDetails});
    pcdata(eType);
    pcdata(eDetails);
    children(ePDFInfo, {eTitle, eAuthor, eSubject, eKeywords, eCreator, eProducer, eMajorPDFVersion, eMinorPDFVersion,
                        eNrPages});
    for (int name : {eTitle, eAuthor, eSubject, eKeywords, eCreator, eProducer, eMajorPDFVersion, eMinorPDFVersion,
                     eNrPages})
      pcdata(name);
    repeated(ePreflightResult, ePreflightResultEntry);
    attributes(ePreflightResult, {eCriticalFailures, eErrors, eFixes, eNonCriticalFailures, eWarnings});
    children(ePreflightResultEntry, {ePreflightResultEntryMessage});
    attributes(ePreflightResultEntry, {eLevel, eTypeAttribute});
    children(ePreflightResultEntryMessage, {eMessage, eStringContext});
    attributes(ePreflightResultEntryMessage, {eLanguage});
    pcdata(eMessage);
    children(eStringContext, {eBaseString});
    pcdata(eBaseString);
    text += "]>";
    stream.putRawText(text);
  }
};

// The caller takes the new element and has to hang it into a tree, as nothing here deletes it.
Xml::Element* TextElement(int name, const std::string& text) {
  Xml::Element* element = new Xml::Element(N(name));
  element->setText(text);
  return element;
}

// Builds the subtree of one entry: processing information, PDF information, then the preflight
// result. The three blocks and the children inside them follow the sequences declared in
// HistoryDtd, so a field added here needs its place there too. The elements are passed to their
// parents and the finished one is returned for the caller to append.
Xml::Element* FileElement(const GQXCLogHistory& entry, const std::string& language) {
  Xml::Element* file = new Xml::Element(N(eFile));
  Xml::Element* info = new Xml::Element(N(eProcessingInfo));
  info->appendChild(TextElement(eInputJobName, GUTF8String(entry.mInputFileName)));
  info->appendChild(TextElement(eOutputJobName, GUTF8String(entry.mOutputFileName)));
  info->appendChild(TextElement(eHotFolderName, GUTF8String(entry.mHotFolderName)));
  info->appendChild(TextElement(eInputSubfolder, GUTF8String(entry.mInputSubFolder)));
  info->appendChild(TextElement(eStartProcessing, GUTF8String(FormatIsoDateTime(entry.mStartProcessing))));
  info->appendChild(TextElement(eStopProcessing, GUTF8String(FormatIsoDateTime(entry.mEndProcessing))));
  info->appendChild(TextElement(eProcessingTime, GUTF8String(FormatIsoDuration(entry.mSecondsProcessing))));
  // The XML carries the status text of the entry itself, whereas the text export writes the label
  // worked out by GetHistoryOutcomeLabel.
  info->appendChild(TextElement(ePreflightStatus, GUTF8String(entry.mPreflightStatus.ToString())));
  Xml::Element* events = new Xml::Element(N(eSpecialEvents));
  for (const GQXCLogHistory::MessagePair& event : entry.mSpecialEvents) {
    Xml::Element* one = new Xml::Element(N(eSpecialEvent));
    one->appendChild(TextElement(eType, GUTF8String(event.first.ToString())));
    one->appendChild(TextElement(eDetails, GUTF8String(event.second.ToString())));
    events->appendChild(one);
  }
  info->appendChild(events);
  file->appendChild(info);

  Xml::Element* pdf = new Xml::Element(N(ePDFInfo));
  pdf->appendChild(TextElement(eTitle, GUTF8String(entry.mTitle)));
  pdf->appendChild(TextElement(eAuthor, GUTF8String(entry.mAuthor)));
  pdf->appendChild(TextElement(eSubject, GUTF8String(entry.mSubject)));
  pdf->appendChild(TextElement(eKeywords, GUTF8String(entry.mKeywords)));
  pdf->appendChild(TextElement(eCreator, GUTF8String(entry.mCreator)));
  pdf->appendChild(TextElement(eProducer, GUTF8String(entry.mProducer)));
  pdf->appendChild(TextElement(eMajorPDFVersion, Number(entry.mMajorPDFVersion)));
  pdf->appendChild(TextElement(eMinorPDFVersion, Number(entry.mMinorPDFVersion)));
  pdf->appendChild(TextElement(eNrPages, Number(entry.mNrPages)));
  file->appendChild(pdf);

  Xml::Element* result = new Xml::Element(N(ePreflightResult));
  result->setAttribute(N(eCriticalFailures), Number(entry.mNrCriticalFailures));
  result->setAttribute(N(eErrors), Number(entry.mNrErrors));
  result->setAttribute(N(eFixes), Number(entry.mNrFixes));
  // The entry's plain failure count is the non-critical one; critical failures have their own
  // counter and attribute.
  result->setAttribute(N(eNonCriticalFailures), Number(entry.mNrFailures));
  result->setAttribute(N(eWarnings), Number(entry.mNrWarnings));
  for (const GQXCLogHistory::MessagePair& message : entry.mErrorsAndWarnings) {
    Xml::Element* one = new Xml::Element(N(ePreflightResultEntry));
    one->setAttribute(N(eLevel), "???");
    one->setAttribute(N(eTypeAttribute), "???");
    Xml::Element* text = new Xml::Element(N(ePreflightResultEntryMessage));
    text->setAttribute(N(eLanguage), language);
    text->appendChild(TextElement(eMessage, GUTF8String(message.second.ToString())));
    Xml::Element* context = new Xml::Element(N(eStringContext));
    // Looks the message's string up again by its id alone, next to the message text produced by
    // ToString above.
    context->appendChild(TextElement(eBaseString, GUTF8String(GGetString(message.second.GetStringID()))));
    text->appendChild(context);
    one->appendChild(text);
    result->appendChild(one);
  }
  file->appendChild(result);
  return file;
}

// Used for the text export only; the XML writes its dates through FormatIsoDateTime instead.
GString DateAndTime(const GDateTime& date) {
  GString text;
  GString time;
  date.FormatDate(text, false, GString());
  date.FormatTime(time, false, GString());
  text += GString(" ");
  text += time;
  return text;
}

// Tabs stand between fields and not after the last, so an empty last field shows as a tab right
// before the line end. Three fields "a", "" and "" give "a", two tabs and CR LF.
void AppendLine(GString& out, const GTable<GString>& fields) {
  for (int i = 0; i < fields.Count(); ++i) {
    if (i > 0) out += GString("\t");
    out += fields[i];
  }
  out += GString("\r\n");
}

void WriteFile(const GPathName& path, const GBuffer& bytes) {
  GWriteFileAtomically(path.GetParent(), path.GetLeafName(), bytes, true);
}

}  // namespace

// Shifts the UTC fields by the zone offset and then appends that offset. A date held as 12:30:00
// with zone +01:00 gains 3600 seconds and is written as "13:30:00+01:00". With a zone sign of 0
// there is neither shift nor suffix.
GString FormatIsoDateTime(const GDateTime& date) {
  // A date is held in UTC; written with its zone, it shows the clock time of that zone.
  struct tm fields {};
  date.ToTm(fields);
  // timegm and gmtime_r both work in UTC, so the machine's own time zone does not enter the
  // result. Going through seconds also carries the shift over midnight, month ends and year ends.
  time_t seconds = timegm(&fields);
  if (date.GetZoneSign() != 0)
    seconds += date.GetZoneSign() * (date.GetZoneHours() * 3600 + date.GetZoneMinutes() * 60);
  gmtime_r(&seconds, &fields);
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u", static_cast<unsigned>(fields.tm_year + 1900),
                static_cast<unsigned>(fields.tm_mon + 1), static_cast<unsigned>(fields.tm_mday),
                static_cast<unsigned>(fields.tm_hour), static_cast<unsigned>(fields.tm_min),
                static_cast<unsigned>(fields.tm_sec));
  GString result(text);
  if (date.GetZoneSign() != 0) {
    std::snprintf(text, sizeof text, "%s%02u:%02u", date.GetZoneSign() > 0 ? "+" : "-",
                  static_cast<unsigned>(date.GetZoneHours()), static_cast<unsigned>(date.GetZoneMinutes()));
    result += GString(text);
  }
  return result;
}

// Splits the seconds into days, hours, minutes and the rest, and writes just the parts above zero.
// For 90061 they are 1, 1, 1 and 1, giving "P1DT1H1M1S".
GString FormatIsoDuration(int64_t seconds) {
  std::string text = "P";
  const int64_t days = seconds / 86400;
  const int64_t hours = seconds / 3600 % 24;
  const int64_t minutes = seconds / 60 % 60;
  const int64_t rest = seconds % 60;
  if (days > 0) text += std::to_string(days) + "D";
  // The "T" may appear only when a time part follows, so 86400 gives "P1D". Zero seconds has to
  // show some part, as a bare "P" is not a duration; it becomes "PT0S".
  if (hours != 0 || minutes != 0 || rest != 0 || seconds == 0) {
    text += "T";
    if (hours > 0) text += std::to_string(hours) + "H";
    if (minutes > 0) text += std::to_string(minutes) + "M";
    if (rest > 0 || seconds == 0) text += std::to_string(rest) + "S";
  }
  return GString(text.c_str());
}

// Fills a table the caller can reuse, as it is emptied first. The order and number of fields must
// match the 23 column titles that ExportHistory puts in the header line, since nothing but
// position ties a value to its title.
void WriteHistoryTextLine(const GQXCLogHistory& entry, GTable<GString>& fields) {
  fields.RemoveAll();
  fields.Append(entry.mInputFileName);
  fields.Append(entry.mOutputFileName);
  fields.Append(entry.mHotFolderName);
  fields.Append(entry.mInputSubFolder);
  fields.Append(DateAndTime(entry.mStartProcessing));
  fields.Append(DateAndTime(entry.mEndProcessing));
  fields.Append(GString(entry.mSecondsProcessing));
  fields.Append(GGetString(GetHistoryOutcomeLabel(entry)));
  // All special events share one column, as "type:details" pairs joined by commas. An entry
  // without events gives an empty field, so the later columns keep their places.
  GString events;
  for (int i = 0; i < entry.mSpecialEvents.Count(); ++i) {
    if (i > 0) events += GString(",");
    events += entry.mSpecialEvents[i].first.ToString();
    events += GString(":");
    events += entry.mSpecialEvents[i].second.ToString();
  }
  fields.Append(events);
  for (int count : {entry.mNrCriticalFailures, entry.mNrErrors, entry.mNrFailures, entry.mNrFixes, entry.mNrWarnings,
                    entry.mNrPages})
    fields.Append(GString(count));
  // The list holds pointers because an initializer list of GString values would copy all six texts
  // for each entry.
  for (const GString* text : {&entry.mTitle, &entry.mAuthor, &entry.mSubject, &entry.mKeywords, &entry.mCreator,
                              &entry.mProducer})
    fields.Append(*text);
  fields.Append(GString(entry.mMajorPDFVersion));
  fields.Append(GString(entry.mMinorPDFVersion));
}

void ExportHistory(GQXMTHistoryStore& store, const GPathName& path, int kind) {
  // Tested before the reader is opened, so an unknown kind touches neither the store nor the
  // target file.
  if (kind < 0 || kind > 2) return;
  GQXMTHistoryStoreReader reader(store);
  GQXCLogHistory entry;
  if (kind == 0) {
    GString code;
    // Read once before the loop, so that every message in one file carries the same language
    // attribute.
    GLocalization::GetCurrentLanguageCode(code);
    const std::string language = GUTF8String(code);
    // The tree for the whole history stays in memory until the document is written, so the memory
    // needed grows with the number of entries.
    Xml::Element* root = new Xml::Element(N(eFiles));
    while (reader.Next(entry)) root->appendChild(FileElement(entry, language));
    Xml::Document document(root, new HistoryDtd);
    Xml::StringOutStream stream;
    document.write(stream);
    const std::string& text = stream.str();
    WriteFile(path, GBuffer(text.data(), static_cast<int>(text.size())));
    return;
  }
  GString out;
  GTable<GString> header;
  // The range is inclusive and gives 23 titles, one for each field of WriteHistoryTextLine. An
  // empty history still produces this header line.
  for (int id = 41103400; id <= 41103422; ++id) header.Append(GGetString(id));
  // The two message columns exist in kind 2 only and bring the line to 25 columns. Their ids are
  // not adjacent: 41103424 is passed over.
  if (kind == 2) {
    header.Append(GGetString(41103423));
    header.Append(GGetString(41103425));
  }
  AppendLine(out, header);
  GTable<GString> fields;
  while (reader.Next(entry)) {
    WriteHistoryTextLine(entry, fields);
    if (kind == 1) {
      AppendLine(out, fields);
      continue;
    }
    // An entry without messages still gets one line, with two empty fields that keep it at 25
    // columns; otherwise it would be missing from a kind 2 file.
    if (entry.mErrorsAndWarnings.Count() == 0) {
      fields.Append(GString());
      fields.Append(GString());
      AppendLine(out, fields);
      continue;
    }
    for (const GQXCLogHistory::MessagePair& message : entry.mErrorsAndWarnings) {
      GTable<GString> line;
      // Each message starts from a fresh copy of the entry's fields. Appending to fields itself
      // would carry the first message into the line of the second. An entry with three messages
      // gives three lines that differ in the last two columns.
      line.CopyFrom(fields);
      line.Append(message.first.ToString());
      line.Append(message.second.ToString());
      AppendLine(out, line);
    }
  }
  WriteFile(path, out.ToUTF8());
}
