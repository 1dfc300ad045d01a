#pragma once
// The document windows and document pickers register their module windows and
// pickers here; main calls it once after the base-data windows.
void InstallDocumentWindows();
