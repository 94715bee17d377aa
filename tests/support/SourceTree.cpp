// The source root is compiled into this file alone (QUILLMAR_SOURCE_ROOT): every other test source
// stays free of absolute paths, so that a clone of the same commit in another folder finds their
// objects in the compile cache and compiles only this file again.
#include "tests/support/SourceTree.h"

std::string SourceTreePath(std::string_view relative) {
    std::string path = QUILLMAR_SOURCE_ROOT;
    path += '/';
    path += relative;
    return path;
}
