#pragma once
// Registers the windows of the counter back office.
void InstallCounterOfficeWindows();
