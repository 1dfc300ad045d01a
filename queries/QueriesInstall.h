#pragma once
// The query windows register their descriptors here; main calls it once after the
// document windows.
void InstallQueryWindows();
