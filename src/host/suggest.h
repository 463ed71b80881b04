// Suggestions for a mistyped export name.
#pragma once

#include <string>

namespace host {

// The three function exports nearest to `name` by edit distance, ignoring case, nearest first
// ("getHypot, getPoly, getEMax"); of equally near ones the earlier in the catalogue.
std::string ClosestExports(const std::string& name);

}  // namespace host
