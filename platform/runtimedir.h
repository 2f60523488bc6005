#pragma once

#include <QString>

// A folder only this user can enter, for local sockets: $XDG_RUNTIME_DIR,
// else one of our own in the temp folder (empty when someone else owns it).
QString privateRuntimeDir();
