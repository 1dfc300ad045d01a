#pragma once
// The choices of a grid's columns: the values the program writes, shown in the operator's
// language, and columns wide enough for them.
class TBrimGrid;

// Every column without choices of its own whose field holds values the program writes
// (SeededValuesOf) takes those as its choices: the cells show them in the operator's
// language, a value outside them as stored. Known without reading the rows.
void ShowSeededValues(TBrimGrid& grid);
// Widens each column of choices to its widest choice as shown (a translation is often
// longer than the Chinese its width was chosen for).
void FitColumnsToChoices(TBrimGrid& grid);
