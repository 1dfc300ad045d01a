#pragma once
// The category tree beside a list or picker: a narrow pane of its own width that the
// operator may drag wider; the width is kept per window in ConfigServer.ini
// (section WindowLayout, key "<window>.TreeWidth").
#include <QString>

class QSplitter;

constexpr int kDefaultTreePaneWidth = 200;

// The first pane of the splitter is the tree: it keeps its width when the window grows
// (the list takes the rest), starts at the width kept for the window (the default when
// none), and every drag of the handle is kept.
void KeepTreePaneWidth(QSplitter* split, const QString& windowName);
// The width kept for a window's tree; the default when none is kept.
int KeptTreePaneWidth(const QString& windowName);
void SaveTreePaneWidth(const QString& windowName, int width);
