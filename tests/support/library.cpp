/*
 * Loads the library on first use and never deletes it, so references stay valid through static
 * destruction.
 */
#include "support/library.h"

namespace oxa {
namespace test {

const testhost::ShaderLibrary& library() {
    static const testhost::ShaderLibrary* lib = new testhost::ShaderLibrary(OXA_LIBRARY_PATH);
    return *lib;
}

}  // namespace test
}  // namespace oxa
