// Calls by name, looked up when delivered: every behaviour of the object that
// registers the method gets the call, in order. With no receiver nothing
// happens and nothing is logged.
#pragma once

#include <string_view>

#include "platform/core/ClassInfo.h"

namespace zel {

// Returns how many behaviours received the call.
int sendMessage(GameObject& obj, std::string_view method, const MethodArg& arg = {});

}  // namespace zel
