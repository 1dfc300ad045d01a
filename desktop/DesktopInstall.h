#pragma once
// Registers the simple desktop, the notice board and the memo book in the window
// registry; call once at start-up.
void InstallDesktopWindows();
