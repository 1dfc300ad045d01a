#pragma once
// The program's own icon: the main window, every sub-window and dialog show it instead
// of the toolkit's logo.
#include <QIcon>

QIcon ProgramIcon();
