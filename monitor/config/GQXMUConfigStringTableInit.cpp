/*
 * Supplies the English texts of the configuration windows and gives access to them by number. The
 * table pairs each id with its text, GQXMURegisterConfigStrings hands it to the localization
 * library together with its length, and GQXMUText fetches a text by id through the widget helpers.
 * Windows therefore deal in ids and don't touch the table directly. Registration has to run before
 * a window asks for these texts. Texts come back as they are stored, so a caller fills in their
 * placeholders itself, for which GQXMUFormat takes the same "%1" form.
 */
#include "monitor/config/GQXMUConfigStringTableInit.h"

#include "base/locale/GLocalization.h"
#include "monitor/config/GQXMUEditorStrings.h"
#include "monitor/widgets/GauWidgetHelpers.h"

// The ids ascend and none occurs twice; keep both when adding a row, since a second text for an id
// would not replace the first. Equal texts under different ids, such as "File Cleanup" at 41003005
// and 41003350, are separate entries, so a change to one leaves the other. Long texts are split
// into literals that the compiler joins with nothing between them, so the blank at a break must
// stand inside a piece. Texts are bytes in WinAnsiEncoding, where \x92 is the curly apostrophe; a
// character typed as UTF-8 would not fit the encoding named at registration.
const GBuiltInString GQXMUConfigStringTableInit[] = {
    {41000400, "Lock Settings"},
    {41000401, "Unlocked"},
    {41000402, "Locked"},
    {41000403, "Password"},
    {41000404, "Confirm Password"},
    {41000405, "This instance of Quarrix Server Monitor is currently locked for editing"},
    {41000409, "The password you entered is incorrect\n"},
    {41000410, "Passwords do not match"},
    {41001827, "Select a folder"},
    {41003000, "Corvane Quarrix Server Preferences"},
    {41003001, "Folders"},
    {41003002, "Measurement Units"},
    {41003003, "Languages"},
    {41003004, "Processing"},
    {41003005, "File Cleanup"},
    {41003007, "Fonts"},
    {41003008, "Databases"},
    {41003009, "Color Management"},
    {41003010, "E-Mail"},
    {41003011, "Updates"},
    {41003012, "Personal Info"},
    {41003013, "Messages"},
    {41003014, "General"},
    {41003015, "The preferences could not be saved."},
    {41003016,
     "The preferences could not be saved. Please check if the Watchdog and all other Quarrix Server components are "
     "running."},
    {41003100, "Temporary files folder (requires restart)"},
    {41003101, "Quarantined files folder"},
    {41003102, "Log files folder"},
    {41003104,
     "The temporary files location is not valid. It must exist on a local drive; it may not be a network drive or an "
     "external device such as a DVD drive. Press Use Default to use the default location, or Correct Manually to enter "
     "the location yourself."},
    {41003105, "Incorrect path: you have no write permissions to this folder or the system temp folder."},
    {41003106, "Unable To Change Folder"},
    {41003107, "Quarrix Server failed to create the specified folder"},
    {41003108, "Correct Manually"},
    {41003150, "Measurement units for viewing"},
    {41003151, "Default measurement units"},
    {41003175, "Viewing language (requires restart)"},
    {41003176, "Default language"},
    {41003200, "Time Interval"},
    {41003201, "Check hot folders every %1 seconds"},
    {41003205, "Background Processing"},
    {41003206, "When exiting Quarrix Server"},
    {41003207, "Always continue processing in the background"},
    {41003208, "Stop processing"},
    {41003209, "Ask the user"},
    {41003210, "Concurrent Processing"},
    {41003211, "Concurrently process %1 files"},
    {41003212, "Process files only after %1 seconds"},
    {41003225, "Font Folders"},
    {41003250, "PDF Profile Databases"},
    {41003251, "Show local PDF Profile database"},
    {41003252, "Show additional PDF Profile databases"},
    {41003253, "Action List Databases"},
    {41003254, "Show local Action List database"},
    {41003255, "Show additional Action List databases"},
    {41003256, "Select an Action List databases folder"},
    {41003257, "Select a PDF Profile databases folder"},
    {41003300, "Outgoing SMTP Server"},
    {41003301, "Name"},
    {41003302, "Port"},
    {41003303, "User name"},
    {41003304, "Password"},
    {41003305, "Quarrix Server Administrator"},
    {41003306, "When a special event occurs, send e-mail to:"},
    {41003350, "File Cleanup"},
    {41003351, "Files will be deleted after %1 days"},
    {41003352, "Files will be deleted when the size of files in a hot folder exceeds %1 MB"},
    {41003353, "Files will be deleted when the number of files in a hot folder exceeds %1"},
    {41003354, "Apply these file deletion rules to files in the following output folders:"},
    {41003355, "Reports"},
    {41003356, "Non-PDF documents"},
    {41003357, "Processed PDFs"},
    {41003358, "Original PDFs"},
    {41003359, "History Logs"},
    {41003360, "Remove logs older than %1 days"},
    {41003361, "Log history"},
    {41003362, "Special Event Logs"},
    {41003363, "Also delete empty subfolders in the specified output folders"},
    {41003450, "Check for application updates"},
    {41003452, "SMTP server name has not been specified in the E-mail category"},
    {41003453, "E-mail address has not been specified in the E-mail category"},
    {41003454, "If an application update is found"},
    {41003455, "Send mail to admin"},
    {41003456, "Notify me in the application"},
    {41003500, "Disable all warning messages"},
    {41003501, "Reset All Messages"},
    {41003600, "In this category you can change general options, like measurement units and warning messages."},
    {41003601,
     "Define the default measurement units. They are used on the processing side of Quarrix Server, for example for "
     "the units in the PDF and XML reports."},
    {41003602,
     "Define the measurement units for viewing. They are used on the viewing side of Quarrix Server, for example in "
     "the editor panels such as the PDF Profile editor."},
    {41003603, "Enable this option to switch off all messages that offer a \"Don't ask again\" option."},
    {41003604, "Click this button to show again the messages that you switched off one by one."},
    {41003605, "In this category you can define the languages used for processing and logging."},
    {41003606,
     "Define what language you wish to default to. The default language is used on the processing side of Quarrix "
     "Server. Practically speaking, this means the language used in the e-mail notification for special events and for "
     "application updates. It is also the default choice for the PDF or XML report."},
    {41003607,
     "Define what language you wish to view Quarrix Server in. The viewing language is used on the viewing side of "
     "Quarrix Server. Practically speaking, this means the language used in the Quarrix Server Monitor and all of the "
     "panels that are accessible from within the Monitor, as well as the special events log file. "},
    {41003608,
     "In this category you can specify the folders where temporary files, quarantined files and log files are stored."},
    {41003609,
     "Specify the folder in which Quarrix Server has to store the temporary files. These are files which need to be "
     "generated during processing. Either use the default location, or select a folder of your choice. Make sure that "
     "this location exists on a local drive. No network drives or external devices such as DVD drives can be selected. "
     "Also check that you have sufficient permissions to access this folder."},
    {41003610,
     "Specify the folder in which Quarrix Server has to store the quarantined files. These are files which Quarrix "
     "Server is unable to process due to severe file related problems. Check that you have sufficient permissions to "
     "access this folder and that you have sufficient disk space available on this drive."},
    {41003611,
     "Specify the folder in which Quarrix Server has to store the special events log files. These are files which "
     "contain information about the special events thay may occur in Quarrix Server. Check that you have sufficient "
     "permissions to access this folder."},
    {41003612, "In this category you can specify settings which affect processing in general."},
    {41003613, "Define how often input folders must be checked for new files."},
    {41003615,
     "Define whether you want to keep track of the completed jobs or not, and if so, how long these history logs need "
     "to be stored. By enabling 'Log history' you will be able to see a detail of the completed jobs in the History "
     "section of the Quarrix Server Monitor. It is possible to enable or disable History Logging in the hot folder as "
     "well; in that case the hot folder setting takes precedence over the general preference."},
    {41003616,
     "Define how long special event logs need to be stored. These are files which contain information about the "
     "special events thay may occur in Quarrix Server."},
    {41003617, "In this category you can specify rules for automatic deletion of files after processing."},
    {41003618,
     "Define if files have to be deleted after a number of days, if they exceed a number of megabytes or if the number "
     "of files gets too high. Numbers are counted per hot folder."},
    {41003619,
     "Define if files have to be deleted after a number of days, if they exceed a number of megabytes or if the number "
     "of files gets too high. Numbers are counted per hot folder."},
    {41003620,
     "Define if files have to be deleted after a number of days, if they exceed a number of megabytes or if the number "
     "of files gets too high. Numbers are counted per hot folder."},
    {41003621, "Select the file type or file types file cleanup has to be applied to."},
    {41003622,
     "Only subfolders of the output folders marked for file cleanup are deleted, as soon as they are found empty. "
     "Deleting empty subfolders of the input folder is a setting of each hot folder."},
    {41003623,
     "In this category you can define additional font folders that should be used by all of the hot folders when "
     "processing files. Fonts will be searched in the font folder of your system first, then in the font folders "
     "defined in the Quarrix Server preferences, and finally in the hot folder specific font folders."},
    {41003624, "Click this button to browse to a location you want to add as an additional font folder."},
    {41003625, "Click this button if you want to remove the selected location from the additional font folders list."},
    {41003626,
     "In this category you can define what PDF Profile and Action List databases to show in the control panels."},
    {41003627,
     "The PDF Profile control panel always shows the global PDF Profiles database, which is installed on a default "
     "location on this machine, accessible to all users. Enable this option if you also want to show the local PDF "
     "Profiles database in the PDF Profile control panel. This database is user specific  and not accessible to the "
     "other users on the machine."},
    {41003628,
     "The PDF Profile control panel always shows the global PDF Profiles database, which is installed on a default "
     "location on this machine, accessible to all users. Enable this option if you also want to show additional PDF "
     "Profiles databases in the PDF Profile control panel. An additional database can be any set of PDF Profiles on a "
     "location you can browse to."},
    {41003629,
     "The Action List control panel always shows the global Action Lists database, which is installed on a default "
     "location on this machine, accessible to all users. Enable this option if you also want to show the local Action "
     "Lists database in the Action List control panel. This database is user specific and not accessible to the other "
     "users on the machine."},
    {41003630,
     "The Action List control panel always shows the global Action Lists database, which is installed on a default "
     "location on this machine, accessible to all users. Enable this option if you also want to show additional Action "
     "Lists databases in the Action List control panel. An additional database can be any set of Action Lists on a "
     "location you can browse to."},
    {41003631, "Click this button to add a folder to the list of additional databases."},
    {41003632, "Click this button to remove a folder from the list of additional databases."},
    {41003633,
     "A color management system (CMS) is designed to reconcile the different color capabilities of scanners, monitors, "
     "printers and printing presses, so that colors look the same on every device."},
    {41003649, "In this category you can check or modify the e-mail settings."},
    {41003650,
     "Define the name and port for your outgoing mail. You can find this information in your e-mail application or "
     "contact your System Administrator for assistance."},
    {41003651, "Define the user name and password, if any."},
    {41003652,
     "Define to whom Quarrix Server sends an e-mail when a special event occurs. You can enter several addresses."},
    {41003653, "Use this category to enter your personal information."},
    {41003654, "In this category you can specify how you want Quarrix Server to handle application updates."},
    {41003655,
     "You can specify how frequently you want Quarrix Server to check the Corvane Web site for updates of Quarrix "
     "Server.\n- If you do not want Quarrix Server to check for updates automatically at regular intervals, you can "
     "choose to check manually. You can always check for updates of Quarrix Server at a convenient moment, simply by "
     "choosing Help > Check for updates."},
    {41003656,
     "When an update for Quarrix Server is found, a notification is shown. Here you can select how frequently you want "
     "to see this notification."},
    {41003657,
     "Click this button to show or hide the help area, in which the help of the item under the mouse pointer is "
     "shown."},
    {41003658, "Press Apply to confirm the current preferences without closing the Quarrix Server Preferences panel."},
    {41003659, "Press OK to confirm the current preferences and close the Quarrix Server Preferences panel."},
    {41003660, "Press Cancel to ignore any changes to the preferences and restore the previously saved preferences."},
    {41003661, ""},
    {41003662, "Define how many files will be processed at the same time"},
    {41003663,
     "The time which newly arrived files must be stable before they are processed, to avoid picking up a new file "
     "before it has been completely written. Quarrix Server ensures that the size of the file hasn\x92"
     "t changed for at least this amount of time before processing the file"},
    {41003664, "When an update for Quarrix Server is found, a notification email is sent to the administrator"},
    {41004200, "Next"},
    {41004201, "Previous"},
    {41004202, "Import"},
    {41004210, "Import Hot Folder: Importing %1"},
    {41004211, "Import Hot Folder: Importing %1 Files"},
    {41004212, "%1 (%2 of %3) "},
    {41004213, "Import Hot Folder"},
    {41004214, "%1 Resources"},
    {41004215, "%1 Folders"},
    {41004220, "Processing data ..."},
    {41004230, "Could not import %1:"},
    {41004231, "%1, %2"},
    {41004232, "Not an Corvane Hot Folder"},
    {41004233, "Read access denied"},
    {41004234,
     "This hot folder was exported from a later version of the software and cannot be understood by this version."},
    {41004240,
     "%1 cannot be fully understood by this version of the software. The hot folder will be imported but some settings "
     "will be lost."},
    {41004250, "Save all resources to %1%2"},
    {41004251, "Only save resources to this location if these resources do not exist on the system yet: %1%2"},
    {41004252, "Type"},
    {41004253, "Name"},
    {41004254, "Location"},
    {41004255, "Action List"},
    {41004256, "PDF Profile"},
    {41004257, "ICC profile"},
    {41004258, "(name unknown)"},
    {41004260, "Current base folder: %1"},
    {41004261, "Remap base folder to %1%2"},
    {41004262, "Create following folders:"},
    {41004263, "Create"},
    {41004264, "Folder Type"},
    {41004265, "Path"},
    {41004270, "Importing the hot folders ..."},
    {41004280, "Hot folder %1 has been imported"},
    {41004281, "The hot folders have been imported"},
    {41004282, "Don't forget to install the ICC profiles on your system !"},
    {41004283, "Open hot folder editor"},
    {41004284, "Open all %1 hot folder editors"},
    {41004285, "There were no hot folders to be imported"},
    {41004290, "Canceling Import Wizard"},
    {41004291, "Do you wish to import the hot folders you already configured?"},
    {41004292, "Return to wizard"},
    {41004293,
     "Click Yes if you only want to cancel the import of the remaining Corvane Hot Folders. All completed imports will "
     "still be executed.\nClick No if you don't want to import any of the selected Corvane Hot Folders.\nClick Cancel "
     "to return to the wizard and continue importing."},
    {41104000, "Default language"},
    {41104001, "Default measurement units"},
};

// The size of the whole array divided by that of one entry gives the number of rows, so a new row
// is counted without any change here: entries of 16 bytes in three rows would give 48 / 16 = 3.
// This must stay in the same file as the table and below it, because sizeof needs the complete
// array and can't work on a declaration without a length. The cast turns the unsigned result into
// the int that the constant is declared as.
const int GQXMUConfigStringTableInitCount =
    static_cast<int>(sizeof(GQXMUConfigStringTableInit) / sizeof(GQXMUConfigStringTableInit[0]));

// The order of the two steps matters: as the first text of an id stays, an id found in both tables
// keeps the editor's text. The array and its count must be passed together, since the array
// reaches the call as a bare pointer that carries no length. The table is a global constant, so
// that pointer stays valid for the whole run of the program. The encoding name has to match the
// bytes of the table, and the language code its English texts.
void GQXMURegisterConfigStrings() {
  // The folder, outcome and button texts the configuration windows share with the hot folder
  // editor are the editor's table's.
  GQXMUEditorStringsInit();
  // Registering again adds only the texts a base library that stopped and started has forgotten:
  // the first text of an id stays.
  GLocalization::RegisterStringTable("enUS", "WinAnsiEncoding", GQXMUConfigStringTableInit,
                                     GQXMUConfigStringTableInitCount, false);
}

// The id is passed on unchecked and nothing is kept between calls, so each call looks the text up
// again. Placeholders are still in the result: id 41003211 gives "Concurrently process %1 files"
// in English, and GQXMUFormat with GQXMUDecimalText(4) as its argument makes that "Concurrently
// process 4 files". Pass numbers and names in that way and don't join pieces of text, because
// another language may need the placeholder in a different position.
std::u16string GQXMUText(int32_t stringID) { return GauLocalizedString(stringID); }
