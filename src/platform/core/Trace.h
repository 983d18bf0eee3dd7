#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace platform {

/// One named value of a trace event.
struct TraceField {
  enum class Kind : std::uint8_t { Int, Float, Text, Bool };

  TraceField(std::string_view k, std::int64_t v) noexcept : key(k), kind(Kind::Int), i(v) {}
  TraceField(std::string_view k, std::int32_t v) noexcept : key(k), kind(Kind::Int), i(v) {}
  TraceField(std::string_view k, double v) noexcept : key(k), kind(Kind::Float), f(v) {}
  TraceField(std::string_view k, float v) noexcept
      : key(k), kind(Kind::Float), f(static_cast<double>(v)) {}
  TraceField(std::string_view k, std::string_view v) noexcept : key(k), kind(Kind::Text), s(v) {}
  TraceField(std::string_view k, const char* v) noexcept : key(k), kind(Kind::Text), s(v) {}
  TraceField(std::string_view k, bool v) noexcept : key(k), kind(Kind::Bool), b(v) {}

  std::string_view key;
  Kind kind;
  std::int64_t i = 0;
  double f = 0.0;
  std::string_view s;
  bool b = false;
};

/// Where game events go when a run is traced (the headless runner's --trace).
class TraceSink {
 public:
  virtual ~TraceSink() = default;
  virtual void event(std::string_view name, std::span<const TraceField> fields) = 0;
};

namespace detail {
inline TraceSink* traceSink = nullptr;
/// Whatever else follows the game's events (its sounds), in the order added.
inline std::array<TraceSink*, 4> traceListeners{};
inline bool anyTraceListener = false;
}  // namespace detail

/// Sends trace events to `sink` from now on; null stops tracing.
inline void setTraceSink(TraceSink* sink) noexcept {
  detail::traceSink = sink;
}
/// Whether anything hears trace events: the sink or a listener. Work done
/// only to report an event can be skipped when nothing does.
[[nodiscard]] inline bool tracing() noexcept {
  return detail::traceSink != nullptr || detail::anyTraceListener;
}

/// Lets `listener` hear every event besides the sink, until it is removed;
/// false when the few places are taken. Adding one twice keeps one.
inline bool addTraceListener(TraceSink* listener) noexcept {
  for (TraceSink*& slot : detail::traceListeners) {
    if (slot == listener) {
      return true;
    }
  }
  for (TraceSink*& slot : detail::traceListeners) {
    if (slot == nullptr) {
      slot = listener;
      detail::anyTraceListener = true;
      return true;
    }
  }
  return false;
}
inline void removeTraceListener(TraceSink* listener) noexcept {
  detail::anyTraceListener = false;
  for (TraceSink*& slot : detail::traceListeners) {
    if (slot == listener) {
      slot = nullptr;
    }
    detail::anyTraceListener = detail::anyTraceListener || slot != nullptr;
  }
}

/// Reports a game event ("runStarted", "volley", "levelDone") with its values,
/// to the sink and then to every listener. Costs two tests when nobody listens.
inline void trace(std::string_view name, std::initializer_list<TraceField> fields = {}) {
  const std::span<const TraceField> values(fields.begin(), fields.size());
  if (detail::traceSink != nullptr) {
    detail::traceSink->event(name, values);
  }
  if (detail::anyTraceListener) {
    for (TraceSink* listener : detail::traceListeners) {
      if (listener != nullptr) {
        listener->event(name, values);
      }
    }
  }
}

}  // namespace platform
