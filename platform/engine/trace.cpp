/*
 * Passes events to the one installed sink, which is held by plain pointer and must outlive its
 * installation.
 */
#include "platform/engine/trace.h"

#include "platform/engine/world.h"

namespace jv {
namespace {
TraceSink* gSink = nullptr;
}

namespace Trace {
void SetSink(TraceSink* sink) { gSink = sink; }
TraceSink* Sink() { return gSink; }
bool Enabled() { return gSink != nullptr; }
void Emit(std::string event, std::vector<std::pair<std::string, TraceValue>> fields) {
    if (!gSink) return;
    TraceEvent e;
    // Events emitted without a current world are stamped 0.
    e.t = World::HasCurrent() ? World::Current().unscaledTime() : 0.0;
    e.event = std::move(event);
    e.fields = std::move(fields);
    gSink->Emit(e);
}
}  // namespace Trace

}  // namespace jv
