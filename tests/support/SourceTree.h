// Paths into the source tree, for the tests that read its fixtures and the program's data files.
#pragma once

#include <string>
#include <string_view>

// The absolute path of `relative`, a path below the source root ("tests/fixtures/model").
std::string SourceTreePath(std::string_view relative);
