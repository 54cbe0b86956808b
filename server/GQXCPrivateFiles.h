#pragma once

// Every file a server process makes is its own alone, whatever umask it was started with: new
// files 0600 and new folders 0700 (the session file, the history database and error log, hot
// folder definitions, clean data, quarantined copies of users' documents, dumps). Called first
// thing by each server program; the processes the watchdog starts inherit it. What a library
// processor writes into a hot folder gets the modes that folder grants instead (see
// GQXLPGrantOutputModes).
void GQXCKeepServerFilesPrivate();
