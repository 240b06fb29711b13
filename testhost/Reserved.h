// Reserved interface positions: the library must never call them, so the stand-in host stops
// with a message naming the slot.
#pragma once

namespace oxa {
namespace testhost {

// Prints the interface name and slot number to stderr and aborts. The bodies made by the macros
// below consist of this call alone, so a reserved slot has no way to answer and carry on.
[[noreturn]] void reservedSlotCalled(const char* interfaceName, int position);

}  // namespace testhost
}  // namespace oxa

// Defines one reserved override: (IShaderAPI, 3) becomes reserved3(), which reports "IShaderAPI"
// and 3. The number is pasted into the method name, so it must be a plain literal. Because of
// override, a slot that the base class does not declare as a matching virtual fails to compile,
// and the leading :: lets the macro be used from any namespace.
#define OXA_TESTHOST_RESERVED(Interface, n) \
    void reserved##n() override { ::oxa::testhost::reservedSlotCalled(#Interface, n); }

// Expand this inside the body of a class derived from IShaderManager; the methods take the access
// level in force at that point. Positions 2, 3, 7, 11 to 14, 16 to 19 and 21 are not in the list,
// so the macro defines nothing for them. A position that gains a real method must leave the list.
#define OXA_TESTHOST_MANAGER_RESERVED         \
    OXA_TESTHOST_RESERVED(IShaderManager, 0)  \
    OXA_TESTHOST_RESERVED(IShaderManager, 1)  \
    OXA_TESTHOST_RESERVED(IShaderManager, 4)  \
    OXA_TESTHOST_RESERVED(IShaderManager, 5)  \
    OXA_TESTHOST_RESERVED(IShaderManager, 6)  \
    OXA_TESTHOST_RESERVED(IShaderManager, 8)  \
    OXA_TESTHOST_RESERVED(IShaderManager, 9)  \
    OXA_TESTHOST_RESERVED(IShaderManager, 10) \
    OXA_TESTHOST_RESERVED(IShaderManager, 15) \
    OXA_TESTHOST_RESERVED(IShaderManager, 20) \
    OXA_TESTHOST_RESERVED(IShaderManager, 22) \
    OXA_TESTHOST_RESERVED(IShaderManager, 23) \
    OXA_TESTHOST_RESERVED(IShaderManager, 24) \
    OXA_TESTHOST_RESERVED(IShaderManager, 25) \
    OXA_TESTHOST_RESERVED(IShaderManager, 26) \
    OXA_TESTHOST_RESERVED(IShaderManager, 27) \
    OXA_TESTHOST_RESERVED(IShaderManager, 28) \
    OXA_TESTHOST_RESERVED(IShaderManager, 29) \
    OXA_TESTHOST_RESERVED(IShaderManager, 30) \
    OXA_TESTHOST_RESERVED(IShaderManager, 31) \
    OXA_TESTHOST_RESERVED(IShaderManager, 32) \
    OXA_TESTHOST_RESERVED(IShaderManager, 33) \
    OXA_TESTHOST_RESERVED(IShaderManager, 34) \
    OXA_TESTHOST_RESERVED(IShaderManager, 35) \
    OXA_TESTHOST_RESERVED(IShaderManager, 36) \
    OXA_TESTHOST_RESERVED(IShaderManager, 37) \
    OXA_TESTHOST_RESERVED(IShaderManager, 38) \
    OXA_TESTHOST_RESERVED(IShaderManager, 39) \
    OXA_TESTHOST_RESERVED(IShaderManager, 40)

// The same for a class derived from IShaderAPI. The gaps are positions 2, 4, 5, 7 to 11, 13 to 20
// and 51.
#define OXA_TESTHOST_API_RESERVED         \
    OXA_TESTHOST_RESERVED(IShaderAPI, 0)  \
    OXA_TESTHOST_RESERVED(IShaderAPI, 1)  \
    OXA_TESTHOST_RESERVED(IShaderAPI, 3)  \
    OXA_TESTHOST_RESERVED(IShaderAPI, 6)  \
    OXA_TESTHOST_RESERVED(IShaderAPI, 12) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 21) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 22) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 23) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 24) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 25) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 26) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 27) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 28) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 29) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 30) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 31) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 32) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 33) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 34) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 35) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 36) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 37) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 38) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 39) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 40) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 41) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 42) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 43) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 44) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 45) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 46) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 47) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 48) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 49) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 50) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 52) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 53) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 54) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 55) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 56) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 57) \
    OXA_TESTHOST_RESERVED(IShaderAPI, 58)

// Takes the interface as a parameter so that several texture interfaces can share it; the name
// passed here is the one that appears in the abort message.
#define OXA_TESTHOST_TEXTURE_RESERVED(Interface) \
    OXA_TESTHOST_RESERVED(Interface, 0)          \
    OXA_TESTHOST_RESERVED(Interface, 1)
