/*
 * Shades the same generated requests through two builds of the shader library and reports where
 * the resulting records or host calls differ. `Run` loads both libraries, checks that the classes
 * register alike, and then either replays one call or hands out call indices to worker threads.
 * The seed, the index, the mode and the class selection together determine a call, so `report` and
 * `minimize` rebuild it from its index instead of keeping the request. Workers share two atomic
 * counters and keep their own instances and tallies, which are summed after the threads are
 * joined. `compareRegistrations` has to run before any call, because it fills in the layouts that
 * decoding and shading use.
 */
#include "tools/bitdiff/Bitdiff.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "testhost/ByteSource.h"
#include "testhost/Loader.h"
#include "testhost/Methods.h"
#include "testhost/RecordingManager.h"
#include "testhost/RequestGen.h"
#include "testhost/RequestText.h"
#include "testhost/StateBuilder.h"

namespace oxa {
namespace bitdiff {

namespace {

using testhost::ClassEntry;
using testhost::ClassLayout;
using testhost::EventLog;
using testhost::GenMode;
using testhost::HostEvent;
using testhost::Looseness;
using testhost::ParamKind;
using testhost::ParamSlot;
using testhost::RecordingManager;
using testhost::Request;
using testhost::RequestHost;
using testhost::ShaderPtr;

// The stride of the per-method counters: a slot is class index times 5 plus method index, so
// method 3 of class 2 is slot 13. `main` turns away classes with more methods, whose slots would
// run into the next class.
constexpr std::size_t kMaxMethods = 5;

using testhost::bitsOf;
using testhost::fieldText;
using testhost::FieldType;
using testhost::fieldType;
using testhost::floatText;
using testhost::intText;

// The bytes of the field equal, or unequal only in float words equal under the looseness.
bool fieldEqual(const testhost::FieldRange& f, const unsigned char* a, const unsigned char* b,
                const Looseness& l) {
    if (std::memcmp(a + f.offset, b + f.offset, f.size) == 0) return true;
    // Only float fields may be compared loosely. Integers and raw bytes that failed the comparison
    // above are different whatever the options say.
    if (fieldType(f.name) != FieldType::Float || f.size % 4 != 0) return false;
    for (std::size_t i = 0; i < f.size; i += 4) {
        // The words are compared as bit patterns, copied out with memcpy because the record is
        // viewed as plain bytes. Float comparison would lose the sign of zero and the payload of a
        // NaN.
        std::uint32_t wa, wb;
        std::memcpy(&wa, a + f.offset + i, 4);
        std::memcpy(&wb, b + f.offset + i, 4);
        if (!testhost::floatBitsEqual(wa, wb, l)) return false;
    }
    return true;
}

// Goes through the listed fields instead of the whole record, since the looseness applies only
// where a field's type is known.
bool statesEqual(const ShadeState& x, const ShadeState& y, const Looseness& l) {
    const auto* a = reinterpret_cast<const unsigned char*>(&x);
    const auto* b = reinterpret_cast<const unsigned char*>(&y);
    for (const testhost::FieldRange& f : testhost::shadeStateFields())
        if (!fieldEqual(f, a, b, l)) return false;
    return true;
}

std::string eventText(const HostEvent& e, const ClassLayout& layout) {
    std::string out = testhost::hostOpName(e.op);
    // Operations from Lookup1D onwards in the enum have a parameter as their source, so its name
    // is shown. The order of the enum matters here; a source outside the parameter list is left
    // unnamed.
    if (e.op >= testhost::HostOp::Lookup1D && e.source < layout.params.size())
        out += " of \"" + layout.params[e.source].name + "\"";
    out += "(";
    for (int i = 0; i < e.argCount; ++i) {
        // Arguments are stored as raw words. The first one of GetLightSamples is an integer and
        // would print as a meaningless float.
        const bool isInt = i == 0 && e.op == testhost::HostOp::GetLightSamples;
        out += (i ? ", " : "") + (isInt ? intText(e.args[i]) : floatText(e.args[i]));
    }
    return out + ")";
}

// ---------------------------------------------------------------------------------------------
// The two builds and the classes they are compared on.

struct Side {
    // Instances created from a library run its code, so the library has to stay loaded longer than
    // they exist. The lanes are locals of `Run`'s methods and are gone before the `Run` releases
    // its libraries.
    std::unique_ptr<testhost::ShaderLibrary> library;
    std::string path;
};

// The layout stays empty from `open` until `compareRegistrations` fills it in. After that the
// slots are only read, which lets all workers use them without a lock.
struct ClassSlot {
    ClassEntry entry;
    ClassLayout layout;  // from build A
};

// One class on one worker: an instance from each build, their parameter addresses and the
// host both are shaded with.
struct Lane {
    // Each build has its own manager and address list because the same parameter lives at a
    // different address in each instance. A lane belongs to one thread: shading rewrites the
    // parameters of both instances and the state of the host.
    ShaderPtr a, b;
    RecordingManager managerA, managerB;
    std::vector<void*> addressesA, addressesB;
    std::unique_ptr<RequestHost> host;
};

struct Outcome {
    // The looseness goes into both logs at construction, as their loose comparison takes only the
    // other log. `shade` overwrites the flags and states, so one object serves many calls.
    explicit Outcome(const Looseness& l) : logA(l), logB(l) {}
    bool exact = true;     // every bit the same
    bool differs = false;  // different as the run compares (exact, or up to NaNs)
    ShadeState stateA, stateB;
    EventLog logA, logB;
};

// The call being made, for the crash report.
thread_local const char* t_class = nullptr;
// These are per thread because a fault is delivered on the thread that caused it, and the handler
// then reads that thread's own call. The class name points into `classes_`, which no longer
// changes once calls are being made.
thread_local const char* t_method = nullptr;
thread_local long long t_index = -1;
thread_local char t_side = '?';
// Written once in `main`, before the handlers are installed and the workers started.
std::uint64_t g_seed = 0;

extern "C" void onFatalSignal(int sig) {
    char buf[512];
    const int n = std::snprintf(buf, sizeof buf,
                                "bitdiff: signal %d in call %lld (seed %llu) of class %s, method "
                                "%s, build %c\n",
                                sig, t_index, static_cast<unsigned long long>(g_seed),
                                t_class ? t_class : "?", t_method ? t_method : "?", t_side);
    if (n > 0) {
        const ssize_t w = write(2, buf, static_cast<std::size_t>(n));
        (void)w;
    }
    // With the default action back in place, raising the signal again ends the process by that
    // signal, so the caller still sees a crash and not an ordinary exit.
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

class Run {
public:
    // Keeps a reference to the options, not a copy, so they have to outlive the `Run`.
    explicit Run(const Options& o) : o_(o) {
        loose_.nanEqual = o.nanEqual;
        loose_.zeroSignEqual = o.zeroSignEqual;
        loosened_ = o.nanEqual || o.zeroSignEqual;
    }
    int main();

private:
    bool open();
    bool compareRegistrations();
    long long totalCalls() const;
    GenMode modeOf(long long index) const;
    // Calls go round the classes in turn: with 3 classes, call 7 belongs to class 1. The class of
    // an index therefore depends on how many classes were selected and on their order. The list
    // must not be empty, as its size is the divisor.
    const ClassSlot& classOf(long long index) const {
        return classes_[static_cast<std::size_t>(index % static_cast<long long>(classes_.size()))];
    }
    std::size_t classIndexOf(long long index) const {
        return static_cast<std::size_t>(index % static_cast<long long>(classes_.size()));
    }
    std::unique_ptr<Lane> makeLane(const ClassSlot& c) const;
    // Decodes call `index` into `req` and shades it through both builds.
    void call(long long index, Lane& lane, Request& req, Outcome& out) const;
    // Shades the request through both builds and compares.
    void shade(const ClassSlot& c, Lane& lane, const Request& req, Outcome& out) const;
    // Makes the differing request of call `index` smaller while it still differs: each
    // parameter back to its default (samplers unbound), each input of the record back to the
    // plain hit of the stand-in host, the light records cut; prints what is left.
    void minimize(long long index);
    struct Tally {
        explicit Tally(std::size_t slots)
            : calls(slots, 0), diffs(slots, 0), loose(slots, 0), firstDiff(slots, -1) {}
        // By class and method; `loose`: calls equal only under the looseness.
        std::vector<long long> calls, diffs, loose, firstDiff;
        // Counts add up, but the first difference is a minimum in which -1 means none. Merging 40
        // into -1 gives 40, and then 25 gives 25, whichever order the workers are merged in.
        void add(const Tally& t) {
            for (std::size_t k = 0; k < calls.size(); ++k) {
                calls[k] += t.calls[k];
                diffs[k] += t.diffs[k];
                loose[k] += t.loose[k];
                if (t.firstDiff[k] >= 0 && (firstDiff[k] < 0 || t.firstDiff[k] < firstDiff[k]))
                    firstDiff[k] = t.firstDiff[k];
            }
        }
    };
    void worker(Tally& tally);
    bool report(long long index, bool full);
    std::string replayCommand(long long index) const;

    const Options& o_;
    Looseness loose_;
    bool loosened_ = false;
    Side a_, b_;
    std::vector<ClassSlot> classes_;
    // The first index not yet handed out. Workers take ranges from it with an atomic add, so no
    // index is shaded twice.
    std::atomic<long long> next_{0};
    // The lowest differing index seen so far; the largest value stands for none. It doubles as the
    // signal to stop, since workers give up on indices above it.
    std::atomic<long long> firstDiff_{std::numeric_limits<long long>::max()};
    long long total_ = 0;
};

bool Run::open() {
    a_.path = o_.libraryA;
    b_.path = o_.libraryB;
    a_.library = std::make_unique<testhost::ShaderLibrary>(o_.libraryA);
    b_.library = std::make_unique<testhost::ShaderLibrary>(o_.libraryB);
    // Two copies of one file would be one handle: the comparison would compare a build with
    // itself through the same code.
    if (a_.library->symbol("BasicMaterial_create") == b_.library->symbol("BasicMaterial_create") &&
        a_.library->symbol("BasicMaterial_create") != nullptr) {
        // This is only a note, and the run goes on. Comparing a library with itself can still show
        // results that vary between two calls of the same code.
        std::fprintf(stderr,
                     "bitdiff: note: %s and %s are the same loaded library; copy one to compare "
                     "two loads\n",
                     o_.libraryA.c_str(), o_.libraryB.c_str());
    }
    std::vector<ClassEntry> listed = testhost::listedClasses();
    // An unknown name ends the run here instead of being dropped, which would quietly compare
    // fewer classes than were asked for.
    for (const std::string& name : o_.classes) {
        if (std::none_of(listed.begin(), listed.end(),
                         [&](const ClassEntry& e) { return e.name == name; })) {
            std::fprintf(stderr, "bitdiff: no class %s in the class list\n", name.c_str());
            return false;
        }
    }
    // Classes are kept in the order of the class list, not in the order they were asked for, so
    // the same selection gives the same numbering of calls however it is typed.
    for (const ClassEntry& e : listed) {
        if (!o_.classes.empty() &&
            std::find(o_.classes.begin(), o_.classes.end(), e.name) == o_.classes.end())
            continue;
        classes_.push_back(ClassSlot{e, {}});
    }
    // An empty selection counts as failure; the mapping from call index to class divides by the
    // number of classes.
    return !classes_.empty();
}

// Both builds must offer each class alike: entry points, version, capabilities, parameters
// (name, kind, offset, default) and vertex inputs.
bool Run::compareRegistrations() {
    bool same = true;
    // A class that fails does not stop the loop, so one run names every class that registers
    // differently.
    for (ClassSlot& c : classes_) {
        const std::string& n = c.entry.name;
        const int va = a_.library->apiVersion(n);
        const int vb = b_.library->apiVersion(n);
        ShaderPtr sa = a_.library->create(n);
        ShaderPtr sb = b_.library->create(n);
        if (va != vb || !sa || !sb) {
            std::printf("bitdiff: class %s: entry points differ: version %d / %d, create %s / %s\n",
                        n.c_str(), va, vb, sa ? "ok" : "missing", sb ? "ok" : "missing");
            same = false;
            continue;
        }
        RecordingManager ma, mb;
        // The layout of build A is kept and later used for both builds, to decode requests and to
        // place parameter values. That holds only if B's layout is the same, which the rest of
        // this loop establishes.
        c.layout = testhost::layoutOf(c.entry, sa.get(), ma);
        const ClassLayout lb = testhost::layoutOf(c.entry, sb.get(), mb);
        std::string why;
        if (c.layout.mask != lb.mask) {
            why = "capability mask " + std::to_string(c.layout.mask) + " / " +
                  std::to_string(lb.mask);
        } else if (c.layout.params.size() != lb.params.size()) {
            why = std::to_string(c.layout.params.size()) + " / " +
                  std::to_string(lb.params.size()) + " parameters";
        } else if (c.layout.vertexInputs.size() != lb.vertexInputs.size()) {
            why = "vertex inputs";
        }
        // `why` being empty means the counts matched, so k is valid in both lists. The loop stops
        // at the first mismatch, and only that one is printed for the class.
        for (std::size_t k = 0; why.empty() && k < c.layout.params.size(); ++k) {
            const ParamSlot& p = c.layout.params[k];
            const ParamSlot& q = lb.params[k];
            if (p.name != q.name || p.kind != q.kind || p.offset != q.offset)
                why = "parameter " + std::to_string(k + 1) + ": " + p.name + " " +
                      testhost::kindName(p.kind) + " at " + std::to_string(p.offset) + " / " +
                      q.name + " " + testhost::kindName(q.kind) + " at " + std::to_string(q.offset);
            else if (std::memcmp(p.defaults, q.defaults, p.size) != 0)
                why = "default of " + p.name + ": " +
                      fieldText(p.defaults, p.size, FieldType::Float) + " / " +
                      fieldText(q.defaults, q.size, FieldType::Float);
        }
        for (std::size_t k = 0; why.empty() && k < c.layout.vertexInputs.size(); ++k) {
            const auto& p = c.layout.vertexInputs[k];
            const auto& q = lb.vertexInputs[k];
            if (p.name != q.name || p.kind != q.kind || p.offset != q.offset)
                why = "vertex input " + p.name + " / " + q.name;
        }
        if (!why.empty()) {
            std::printf("bitdiff: class %s registers differently: %s\n", n.c_str(), why.c_str());
            same = false;
        }
    }
    return same;
}

// A count per class takes precedence over the total: 1000 calls per class over 6 classes make
// 6000.
long long Run::totalCalls() const {
    const auto n = static_cast<long long>(classes_.size());
    return o_.callsPerClass > 0 ? o_.callsPerClass * n : o_.calls;
}

GenMode Run::modeOf(long long index) const {
    switch (o_.mode) {
        case RunMode::Tame:
            return GenMode::Tame;
        case RunMode::Hostile:
            return GenMode::Hostile;
        case RunMode::Both:
            break;
    }
    // Alternates by full rounds of the classes. With 4 classes, calls 0 to 3 are tame and 4 to 7
    // hostile, so every class gets both modes. Going by the parity of the index itself would tie
    // each of 4 classes to a single mode.
    return (index / static_cast<long long>(classes_.size())) % 2 == 0 ? GenMode::Tame
                                                                      : GenMode::Hostile;
}

std::unique_ptr<Lane> Run::makeLane(const ClassSlot& c) const {
    auto lane = std::make_unique<Lane>();
    lane->a = a_.library->create(c.entry.name);
    lane->b = b_.library->create(c.entry.name);
    // Registration has to come before the addresses are looked up, because those are derived from
    // what each manager recorded.
    lane->a->registerShader(&lane->managerA);
    lane->b->registerShader(&lane->managerB);
    lane->addressesA = testhost::parameterAddresses(c.layout, lane->managerA);
    lane->addressesB = testhost::parameterAddresses(c.layout, lane->managerB);
    lane->host = std::make_unique<RequestHost>(c.layout);
    return lane;
}

void Run::call(long long index, Lane& lane, Request& req, Outcome& out) const {
    const ClassSlot& c = classOf(index);
    // Seeding the byte source with the seed and the index makes the request independent of the
    // thread and of earlier calls. That is what lets a single call be replayed.
    testhost::PrngSource bytes(o_.seed, static_cast<std::uint64_t>(index));
    testhost::GenOptions gen;
    gen.signallingNaNs = !o_.quietNaNs;
    testhost::decodeRequest(bytes, c.layout, modeOf(index), req, gen);
    // Set before shading, so that a crash in either build can name the call. The later trials of
    // `minimize` go straight to `shade` and keep reporting under this index.
    t_index = index;
    shade(c, lane, req, out);
}

void Run::shade(const ClassSlot& c, Lane& lane, const Request& req, Outcome& out) const {
    const testhost::ShadingMethod& m = c.layout.methods[static_cast<std::size_t>(req.method)];
    t_class = c.entry.name.c_str();
    t_method = m.name;

    // Parameters re-written on each call, through each instance's own registered addresses.
    lane.host->applyParameters(req, lane.addressesA);
    lane.host->applyParameters(req, lane.addressesB);

    // Marks which build is running, for the crash report; it returns to '?' once both are done.
    t_side = 'A';
    // The shading method writes into the record it is given, so each build starts from its own
    // fresh copy of the request's state.
    out.stateA = req.state;
    lane.host->begin(req, out.logA);
    m.call(lane.a.get(), lane.host.get(), out.stateA);

    t_side = 'B';
    out.stateB = req.state;
    // The host is started again from the same request with B's log, so that neither the calls A
    // made nor its log carry over into B's run.
    lane.host->begin(req, out.logB);
    m.call(lane.b.get(), lane.host.get(), out.stateB);
    t_side = '?';

    // There are three outcomes: exact; equal only under the looseness, with both flags false; and
    // different. The field-by-field comparison is reached only when the bits differ and a
    // loosening option is on, so without such an option `differs` is just the opposite of `exact`.
    out.exact =
        std::memcmp(&out.stateA, &out.stateB, sizeof(ShadeState)) == 0 && out.logA == out.logB;
    out.differs = !out.exact && !(loosened_ && statesEqual(out.stateA, out.stateB, loose_) &&
                                  out.logA.equalLoosely(out.logB));
}

void Run::worker(Tally& tally) {
    // Indices are claimed 256 at a time, so threads rarely meet at the shared counter.
    constexpr long long kChunk = 256;
    // Lanes are made on first use and then kept, so each worker creates at most one pair of
    // instances per class.
    std::vector<std::unique_ptr<Lane>> lanes(classes_.size());
    Request req;
    auto out = std::make_unique<Outcome>(loose_);
    for (;;) {
        const long long start = next_.fetch_add(kChunk);
        // Ranges are handed out in rising order, so once one starts above a known difference, this
        // worker's later ones would too. Ranges below it are still finished, which makes the
        // reported call the lowest differing one, whatever the number of threads.
        if (start >= total_ || start > firstDiff_.load()) return;
        const long long end = std::min(total_, start + kChunk);
        for (long long i = start; i < end; ++i) {
            if (i > firstDiff_.load(std::memory_order_relaxed)) return;
            const std::size_t ci = classIndexOf(i);
            if (!lanes[ci]) lanes[ci] = makeLane(classes_[ci]);
            call(i, *lanes[ci], req, *out);
            const std::size_t slot = ci * kMaxMethods + static_cast<std::size_t>(req.method);
            ++tally.calls[slot];
            if (!out->exact && !out->differs) ++tally.loose[slot];
            if (!out->differs) continue;
            // A worker meets its indices in rising order, so the first difference it counts in a
            // slot is also its lowest there.
            if (tally.diffs[slot]++ == 0) tally.firstDiff[slot] = i;
            // When the run keeps going, the shared `firstDiff_` is left untouched, so no worker
            // stops early and the first difference comes from the tallies.
            if (o_.keepGoing) continue;
            long long seen = firstDiff_.load();
            // Lowers the shared minimum without a lock. A failed exchange reloads `seen`, and the
            // loop ends once the stored value is i or less: with 700 already recorded, a worker
            // arriving with 900 changes nothing.
            while (i < seen && !firstDiff_.compare_exchange_weak(seen, i)) {
            }
            return;
        }
    }
}

std::string Run::replayCommand(long long index) const {
    std::string cmd = "bitdiff " + a_.path + " " + b_.path + " --seed " + std::to_string(o_.seed);
    // Mode and class selection are part of the command because they decide which class and which
    // kind of request an index stands for. The same seed and index with other classes would be
    // another call.
    cmd += std::string(" --mode ") + (o_.mode == RunMode::Tame      ? "tame"
                                      : o_.mode == RunMode::Hostile ? "hostile"
                                                                    : "both");
    if (o_.nanEqual) cmd += " --nan-equal";
    if (o_.zeroSignEqual) cmd += " --zero-sign-equal";
    if (o_.quietNaNs) cmd += " --quiet-nans";
    if (!o_.classes.empty()) {
        cmd += " --class ";
        for (std::size_t k = 0; k < o_.classes.size(); ++k) cmd += (k ? "," : "") + o_.classes[k];
    }
    return cmd + " --replay " + std::to_string(index);
}

// A single greedy pass: each reset that keeps a difference stays and becomes the basis for the
// next trial. The result depends on the order of the fields, so a smaller request may exist.
void Run::minimize(long long index) {
    const ClassSlot& c = classOf(index);
    std::unique_ptr<Lane> lane = makeLane(c);
    Request req;
    auto out = std::make_unique<Outcome>(loose_);
    call(index, *lane, req, *out);
    if (!out->differs) {
        std::printf("call %lld does not differ\n", index);
        return;
    }
    // Accepts any difference, not necessarily the one first found; a trial may end up differing in
    // another field or host call.
    auto stillDiffers = [&](const Request& r) {
        shade(c, *lane, r, *out);
        return out->differs;
    };
    Request trial = req;
    for (const ParamSlot& p : c.layout.params) {
        // Points into the values of `trial`, which are edited in place and never resized, so the
        // pointer stays valid through the trials.
        unsigned char* v = trial.values.data() + p.valueOffset;
        std::vector<unsigned char> keep(v, v + p.size);
        bool bound = false;
        // A sampler is taken away in both places that describe it: the flag in the request, and
        // the texture id at byte 8 of its value.
        if (p.sampler >= 0) {
            bound = trial.samplers[static_cast<std::size_t>(p.sampler)].bound;
            trial.samplers[static_cast<std::size_t>(p.sampler)].bound = false;
            const std::int32_t none = TEXTURE_ID_NONE;
            std::memcpy(v + 8, &none, sizeof none);
        } else {
            std::memcpy(v, p.defaults, p.size);
        }
        if (stillDiffers(trial)) continue;
        // The difference was lost, so this parameter matters: its whole value is put back, and for
        // a sampler the bound flag as well.
        std::memcpy(v, keep.data(), p.size);
        if (p.sampler >= 0) trial.samplers[static_cast<std::size_t>(p.sampler)].bound = bound;
    }
    // The plain hit is the baseline for the inputs of the record. Each field is reset as a whole,
    // so a vector is either fully plain or fully as generated.
    const ShadeState plain = testhost::makeState();
    auto* st = reinterpret_cast<unsigned char*>(&trial.state);
    const auto* pl = reinterpret_cast<const unsigned char*>(&plain);
    for (const testhost::FieldRange& f : testhost::shadeStateFields()) {
        if (std::memcmp(st + f.offset, pl + f.offset, f.size) == 0) continue;
        std::vector<unsigned char> keep(st + f.offset, st + f.offset + f.size);
        std::memcpy(st + f.offset, pl + f.offset, f.size);
        if (!stillDiffers(trial)) std::memcpy(st + f.offset, keep.data(), f.size);
    }
    // Drops light records from the end. If a difference needs the second of 4 records, counts 3
    // and 2 still differ, 1 does not, and the count goes back to 2.
    while (trial.lightCount > 0) {
        --trial.lightCount;
        if (!stillDiffers(trial)) {
            ++trial.lightCount;
            break;
        }
    }
    std::printf(
        "smallest request found for call %lld (class %s, method %s); parameters not "
        "listed hold their defaults, record inputs not listed the plain hit of "
        "testhost::makeState():\n",
        index, c.entry.name.c_str(), c.layout.methods[static_cast<std::size_t>(trial.method)].name);
    for (const testhost::FieldRange& f : testhost::shadeStateFields()) {
        if (std::memcmp(st + f.offset, pl + f.offset, f.size) == 0) continue;
        std::printf("  record %-18s %s\n", f.name,
                    fieldText(st + f.offset, f.size, fieldType(f.name)).c_str());
    }
    for (const ParamSlot& p : c.layout.params) {
        const unsigned char* v = trial.values.data() + p.valueOffset;
        if (p.sampler >= 0) {
            if (trial.samplers[static_cast<std::size_t>(p.sampler)].bound)
                std::printf("  parameter %-28s bound\n", p.name.c_str());
            continue;
        }
        if (std::memcmp(v, p.defaults, p.size) == 0) continue;
        const FieldType t = p.kind == ParamKind::Int    ? FieldType::Int
                            : p.kind == ParamKind::Bool ? FieldType::Bytes
                                                        : FieldType::Float;
        std::printf("  parameter %-28s %s\n", p.name.c_str(), fieldText(v, p.size, t).c_str());
    }
    std::printf("  light records: %d of the request's\n", trial.lightCount);
    std::printf("  host answers: hashed from the request's salt 0x%016llx (%s, hostility %d/16)\n",
                static_cast<unsigned long long>(trial.answerSalt), testhost::modeName(trial.mode),
                trial.hostility);
    // The last trial may have been a rejected one, so `out` need not match what is left in
    // `trial`. Shading once more brings them in line before the differences are printed.
    shade(c, *lane, trial, *out);
    const ShadeState& a = out->stateA;
    const ShadeState& b = out->stateB;
    for (const testhost::FieldRange& f : testhost::shadeStateFields()) {
        const auto* sa = reinterpret_cast<const unsigned char*>(&a);
        const auto* sb = reinterpret_cast<const unsigned char*>(&b);
        if (fieldEqual(f, sa, sb, loose_)) continue;
        std::printf("  differs in %s:\n    A %s\n    B %s\n", f.name,
                    fieldText(sa + f.offset, f.size, fieldType(f.name)).c_str(),
                    fieldText(sb + f.offset, f.size, fieldType(f.name)).c_str());
    }
    if (!(loosened_ ? out->logA.equalLoosely(out->logB) : out->logA == out->logB))
        std::printf("  differs in the host calls (%zu / %zu calls)\n", out->logA.count(),
                    out->logB.count());
}

// Prints what differs in call `index`; with `full`, the request and every difference. True when
// something differs.
bool Run::report(long long index, bool full) {
    const ClassSlot& c = classOf(index);
    // Uses new instances, so the replay starts without anything that earlier calls may have left
    // behind in a worker's shaders.
    std::unique_ptr<Lane> lane = makeLane(c);
    Request req;
    auto out = std::make_unique<Outcome>(loose_);
    call(index, *lane, req, *out);
    const char* method = c.layout.methods[static_cast<std::size_t>(req.method)].name;
    // Printed before the outcome is looked at, so a full replay shows its request even when the
    // call turns out not to differ.
    if (full) testhost::printRequest(stdout, c.layout, req);
    if (!out->differs) {
        std::printf("call %lld (seed %llu, %s): class %s, method %s: no difference\n", index,
                    static_cast<unsigned long long>(o_.seed), testhost::modeName(req.mode),
                    c.entry.name.c_str(), method);
        return false;
    }
    std::printf("DIFFERENCE at call %lld (seed %llu, %s request): class %s, method %s\n", index,
                static_cast<unsigned long long>(o_.seed), testhost::modeName(req.mode),
                c.entry.name.c_str(), method);
    std::printf("  A: %s\n  B: %s\n", a_.path.c_str(), b_.path.c_str());

    // The host calls and texture lookups, in order.
    const EventLog& la = out->logA;
    const EventLog& lb = out->logB;
    if (!(loosened_ ? la.equalLoosely(lb) : la == lb)) {
        std::size_t k = 0;
        // Only the events kept whole in both logs can be compared one by one, so the search ends
        // with the shorter stored part.
        const std::size_t stored = std::min(la.stored(), lb.stored());
        while (k < stored && (std::memcmp(&la[k], &lb[k], sizeof(HostEvent)) == 0 ||
                              testhost::eventsEqual(la[k], lb[k], loose_)))
            ++k;
        std::printf("  host calls: %zu / %zu; first difference at host call %zu\n", la.count(),
                    lb.count(), k);
        if (k < stored) {
            const HostEvent& ea = la[k];
            const HostEvent& eb = lb[k];
            // When both sides made the same kind of call on the same source, the argument that
            // differs is named as well. Otherwise the two calls printed below already show the
            // difference.
            if (ea.op == eb.op && ea.argCount == eb.argCount && ea.source == eb.source) {
                for (int i = 0; i < ea.argCount; ++i)
                    if (ea.args[i] != eb.args[i]) {
                        std::printf("  host call %zu %s, argument %d: A %s, B %s\n", k,
                                    testhost::hostOpName(ea.op), i, floatText(ea.args[i]).c_str(),
                                    floatText(eb.args[i]).c_str());
                        break;
                    }
            }
            std::printf("    A: %s\n    B: %s\n", eventText(ea, c.layout).c_str(),
                        eventText(eb, c.layout).c_str());
        } else if (k < la.count() || k < lb.count()) {
            if (k < la.stored()) std::printf("    A: %s\n", eventText(la[k], c.layout).c_str());
            if (k < lb.stored()) std::printf("    B: %s\n", eventText(lb[k], c.layout).c_str());
            // One build stopped calling the host while the other went on. With 3 calls in A and 5
            // in B, all 3 matching, k is 3: B's fourth call is shown and A is said to have no
            // more.
            if (k >= la.count()) std::printf("    A: (no more calls)\n");
            if (k >= lb.count()) std::printf("    B: (no more calls)\n");
        } else {
            std::printf("    (past the first %zu calls kept whole)\n", EventLog::kStored);
        }
        // Lists both sequences side by side up to the longer one, with a dash where one side has
        // ended.
        if (full) {
            for (std::size_t i = 0; i < std::max(la.stored(), lb.stored()); ++i) {
                std::printf("    %4zu A %s\n", i,
                            i < la.stored() ? eventText(la[i], c.layout).c_str() : "-");
                std::printf("    %4zu B %s\n", i,
                            i < lb.stored() ? eventText(lb[i], c.layout).c_str() : "-");
            }
        }
    }

    // The record.
    const auto* sa = reinterpret_cast<const unsigned char*>(&out->stateA);
    const auto* sb = reinterpret_cast<const unsigned char*>(&out->stateB);
    int shown = 0;
    for (const testhost::FieldRange& f : testhost::shadeStateFields()) {
        if (fieldEqual(f, sa, sb, loose_)) continue;
        // The scan for the first unlike byte has no bound of its own. It ends inside the field
        // because fieldEqual has just found the field unequal, so at least one byte differs.
        std::size_t at = 0;
        while (sa[f.offset + at] == sb[f.offset + at]) ++at;
        const FieldType t = fieldType(f.name);
        std::printf("  ShadeState field %s (byte %zu of the field, offset %zu):\n", f.name, at,
                    f.offset + at);
        // Shows the 4-byte word holding that byte: `at / 4 * 4` rounds down, so byte 6 leads to
        // bytes 4 to 7, which is word 1. Fields of raw bytes have no such words and get only the
        // full text below.
        if (t != FieldType::Bytes && f.size % 4 == 0) {
            std::uint32_t wa, wb;
            std::memcpy(&wa, sa + f.offset + at / 4 * 4, 4);
            std::memcpy(&wb, sb + f.offset + at / 4 * 4, 4);
            std::printf("    word %zu: A %s, B %s\n", at / 4,
                        (t == FieldType::Int ? intText(wa) : floatText(wa)).c_str(),
                        (t == FieldType::Int ? intText(wb) : floatText(wb)).c_str());
        }
        std::printf("    A %s\n    B %s\n", fieldText(sa + f.offset, f.size, t).c_str(),
                    fieldText(sb + f.offset, f.size, t).c_str());
        // The short report stops after one field; the replay command it prints leads to the
        // complete list.
        if (++shown == 1 && !full) break;
    }
    if (!full) std::printf("replay: %s\n", replayCommand(index).c_str());
    return true;
}

// Returns 0 when nothing differs, 1 for a difference in the registrations or in a call, or for a
// class whose method count is out of range, and 2 when the libraries or classes could not be set
// up.
int Run::main() {
    g_seed = o_.seed;
    if (!open()) return 2;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, onFatalSignal);
    if (!compareRegistrations()) return 1;
    // A class without methods gives a request nothing to call, and one with more than kMaxMethods
    // would overrun its slots in the tallies. Both are ruled out before any request is decoded.
    for (const ClassSlot& c : classes_) {
        if (c.layout.methods.size() > kMaxMethods || c.layout.methods.empty()) {
            std::printf("bitdiff: class %s declares no callable method\n", c.entry.name.c_str());
            return 1;
        }
    }

    // A replay handles just the one call on this thread; the number of calls and threads plays no
    // part. The smaller request is searched for only if the call really differs.
    if (o_.replay >= 0) {
        const bool differs = report(o_.replay, true);
        if (differs && o_.minimize) minimize(o_.replay);
        return differs ? 1 : 0;
    }

    total_ = totalCalls();
    int threads =
        o_.threads > 0 ? o_.threads : static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the number is unknown, so at least one thread is
    // forced; 256 is the upper limit.
    threads = std::max(1, std::min<int>(threads, 256));
    const std::size_t slots = classes_.size() * kMaxMethods;
    // Sized before the threads start, because each worker holds a reference to its own element and
    // a growing vector would move them.
    std::vector<Tally> tallies(static_cast<std::size_t>(threads), Tally(slots));
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([this, &tallies, t] { worker(tallies[static_cast<std::size_t>(t)]); });
    // After the joins nothing writes to the tallies any more, so they can be read without a lock.
    for (std::thread& t : pool) t.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    Tally sum(slots);
    for (const Tally& t : tallies) sum.add(t);
    long long made = 0, loose = 0, differing = 0;
    for (std::size_t k = 0; k < slots; ++k) {
        made += sum.calls[k];
        loose += sum.loose[k];
        differing += sum.diffs[k];
    }
    if (!o_.quiet) {
        std::printf("%-32s %s\n", "class", "calls per method");
        for (std::size_t ci = 0; ci < classes_.size(); ++ci) {
            std::string line;
            const ClassLayout& l = classes_[ci].layout;
            for (std::size_t m = 0; m < l.methods.size(); ++m)
                line += std::string(m ? "  " : "") + l.methods[m].name + " " +
                        std::to_string(sum.calls[ci * kMaxMethods + m]);
            std::printf("%-32s %s\n", classes_[ci].entry.name.c_str(), line.c_str());
        }
    }
    const char* mode = o_.mode == RunMode::Tame      ? "tame"
                       : o_.mode == RunMode::Hostile ? "hostile"
                                                     : "tame and hostile";
    std::printf(
        "bitdiff: %lld calls over %zu classes (%s requests, seed %llu) in %.1f s on %d "
        "threads\n",
        made, classes_.size(), mode, static_cast<unsigned long long>(o_.seed), seconds, threads);
    if (loosened_) {
        std::printf("bitdiff: compared with%s%s: %lld calls differed only there\n",
                    o_.nanEqual ? " --nan-equal (NaNs equal whatever their sign and payload)" : "",
                    o_.zeroSignEqual ? " --zero-sign-equal (+0 equal to -0)" : "", loose);
        for (std::size_t k = 0; k < slots; ++k) {
            if (sum.loose[k] == 0) continue;
            // Undoes the slot numbering: with a stride of 5, slot 13 is class 2, method 3.
            std::printf("  %-32s %-12s %lld\n", classes_[k / kMaxMethods].entry.name.c_str(),
                        classes_[k / kMaxMethods].layout.methods[k % kMaxMethods].name,
                        sum.loose[k]);
        }
    }
    if (o_.keepGoing && differing > 0) {
        std::printf("bitdiff: %lld differing calls\n", differing);
        std::printf("  %-32s %-12s %10s  %s\n", "class", "method", "differing", "first call");
        for (std::size_t k = 0; k < slots; ++k) {
            if (sum.diffs[k] == 0) continue;
            std::printf("  %-32s %-12s %10lld  %lld\n",
                        classes_[k / kMaxMethods].entry.name.c_str(),
                        classes_[k / kMaxMethods].layout.methods[k % kMaxMethods].name,
                        sum.diffs[k], sum.firstDiff[k]);
        }
    }
    // Joins the two ways of finding the lowest call. A run that stops early has it in
    // `firstDiff_`; one that keeps going left that at its largest value, and the tallies supply
    // the minimum.
    long long first = firstDiff_.load();
    for (std::size_t k = 0; k < slots; ++k)
        if (sum.firstDiff[k] >= 0 && sum.firstDiff[k] < first) first = sum.firstDiff[k];
    if (first != std::numeric_limits<long long>::max()) {
        // Shades the call again from its index to print it, as the workers keep only counts and
        // indices.
        report(first, false);
        return 1;
    }
    std::printf("bitdiff: no difference\n");
    return 0;
}

}  // namespace

int run(const Options& options) {
    Run r(options);
    return r.main();
}

}  // namespace bitdiff
}  // namespace oxa
