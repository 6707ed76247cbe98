// layers_test.cpp -- every include runs down the layers, and nothing includes itself round a circle
//
// The layers, from the bottom: the platform's interface (platform/*.h); the core (platform/core);
// the devices (platform/sdl, web, sim), which see the core but not one another; the game's
// modules, which see one another and the interface alone; the tools, the benchmarks and dist/,
// which see all of those but not one another; the tests, which see everything.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kTop = JUEGO_SOURCE_DIR;

enum class Layer { kInterface, kCore, kDevice, kGame, kAbove, kTests };

// Where a file stands: its layer, and the folder (a device, a module, a tool) within it.
struct Place {
  Layer layer;
  std::string folder;
};

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  return parts;
}

bool IsGameModule(const std::string& folder) {
  static const std::vector<std::string> modules = Split(JUEGO_GAME_MODULES, ',');
  return std::find(modules.begin(), modules.end(), folder) != modules.end();
}

// The place of a path relative to the top of the tree; none for a file outside the program.
std::optional<Place> PlaceOf(const fs::path& path) {
  const std::vector<std::string> parts = Split(path.generic_string(), '/');
  const std::string& top = parts[0];
  const std::string second = parts.size() > 2 ? top + "/" + parts[1] : top;
  if (top == "platform") {
    if (parts.size() == 2) return Place{Layer::kInterface, top};
    return Place{parts[1] == "core" ? Layer::kCore : Layer::kDevice, second};
  }
  if (IsGameModule(top)) return Place{Layer::kGame, top};
  if (top == "tools") return Place{Layer::kAbove, second};
  if (top == "bench" || top == "dist") return Place{Layer::kAbove, top};
  if (top == "tests") return Place{Layer::kTests, second};
  return std::nullopt;
}

bool MaySee(const Place& from, const Place& to) {
  if (from.folder == to.folder) return true;
  switch (from.layer) {
    case Layer::kInterface:
      return false;
    case Layer::kCore:
      return to.layer == Layer::kInterface;
    case Layer::kDevice:
      return to.layer == Layer::kInterface || to.layer == Layer::kCore;
    case Layer::kGame:
      return to.layer == Layer::kInterface || to.layer == Layer::kGame;
    case Layer::kAbove:
      return to.layer < Layer::kAbove;
    case Layer::kTests:
      return true;
  }
  return false;
}

// The tree's own files that each source file includes, by paths relative to the top.
using Includes = std::map<fs::path, std::vector<fs::path>>;

std::vector<fs::path> IncludesOf(const fs::path& file) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<fs::path> found;
  std::ifstream in(kTop / file);
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (!std::regex_search(line, match, kInclude)) continue;
    const fs::path named = match[1].str();
    if (fs::exists(kTop / named)) {
      found.push_back(named.lexically_normal());
    } else if (fs::exists(kTop / file.parent_path() / named)) {
      found.push_back((file.parent_path() / named).lexically_normal());
    }
  }
  return found;
}

Includes ReadTree() {
  std::vector<std::string> tops = {"platform", "tools", "bench", "dist", "tests"};
  for (const std::string& module : Split(JUEGO_GAME_MODULES, ',')) tops.push_back(module);
  Includes includes;
  for (const std::string& top : tops) {
    for (auto it = fs::recursive_directory_iterator(kTop / top);
         it != fs::recursive_directory_iterator(); ++it) {
      if (it->path().filename() == "node_modules") it.disable_recursion_pending();
      const fs::path extension = it->path().extension();
      if (!it->is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      const fs::path file = fs::relative(it->path(), kTop);
      includes[file] = IncludesOf(file);
    }
  }
  return includes;
}

const Includes& Tree() {
  static const Includes tree = ReadTree();
  return tree;
}

// A circle in the graph, as the nodes round it; empty when there is none.
template <class Node>
std::vector<Node> FindCircle(const std::map<Node, std::set<Node>>& graph) {
  enum class Mark { kNew, kOnPath, kDone };
  std::map<Node, Mark> marks;
  std::vector<Node> path;
  std::vector<Node> circle;
  const auto visit = [&](const auto& self, const Node& node) -> bool {
    marks[node] = Mark::kOnPath;
    path.push_back(node);
    const auto next = graph.find(node);
    if (next != graph.end()) {
      for (const Node& to : next->second) {
        if (marks[to] == Mark::kOnPath) {
          circle.assign(std::find(path.begin(), path.end(), to), path.end());
          circle.push_back(to);
          return true;
        }
        if (marks[to] == Mark::kNew && self(self, to)) return true;
      }
    }
    marks[node] = Mark::kDone;
    path.pop_back();
    return false;
  };
  for (const auto& [node, edges] : graph) {
    if (marks[node] == Mark::kNew && visit(visit, node)) break;
  }
  return circle;
}

template <class Node>
std::string Describe(const std::vector<Node>& circle) {
  std::string text;
  for (const Node& node : circle) text += (text.empty() ? "" : " -> ") + std::string(node);
  return text;
}

TEST(Layers, TheTreeIsRead) {
  ASSERT_TRUE(Tree().contains("platform/screen.h"));
  ASSERT_TRUE(Tree().contains("shell/juego.cpp"));
  EXPECT_FALSE(Tree().at("shell/juego.cpp").empty());
}

TEST(Layers, EveryIncludeRunsDownOrStaysInItsFolder) {
  for (const auto& [file, included] : Tree()) {
    const std::optional<Place> from = PlaceOf(file);
    if (!from) continue;
    for (const fs::path& header : included) {
      const std::optional<Place> to = PlaceOf(header);
      EXPECT_TRUE(to && MaySee(*from, *to))
          << file.generic_string() << " includes " << header.generic_string()
          << ", which its layer must not see";
    }
  }
}

TEST(Layers, NoFilesOrFoldersIncludeOneAnotherInACircle) {
  std::map<std::string, std::set<std::string>> files;
  std::map<std::string, std::set<std::string>> folders;
  for (const auto& [file, included] : Tree()) {
    const std::optional<Place> from = PlaceOf(file);
    for (const fs::path& header : included) {
      files[file.generic_string()].insert(header.generic_string());
      const std::optional<Place> to = PlaceOf(header);
      if (from && to && from->folder != to->folder) folders[from->folder].insert(to->folder);
    }
  }
  EXPECT_EQ(Describe(FindCircle(files)), "");
  EXPECT_EQ(Describe(FindCircle(folders)), "");
}

}  // namespace
