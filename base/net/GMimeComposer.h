#pragma once

// The e-mail messages of the system: "multipart/mixed" with one fixed boundary, the text as a
// UTF-8 part in base64 and one base64 part per attached file. The network kit sends the header
// block as extra header lines and the message file as the body. Every line ends with CR LF.

class GBuffer;
class GOutputStream;
class GPathName;
class GString;
template <class T>
class GTable;

// The boundary of every message.
extern const char* const kGMimeBoundary;

// Replaces a group of 1 to 3 bytes by its 4 base64 characters (padded with '='); a buffer of any
// other length stays as it is.
void MimeBase64Encode(GBuffer& group);
// The text in UTF-8 and base64, as one piece however long; as an encoded word it is enclosed in
// "=?UTF-8?B?" and "?=". An empty text gives an empty result, also as an encoded word.
GBuffer MimeEncodeHeaderWord(const GString& text, bool asEncodedWord);
// "MIME-Version", "Content-Type" with the boundary, "Content-Transfer-Encoding", the preamble
// line and an empty line.
void MimeBuildHeaders(GBuffer& out);

void MimeWriteLineBreak(GOutputStream& stream);
// The text part: its base64 in lines of at most 76 characters, as mail lines must stay short.
void MimeWriteTextPart(GOutputStream& stream, const GString& text);
// One attached file: "application/pdf" for a PDF file, else "application/octet-stream" with the
// file's name; the name (an encoded word) also in the disposition. The base64 lines hold 76
// characters; the data end with one extra '=' on top of any padding, which readers of these
// messages have always received. A relative path raises 40068 after the part's boundary line;
// a file that cannot be opened or read raises the file error.
void MimeWriteAttachment(GOutputStream& stream, const GPathName& file);
void MimeWriteClosingBoundary(GOutputStream& stream);
// The whole body: the text part, the attachments in table order, the closing boundary.
void MimeWriteMessage(GOutputStream& stream, const GString& text, const GTable<GPathName>& attachments);
// The body into a file, created anew (an existing one is emptied; missing folders are made).
void MimeWriteMessageFile(const GPathName& messageFile, const GString& text, const GTable<GPathName>& attachments);
