#pragma once
// The windows' bridge to the data routines: the session of the login in force, made
// from the main connection and the login state the windows keep.
#include "Session.h"

Session CurrentSession();
