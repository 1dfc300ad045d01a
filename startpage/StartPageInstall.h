#pragma once
// Registers the start page with the window registry, so the main window opens it at
// its first show and by "导航窗体".
void InstallStartPage();
