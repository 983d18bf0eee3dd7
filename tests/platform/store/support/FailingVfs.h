#pragma once

namespace store_test {

/// An SQLite file layer over the system's that fails on demand, to play a full
/// disk or a failing device under the store. Register once, then pass kName as
/// the store's vfs option.
class FailingVfs {
 public:
  static constexpr const char* kName = "squadrun-failing";
  enum class Failure {
    None,
    DiskFull,    ///< writes fail with SQLITE_FULL
    SyncError,   ///< syncs fail with an I/O error
    ReadError,   ///< reads fail with an I/O error, as a failing device would
    CannotOpen,  ///< opening any file fails, as without permission
  };

  /// Registers the layer (once) and returns it.
  static FailingVfs& instance();

  /// From now on the given operation fails, or nothing does.
  void fail(Failure failure) noexcept { failure_ = failure; }
  [[nodiscard]] Failure failure() const noexcept { return failure_; }

 private:
  FailingVfs();
  Failure failure_ = Failure::None;
};

}  // namespace store_test
