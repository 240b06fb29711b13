#include "support/library.h"

namespace oxa {
namespace test {

const testhost::ShaderLibrary& library() {
    static const testhost::ShaderLibrary* lib = new testhost::ShaderLibrary();
    return *lib;
}

}  // namespace test
}  // namespace oxa
