/*
 * Holds the module's built-in texts as two arrays of number and text, with a count for each.
 * GabStartup hands arrays and counts to GLocalization, and the about box and the splash window ask
 * for their texts by number. The numbers are therefore shared with the constants in those sources:
 * an entry may change its words freely, but its number only together with its users.
 */
#include "monitor/widgets/GabStringTableInit.h"

const GBuiltInString GabStringTableInit[] = {
    // The about box.
    {250, "Product:"},
    {251, "support@corvane.example"},
    {252, "mailto:support@corvane.example"},
    {253, "www.corvane.example"},
    {254, "https://www.corvane.example/"},
    {255, "Corvane Software GmbH\nHafenstrasse 12\n20457 Hamburg\nGermany"},
    {256, "T:\nF:"},
    {257, "+49 40 000000-0\n+49 40 000000-9"},
    {258, "Corvane Software Inc.\n100 Harbor Street, Suite 200\nBoston, MA 02110\nUSA"},
    {259, "+1 617 000-0000\n+1 617 000-0009"},
    {260, "Copyright \xA9 Corvane Software. All rights reserved."},
    {295, "Mention this information when contacting Corvane Support."},
    {296, "Copy to Clipboard"},
    {2415, "Copyright \xA9 Corvane Software. All rights reserved."},
    {2416,
     "This product uses the following libraries and material:\n\n"
     "gSOAP, Copyright \xA9 Robert A. van Engelen, Genivia Inc.\n"
     "SQLite, in the public domain.\n"
     "zlib, Copyright \xA9 Jean-loup Gailly and Mark Adler.\n"
     "minizip, Copyright \xA9 Gilles Vollant.\n"
     "libpng, Copyright \xA9 the PNG Reference Library Authors.\n"
     "Little CMS, Copyright \xA9 Marti Maria Saguer.\n"
     "libcurl, Copyright \xA9 Daniel Stenberg.\n"
     "qpdf, Copyright \xA9 Jay Berkenbilt.\n"
     "GTK, Copyright \xA9 the GTK Team.\n"},
    {2516, "About %1"},
    {2517, "Quit"},
    {2580, "About"},
    {2582, "Copyrights"},
    {2583, "Support Info"},
    // The splash screen.
    {3950, "Version:"},
    // The personal and system information tabs.
    {106001, "Personal"},
    {106002, "System"},
    {106101, "Name"},
    {106103, "Company"},
    {106105, "Street address"},
    {106107, "City"},
    {106109, "State/Prov."},
    {106111, "Postal code"},
    {106113, "Country"},
    {106115, "Phone"},
    {106117, "Fax"},
    {106119, "E-mail"},
    {106121, "Message"},
    {106513, "-"},
    {106521, "System Info"},
    {106522, "Logon name"},
    {106524, "Network name"},
    {106526, "Ethernet address"},
    // The update check.
    {2500000, "Check for application updates"},
    {2500001, "If an application update is found"},
    {2500100, "Every time the application is launched"},
    {2500101, "Every day"},
    {2500102, "Every week"},
    {2500103, "Every month"},
    {2500104, "Manually"},
    {2500150, "Notify me each time the application is launched"},
    {2500151, "Notify me once a day"},
    {2500152, "Notify me once a week"},
    {2500153, "Notify me once a month"},
    {2500154, "Notify me once"},
    {2501000, "Corvane Quenby PDF Update Check"},
    {2501001, "Stop checking for updates"},
    {2501002, "%1 Update Check"},
    {2502000, "An error occurred while checking whether an update is available."},
    {2502001, "Could not connect to the %1 Web site."},
    {2502002, "Please check your internet connection."},
    {2608,
     "Host could not be found. The host server might be temporarily unavailable. Please also check your "
     "Internet connection."},
};
// Counted here, where the array's size is known: the header declares it without one, so sizeof
// would not compile elsewhere. New entries are counted without further work.
const int GabStringTableInitCount = static_cast<int>(sizeof(GabStringTableInit) / sizeof(GabStringTableInit[0]));

// The header's extern declarations give these const arrays external linkage; without that include
// GabStartup could not link to them.
const GBuiltInString GabNeutralStringTableInit[] = {
    {210, "%1"},
};
const int GabNeutralStringTableInitCount =
    static_cast<int>(sizeof(GabNeutralStringTableInit) / sizeof(GabNeutralStringTableInit[0]));
