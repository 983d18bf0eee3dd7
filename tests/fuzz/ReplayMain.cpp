// Runs the scene loader's fuzz entry without libFuzzer: over seed files and
// seeded mutations of them, byte-level and JSON-aware. Built by every compiler,
// so that `make test` fuzzes a little; libFuzzer with clang goes further.
//
//   fuzz_scene_replay [--mutations N] [--seed S] FILE_OR_FOLDER...

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

// The entry that libFuzzer calls by this C name, defined with the loader's checks in
// SceneLoaderFuzz.cpp. Here main calls it instead, and a finding ends the process through abort or
// a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Json = nlohmann::json;

constexpr std::array<const char*, 24> kTokens = {"null",
                                                 "true",
                                                 "{",
                                                 "}",
                                                 "[",
                                                 "]",
                                                 ",",
                                                 ":",
                                                 "\"",
                                                 "0",
                                                 "-1",
                                                 "1e39",
                                                 "2.5",
                                                 "\"ref\"",
                                                 "\"prefab\"",
                                                 "\"Gates/GatePair\"",
                                                 "\"Runner\"",
                                                 "\"Gate\"",
                                                 "\"name\"",
                                                 "\"fields\"",
                                                 "\"objects\"",
                                                 "\"children\"",
                                                 "\"Player/Member[1]\"",
                                                 "//"};

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void run(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// Makes new inputs from the seeds. Every choice goes through pick on one generator, so the same
// number, the same seeds in the same order and the same standard library give the same inputs
// again. The list of seeds must not be empty, which main checks first.
class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : random_(seed) {}

  std::string mutate(const std::vector<std::string>& seeds) {
    const std::string& seed = seeds[pick(seeds.size())];
    // On average one input in three gets raw byte edits, which tend to stop at the parser; the
    // others are edited as JSON trees. The cap of 65536 bytes holds down inputs that grew by
    // copying, and may cut JSON in the middle.
    std::string out = pick(3) == 0 ? mutateBytes(seed, seeds) : mutateTree(seed);
    return out.size() > 1 << 16 ? out.substr(0, 1 << 16) : out;
  }

 private:
  std::size_t pick(std::size_t count) {
    // The distribution includes both ends, hence count - 1; for a count of 0 that would wrap
    // around to the largest size, so 0 is returned instead.
    return count == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
  }

  std::string mutateBytes(std::string text, const std::vector<std::string>& seeds) {
    const int edits = 1 + static_cast<int>(pick(4));
    // An edit can leave the text empty, by erasing it for example, and there is then no position
    // left to index.
    for (int i = 0; i < edits && !text.empty(); ++i) {
      const std::size_t at = pick(text.size());
      switch (pick(5)) {
        case 0:
          text[at] = static_cast<char>(text[at] ^ (1 << pick(8)));
          break;
        case 1:
          text.erase(at, 1 + pick(16));
          break;
        case 2:
          text.insert(at, kTokens[pick(kTokens.size())]);
          break;
        case 3: {
          // Copies a run of 1 to 64 bytes, cut at the end of the text, to another place: with 10
          // bytes and at 7 it has at most 3.
          const std::size_t length = std::min(text.size() - at, 1 + pick(64));
          text.insert(pick(text.size()), text.substr(at, length));
          break;
        }
        default: {
          const std::string& other = seeds[pick(seeds.size())];
          text = text.substr(0, at) + other.substr(pick(other.size()));
          break;
        }
      }
    }
    return text;
  }

  // Changes one value deep in a seed that parses, so that the input stays
  // JSON and reaches the checks behind the parser.
  std::string mutateTree(const std::string& text) {
    // The last two arguments turn exceptions off and let comments pass, so a seed that is no JSON
    // comes back as discarded and is returned unchanged.
    Json document = Json::parse(text, nullptr, false, true);
    if (document.is_discarded()) {
      return text;
    }
    const int edits = 1 + static_cast<int>(pick(3));
    for (int i = 0; i < edits; ++i) {
      // The pointers are gathered anew for each edit because the one before may have erased or
      // moved the nodes they point to. The root is among them, so the list is never empty.
      std::vector<Json*> nodes;
      collect(document, nodes);
      Json& node = *nodes[pick(nodes.size())];
      mutateNode(node, document);
    }
    return document.dump();
  }

  static void collect(Json& node, std::vector<Json*>& nodes) {
    nodes.push_back(&node);
    if (node.is_structured()) {
      for (Json& child : node) {
        collect(child, nodes);
      }
    }
  }

  Json randomValue(const Json& document) {
    switch (pick(9)) {
      case 0:
        return nullptr;
      case 1:
        return pick(2) == 0;
      case 2:
        return static_cast<std::int64_t>(pick(7)) - 2;
      case 3:
        // Fits a double but not a float, whose largest value is about 3.4e38.
        return 1e39;
      case 4:
        return "Track/GatePair3/Left";
      case 5:
        return Json::object({{"ref", pick(2) == 0 ? "Player" : "Player/Member[0]"}});
      case 6:
        return Json::array({0.5, 1, 2});
      case 7:
        return Json::object({{"prefab", "Gates/GatePair"}});
      default: {
        std::vector<Json*> nodes;
        collect(const_cast<Json&>(document), nodes);
        // Returned as a copy, so the node being replaced may be the same one or lie inside it; a
        // copied ancestor makes the tree grow.
        return *nodes[pick(nodes.size())];
      }
    }
  }

  // A filled object or array has an even chance of losing, renaming or repeating one entry;
  // otherwise, and for plain values and empty containers, the whole node is replaced.
  void mutateNode(Json& node, const Json& document) {
    if (node.is_object() && !node.empty() && pick(2) == 0) {
      auto it = node.begin();
      std::advance(it, static_cast<std::ptrdiff_t>(pick(node.size())));
      if (pick(2) == 0) {
        node.erase(it);
      } else {
        // Copied out first because erase destroys the value; a member already under the new key is
        // overwritten.
        Json value = it.value();
        node.erase(it);
        node[kTokens[13 + pick(10)]] = std::move(value);
      }
    } else if (node.is_array() && !node.empty() && pick(2) == 0) {
      const std::size_t at = pick(node.size());
      if (pick(2) == 0) {
        node.erase(at);
      } else {
        node.push_back(node[at]);
      }
    } else {
      node = randomValue(document);
    }
  }

  std::mt19937 random_;
};

}  // namespace

int main(int argc, char** argv) {
  long mutations = 2000;
  std::uint32_t seed = 1;
  std::vector<std::string> seeds;
  std::size_t files = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--mutations" && i + 1 < argc) {
      mutations = std::atol(argv[++i]);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(arg)) {
        if (entry.is_regular_file()) {
          seeds.push_back(readFile(entry.path()));
        }
      }
    } else {
      seeds.push_back(readFile(arg));
    }
  }
  if (seeds.empty()) {
    std::fprintf(stderr, "usage: fuzz_scene_replay [--mutations N] [--seed S] FILE_OR_FOLDER...\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& input : seeds) {
    run(input);
    ++files;
  }
  Mutator mutator(seed);
  for (long i = 0; i < mutations; ++i) {
    run(mutator.mutate(seeds));
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("ran the scene loader on %zu seeds and %ld mutations in %.1f s\n", files, mutations,
              seconds);
  // Reached only if no input ended the process, so an exit code of 0 means that no check failed.
  return 0;
}
