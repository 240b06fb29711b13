// What the frame promises of each class, typed from the class table of the shader object model,
// and which ShadeState fields each shading method may write. Every class of the class list needs
// a row here. The contract suite and the fuzzing harness both read it.
#pragma once

#include <string>
#include <vector>

namespace oxa {
namespace testhost {

enum class VertexPlace { None, AfterCapabilities, AfterParameters };

struct MethodOutputs {
    std::string method;               // "shade", "transmission", "transfer", "sample", ...
    std::vector<std::string> fields;  // ShadeState fields it may write; "shadeResult.rgb" is
                                      // the colour without alpha
};

struct ClassContract {
    std::string name;
    int mask;
    int parameterCount;
    VertexPlace vertexPlace;
    std::vector<std::string> vertexInputs;  // in registration order
    // Methods not listed must leave every byte of the record alone.
    std::vector<MethodOutputs> outputs;
};

// The row of a class, or null.
const ClassContract* contractOf(const std::string& className);

}  // namespace testhost
}  // namespace oxa
