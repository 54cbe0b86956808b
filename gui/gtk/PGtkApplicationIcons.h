#pragma once

// The program's icon, in every size the resources hold ("ApplicationIcon<size>" of the
// application's image group), becomes the default icon of its windows: the window manager's title
// bar and task switcher show it, and the framework's alerts take it as the program's icon. Tried
// again with each new window until the resources are there, then kept.
void PGtkInstallApplicationIcons();
