/*
 * Checks that AssetLibrary::get() calls the loader set for a kind the first time a path is asked
 * for, keeps what it made and returns that same asset from then on. find() looks only among the
 * kept assets, and add() puts one there without a loader. Failures come back as a null asset with
 * a text saying why.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/data/AssetLibrary.h"
#include "platform/data/support/DataTestTypes.h"

namespace data_test {
namespace {

// A second kind of asset, used to show what happens when the loader for shapes returns something
// that is not a shape.
class Tune final : public Asset {
 public:
  static constexpr std::string_view kAssetKind = "tune";
  [[nodiscard]] std::string_view assetKind() const noexcept override { return kAssetKind; }
};

TEST(AssetLibrary, LoadsEachAssetOnceThroughTheLoaderOfItsKind) {
  AssetLibrary assets;
  int loads = 0;
  assets.setLoader("shape", [&loads](std::string_view path, std::string&) {
    ++loads;
    return std::make_shared<Shape>(static_cast<int>(path.size()));
  });
  const AssetLibrary::Result first = assets.get("shape", "Shapes/Kite");
  ASSERT_NE(first.asset, nullptr) << first.error;
  EXPECT_EQ(first.asset->path(), "Shapes/Kite");
  EXPECT_EQ(assets.get("shape", "Shapes/Kite").asset, first.asset);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(assets.find("shape", "Shapes/Other"), nullptr) << "find never loads";
  EXPECT_EQ(assets.find("tune", "Shapes/Kite"), nullptr) << "kinds keep their own names";
}

TEST(AssetLibrary, AssetsMadeInCodeAreFoundByPath) {
  AssetLibrary assets;
  auto circle = std::make_shared<Shape>(0);
  assets.add("Builtin/Circle", circle);
  EXPECT_EQ(assets.get("shape", "Builtin/Circle").asset, circle);
  EXPECT_EQ(circle->path(), "Builtin/Circle");
}

TEST(AssetLibrary, SaysWhyThereIsNoAsset) {
  AssetLibrary assets;
  assets.setLoader("shape",
                   [](std::string_view path, std::string& error) -> std::shared_ptr<Asset> {
                     if (path == "Throws") {
                       // get() catches this and passes the message on as its error, so the caller
                       // has no exception to handle.
                       throw std::runtime_error("the shape file is cut short");
                     }
                     if (path == "Tune") {
                       return std::make_shared<Tune>();
                     }
                     error = "no such shape";
                     return nullptr;
                   });
  struct Case {
    const char* kind;
    const char* path;
    const char* says;
  };
  // The first row has no loader at all for its kind; the others reach the loader above, one for
  // each of its ways to give no usable shape.
  for (const Case& c : {Case{"tune", "Songs/Intro", "tunes are not loaded from files"},
                        Case{"shape", "Missing", "no such shape"},
                        Case{"shape", "Throws", "the shape file is cut short"},
                        Case{"shape", "Tune", "made a tune"}}) {
    SCOPED_TRACE(c.path);
    const AssetLibrary::Result result = assets.get(c.kind, c.path);
    EXPECT_EQ(result.asset, nullptr);
    EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
  }
  EXPECT_EQ(assets.find("shape", "Tune"), nullptr) << "a failed load is not kept";
}

}  // namespace
}  // namespace data_test
