// Writing a whole file where a failure must not pass unseen (the run's report,
// a screenshot): every step is checked, the flush and the close included, so a
// full disk or /dev/full is an error, never a short file reported as written.
#pragma once

#include <string>
#include <string_view>

namespace zel {

// False, with err = "PATH: reason", when any part of the write fails.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& err);

}  // namespace zel
