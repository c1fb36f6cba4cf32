// The user's data folder: preferences, screenshots and the local service
// backends keep their files here. The runner sets it from --data-dir at start;
// otherwise it is $XDG_DATA_HOME/zelvorin (an empty variable counts as unset),
// else ~/.local/share/zelvorin. The folder may not exist until the
// preferences store opens (createDataDirectory makes it).
#pragma once

#include <filesystem>

namespace zel {

// The folder in use (the override, else the default from the environment).
std::filesystem::path dataDirectory();
// Empty restores the default. A relative path is taken from the working folder.
void setDataDirectory(const std::filesystem::path& dir);
// The default from the environment, ignoring any override.
std::filesystem::path defaultDataDirectory();
// Makes the folder (and its parents); false if it cannot be made.
bool createDataDirectory();

}  // namespace zel
