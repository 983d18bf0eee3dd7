/*
 * Turns events into JSON lines on a C stream that it owns from construction until close() or the
 * destructor. A failed write does not stop the run: the first errno stays in writeError_, and
 * close() reports it. A null file_ means closed: later events are dropped, and another close()
 * repeats the verdict without setting the error text.
 */
#include "app/TraceFile.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

namespace app {

TraceFile::~TraceFile() {
  if (file_ != nullptr) {
    std::fclose(file_);
  }
}

std::unique_ptr<TraceFile> TraceFile::open(const std::string& path, std::function<double()> clock,
                                           std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) {
    error = "cannot write the trace file '" + path + "': " + std::strerror(errno);
    return nullptr;
  }
  // Each line is written whole as it ends, so a run that is killed leaves
  // every event before its end (its saves among them).
  std::setvbuf(file, nullptr, _IOLBF, BUFSIZ);
  return std::make_unique<TraceFile>(file, std::move(clock), path);
}

void TraceFile::event(std::string_view name, std::span<const platform::TraceField> fields) {
  if (file_ == nullptr) {
    return;
  }
  nlohmann::ordered_json line;
  // Rounded to the microsecond so that two runs of the same seed compare equal as text.
  line["t"] = static_cast<double>(std::llround(clock_() * 1e6)) / 1e6;
  line["event"] = std::string(name);
  // Fields keep their order; one whose key is already in the line replaces that value in place.
  for (const platform::TraceField& field : fields) {
    const std::string key(field.key);
    switch (field.kind) {
      case platform::TraceField::Kind::Int:
        line[key] = field.i;
        break;
      case platform::TraceField::Kind::Float:
        line[key] = field.f;
        break;
      case platform::TraceField::Kind::Text:
        line[key] = std::string(field.s);
        break;
      case platform::TraceField::Kind::Bool:
        line[key] = field.b;
        break;
    }
  }
  // Indent -1 keeps the event on one line, and replacing bad UTF-8 keeps dump() from throwing.
  const std::string text =
      line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() && writeError_ == 0) {
    // EIO stands in for an errno of 0, which would read as "no error".
    writeError_ = errno != 0 ? errno : EIO;
  }
}

bool TraceFile::close(std::string& error) {
  if (file_ == nullptr) {
    return writeError_ == 0;
  }
  if (std::fflush(file_) != 0 && writeError_ == 0) {
    writeError_ = errno != 0 ? errno : EIO;
  }
  if (std::fclose(file_) != 0 && writeError_ == 0) {
    writeError_ = errno != 0 ? errno : EIO;
  }
  // fclose() ends the stream even when it fails, so the pointer is dropped either way; the
  // destructor would otherwise close it again.
  file_ = nullptr;
  if (writeError_ != 0) {
    error = "cannot write the trace file '" + path_ + "': " + std::strerror(writeError_);
    return false;
  }
  return true;
}

}  // namespace app
