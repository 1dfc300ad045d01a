#pragma once
// The name by which the server knows this copy of the program's connections.
#include <QString>

// The server's application_name of every connection this copy of the program opens
// ("brimtek_" and a token drawn once per process): it tells the program's own sessions
// from another copy's or another program's. A clone carries it with the options.
QString ProgramApplicationName();
