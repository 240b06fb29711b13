// The fuzzing harness of one class: decodes an input's bytes into a request (a method the
// capability mask declares, every parameter, the sampler bindings, the record and the host's
// answers), shades it through the library loaded with dlopen, and checks the call. The libFuzzer
// target and the replay driver both run inputs through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "testhost/ByteSource.h"
#include "testhost/Contracts.h"
#include "testhost/Loader.h"
#include "testhost/RecordingManager.h"
#include "testhost/RequestGen.h"

namespace oxa {
namespace fuzz {

// What the library leaves to the host in tame mode, each with the README host note that
// documents it. Either the tame host keeps it (`keep` adjusts the decoded request, as a careful
// host sets its parameters), or, for the requests where `applies` holds, the outputs named may
// be non-finite: the library documents them as the host's matter.
struct HostPrecondition {
    const char* className;
    const char* method;                // null: every method
    std::vector<std::string> outputs;  // the outputs excused where `applies` holds
    const char* readmeNote;            // the host note of the README, in short
    void (*keep)(const testhost::ClassLayout& layout, testhost::Request& request);
    bool (*applies)(const testhost::ClassLayout& layout, const testhost::Request& request);
};
const std::vector<HostPrecondition>& hostPreconditions();

// What a call broke; None when it kept every rule.
enum class Fault { None, OutsideOutputs, InstanceChanged, Allocation, NonFinite };
const char* faultName(Fault fault);

class ClassHarness {
public:
    ClassHarness(const testhost::ShaderLibrary& library, const testhost::ClassEntry& entry,
                 testhost::GenMode mode);
    ClassHarness(const ClassHarness&) = delete;
    ClassHarness& operator=(const ClassHarness&) = delete;

    // Decodes the bytes and shades the request. On a fault, prints what broke and the request to
    // stderr. A crash, sanitizer report or hang is the sanitizers' and the fuzzer's to catch.
    Fault run(const std::uint8_t* data, std::size_t size);
    // The same, the request decoded from any byte source.
    Fault run(testhost::ByteSource& bytes);

    // Prints the request of the last call to stderr.
    void printLastRequest() const { printRequest(request_); }

    const std::string& className() const { return entry_.name; }
    testhost::GenMode mode() const { return mode_; }
    const testhost::ClassLayout& layout() const { return layout_; }
    // Calls made of each declared method, in the layout's order.
    const std::vector<long long>& callsPerMethod() const { return calls_; }
    // "ClassName (mode): shade 123  sample 456 ...".
    std::string callSummary() const;

private:
    void keepPreconditions(testhost::Request& request) const;
    bool outputMayBeNonFinite(const char* method, const std::string& output) const;
    void printRequest(const testhost::Request& request) const;

    testhost::ClassEntry entry_;
    testhost::GenMode mode_;
    testhost::ShaderPtr shader_;
    testhost::RecordingManager manager_;
    testhost::ClassLayout layout_;
    std::vector<void*> addresses_;
    std::unique_ptr<testhost::RequestHost> host_;
    const testhost::ClassContract* contract_ = nullptr;
    std::vector<std::vector<std::string>> outputs_;  // per declared method
    std::unique_ptr<testhost::EventLog> log_;
    testhost::Request request_;
    std::vector<unsigned char> instanceBefore_;
    std::vector<long long> calls_;
};

// The class named, or null with a message naming the classes listed.
const testhost::ClassEntry* findClass(const std::string& name);
// "tame" or "hostile"; false for anything else.
bool parseMode(const std::string& text, testhost::GenMode& mode);

}  // namespace fuzz
}  // namespace oxa
