#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

/// Something the scene data names by path and that objects share: a material, a
/// mesh, a font. Assets outlive the objects that use them and are never copied
/// with them; a copied field points at the same asset.
class Asset {
 public:
  virtual ~Asset() = default;
  /// The kind of asset a field expects, as the scene data writes it ("material").
  [[nodiscard]] virtual std::string_view assetKind() const noexcept = 0;
  [[nodiscard]] const std::string& path() const noexcept { return path_; }
  void setPath(std::string path) { path_ = std::move(path); }

 private:
  std::string path_;
};

template <class T>
using AssetRef = std::shared_ptr<T>;

}  // namespace platform
