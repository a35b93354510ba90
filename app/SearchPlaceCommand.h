#pragma once
// fenwisp --search-place TEXT: looks a place up in the place-autocomplete service and prints each
// match with its coordinates. Returns the process exit code: 0 when the lookup succeeded (with or
// without matches), 1 when it failed, 2 when the text is empty. Expects the settings (search.baseUrl)
// and the HTTP time-outs to be set up.
#include <string>

int RunSearchPlace(const std::string& text);
