#pragma once
// The pickers of a query window's filter edits, by the edit's HelpContext: each opens
// its pick dialog (the typed text is not used) and writes the picked name into every
// edit of the window with that HelpContext; a cancel empties them (and, for the
// category trees, the held category code).
//
// | 1 supplier | 2 customer | 3 store | 4 account | 5 department | 6 salesman | 7 goods |
// | 8 supplier category | 9 customer category | 10 goods category | 11 expense item |
// | 12 shop | 13 cashier | 31 sending store | 32 receiving store | 60 employee |
class TfrmRootReport;

bool IsQueryPickerContext(int helpContext);
// Runs the picker of helpContext for the window; true when something was picked.
bool RunQueryPicker(TfrmRootReport& window, int helpContext);
