// temporaries.h -- the temporary a file is written to before it replaces its name: named
// beside it, and removed when a killed save left it behind (the game and its tools share these)
#pragma once

#include <string>

namespace platform::core {

// The folder part of a path with its slash, "" for a bare name.
std::string FolderOf(const std::string& path);
// ".NAME.", what the temporaries of target NAME start with.
std::string TemporaryPrefix(const std::string& target);
// The mkstemp pattern of a temporary of the target, in the target's folder.
std::string TemporaryPattern(const std::string& target);
// A temporary is kept locked (flock) from its making until it has replaced its target; the
// target's temporaries that are not were left by a save that was killed, and are removed.
void RemoveLeftOverTemporaries(const std::string& target);

}  // namespace platform::core
