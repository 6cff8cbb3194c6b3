// Opening a target with the desktop's default handler.
#pragma once

#include <QString>

namespace plat {

// Opens an http or https address, or a local file given relative to the
// working directory, with its default handler. Never through a shell or a
// command line, never waiting; a target that is missing or of another kind
// is ignored. Returns whether the target was handed on.
bool ShellOpen(const QString& target);

}  // namespace plat
