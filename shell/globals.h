// The one session of this process, which every window is given as it is
// made (binding/session.h).  Only the shell and the tests reach it here; the
// windows themselves are in shell/windows.h.
#pragma once

#include "binding/session.h"

extern Session session;
