#pragma once

class GQXCJobStatusInfo;

// What a job wrote into a hot folder takes the modes that hot folder grants, whatever the
// process's umask (a server process makes its own files private): a folder the processor made
// below an output, report or original folder gets that folder's mode, and the processed file,
// the reports and the filed original get the read and write bits of the folder they lie in
// (0644 in a 0755 folder, 0660 in a 0770 one). Only what the processor's own user owns is
// changed; every step below the hot folder's folder is opened without following links.
void GQXLPGrantOutputModes(const GQXCJobStatusInfo& statusInfo);
