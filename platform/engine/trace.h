#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace jv {

// What the headless runner prints, one event per line. The engine and the
// platform layers report here; the runner (or a test) installs the sink.
using TraceValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

struct TraceEvent {
    double t = 0;  // game seconds since the run started
    std::string event;
    std::vector<std::pair<std::string, TraceValue>> fields;

    const TraceValue* Field(const std::string& name) const {
        for (auto& f : fields)
            if (f.first == name) return &f.second;
        return nullptr;
    }
    std::string Text(const std::string& name) const {
        auto* v = Field(name);
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string{};
    }
};

class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void Emit(const TraceEvent& e) = 0;
};

namespace Trace {
void SetSink(TraceSink* sink);  // nullptr: tracing off
TraceSink* Sink();
bool Enabled();
void Emit(std::string event, std::vector<std::pair<std::string, TraceValue>> fields);
}  // namespace Trace

// A sink that keeps every event; tests read it.
class RecordingTrace : public TraceSink {
public:
    RecordingTrace() : previous_(Trace::Sink()) { Trace::SetSink(this); }
    ~RecordingTrace() override { Trace::SetSink(previous_); }
    RecordingTrace(const RecordingTrace&) = delete;
    RecordingTrace& operator=(const RecordingTrace&) = delete;
    void Emit(const TraceEvent& e) override { events.push_back(e); }
    std::vector<const TraceEvent*> Of(const std::string& event) const {
        std::vector<const TraceEvent*> out;
        for (auto& e : events)
            if (e.event == event) out.push_back(&e);
        return out;
    }
    std::vector<TraceEvent> events;

private:
    TraceSink* previous_;
};

}  // namespace jv
