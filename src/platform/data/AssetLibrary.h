#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Asset.h"

namespace platform {

/// Assets by kind and path, as scene data names them ("material",
/// "Materials/Red"). Each kind has a loader that the module owning the kind
/// registers (rendering registers materials, meshes and fonts); assets made in
/// code are added ready-made. An asset is loaded once and then shared.
class AssetLibrary {
 public:
  /// Makes the asset at `path`, or returns null and says why in `error`.
  using Loader = std::function<std::shared_ptr<Asset>(std::string_view path, std::string& error)>;

  struct Result {
    std::shared_ptr<Asset> asset;  ///< null on an error
    std::string error;             ///< why there is no asset
  };

  /// The loader for one kind of asset; a second call replaces the first.
  void setLoader(std::string kind, Loader loader);
  /// An asset made in code, found under its kind and `path` from now on.
  void add(std::string path, std::shared_ptr<Asset> asset);

  /// The asset of `kind` at `path`: loaded on first use, the same one after.
  [[nodiscard]] Result get(std::string_view kind, std::string_view path);
  /// Only what is loaded already; null otherwise.
  [[nodiscard]] std::shared_ptr<Asset> find(std::string_view kind, std::string_view path) const;

 private:
  using Key = std::pair<std::string, std::string>;
  struct KeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const std::string_view aKind(a.first);
      const std::string_view bKind(b.first);
      return aKind != bKind ? aKind < bKind
                            : std::string_view(a.second) < std::string_view(b.second);
    }
  };

  std::map<std::string, Loader, std::less<>> loaders_;
  std::map<Key, std::shared_ptr<Asset>, KeyLess> assets_;
};

}  // namespace platform
