// The one place that tells the user something on standard error: one line,
// "vornicelle : " and the message.
#pragma once

#include <string_view>

namespace systeme {

// Writes "vornicelle : <message>" and a line break on standard error, then
// `suite` as it is (such as a usage text that follows the line).
void signaler(std::string_view message, std::string_view suite = {});

}  // namespace systeme
