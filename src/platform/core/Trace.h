#pragma once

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
}

/// Sends trace events to `sink` from now on; null stops tracing.
inline void setTraceSink(TraceSink* sink) noexcept {
  detail::traceSink = sink;
}
[[nodiscard]] inline bool tracing() noexcept {
  return detail::traceSink != nullptr;
}

/// Reports a game event ("runStarted", "volley", "levelDone") with its values.
/// Costs one test when nobody traces.
inline void trace(std::string_view name, std::initializer_list<TraceField> fields = {}) {
  if (detail::traceSink != nullptr) {
    detail::traceSink->event(name, std::span<const TraceField>(fields.begin(), fields.size()));
  }
}

}  // namespace platform
