// Checks the source tree's layers: which folder may include which, and that no
// two files (a header and its source count as one) include each other in a cycle.
//
//   layercheck <source root>
//
// Prints every offending include and every cycle; exits 1 when there is any.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The folders of ours that each layer must never include. A layer not listed
// here (tests, benchmarks, tools) is not checked.
struct LayerRule {
  const char* layer;
  std::vector<const char*> forbidden;
};

const std::vector<const char*> kAllLayers = {
    "platform", "platform/ui", "resources", "model",  "variants", "grid",
    "reports",  "exchange",    "import",    "app",    "views"};

const std::vector<LayerRule> kRules = {
    {"platform", {"platform/ui", "resources", "model", "variants", "grid", "reports", "exchange",
                  "import", "app", "views"}},
    {"platform/ui", {"resources", "model", "variants", "grid", "reports", "exchange", "import",
                     "app", "views"}},
    {"resources", {"model", "variants", "grid", "reports", "exchange", "import", "app", "views"}},
    {"model", {"platform/ui", "resources", "variants", "grid", "reports", "exchange", "import",
               "app", "views"}},
    {"variants", {"platform/ui", "resources", "model", "grid", "reports", "exchange", "import",
                  "app", "views"}},
    {"grid", {"resources", "model", "variants", "reports", "exchange", "import", "app", "views"}},
    {"reports", {"app", "views", "exchange", "import"}},
    {"exchange", {"app", "views"}},
    {"import", {"app", "views"}},
    {"app", {"views"}},
};

// The program's main installs the real module views through the switcher's factory.
const std::set<std::string> kExceptions = {"app/main.cpp"};

std::string LayerOf(const std::string& rel) {
  std::string best;
  for (const char* layer : kAllLayers) {
    std::string prefix = std::string(layer) + "/";
    if (rel.rfind(prefix, 0) == 0 && prefix.size() > best.size() + 1) best = layer;
  }
  return best;
}

std::string Component(const std::string& rel) {
  return fs::path(rel).replace_extension().generic_string();
}

// The quoted includes of a file, as written.
std::vector<std::string> QuotedIncludes(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') continue;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
    size_t open = line.find('"', i + 7);
    if (open == std::string::npos) continue;
    size_t close = line.find('"', open + 1);
    if (close == std::string::npos) continue;
    out.push_back(line.substr(open + 1, close - open - 1));
  }
  return out;
}

// The include resolved to a path relative to the root: first from the root
// (how the tree includes across folders), then from the including file's folder.
std::string Resolve(const fs::path& root, const std::string& includer, const std::string& inc) {
  if (fs::exists(root / inc)) return fs::path(inc).lexically_normal().generic_string();
  fs::path local = fs::path(includer).parent_path() / inc;
  if (fs::exists(root / local)) return local.lexically_normal().generic_string();
  return {};
}

bool IsSource(const fs::path& p) {
  std::string ext = p.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".inc";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: layercheck <source root>\n";
    return 2;
  }
  const fs::path root = fs::path(argv[1]);
  std::vector<std::string> files;
  for (const char* layer : kAllLayers) {
    if (std::string(layer) == "platform/ui") continue;  // walked with platform
    fs::path dir = root / layer;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (entry.is_regular_file() && IsSource(entry.path()))
        files.push_back(fs::relative(entry.path(), root).generic_string());
    }
  }
  std::sort(files.begin(), files.end());

  int problems = 0;
  std::map<std::string, std::set<std::string>> graph;  // component -> components it includes
  for (const std::string& rel : files) {
    const std::string layer = LayerOf(rel);
    const LayerRule* rule = nullptr;
    for (const LayerRule& r : kRules)
      if (layer == r.layer) rule = &r;
    graph[Component(rel)];
    for (const std::string& inc : QuotedIncludes(root / rel)) {
      const std::string target = Resolve(root, rel, inc);
      if (target.empty()) continue;
      const std::string targetLayer = LayerOf(target);
      if (rule && !kExceptions.count(rel) && targetLayer != layer) {
        for (const char* bad : rule->forbidden) {
          if (targetLayer == bad) {
            std::cout << rel << " includes " << target << ": " << layer << "/ must not use "
                      << bad << "/\n";
            ++problems;
          }
        }
      }
      if (Component(target) != Component(rel)) graph[Component(rel)].insert(Component(target));
    }
  }

  // Cycles: strongly connected components of more than one file (Tarjan).
  std::map<std::string, int> index, low;
  std::set<std::string> onStack;
  std::vector<std::string> stack;
  int counter = 0;
  std::vector<std::vector<std::string>> cycles;
  auto strongConnect = [&](auto&& self, const std::string& v) -> void {
    index[v] = low[v] = counter++;
    stack.push_back(v);
    onStack.insert(v);
    for (const std::string& w : graph[v]) {
      if (!index.count(w)) {
        self(self, w);
        low[v] = std::min(low[v], low[w]);
      } else if (onStack.count(w)) {
        low[v] = std::min(low[v], index[w]);
      }
    }
    if (low[v] == index[v]) {
      std::vector<std::string> scc;
      std::string w;
      do {
        w = stack.back();
        stack.pop_back();
        onStack.erase(w);
        scc.push_back(w);
      } while (w != v);
      if (scc.size() > 1) cycles.push_back(scc);
    }
  };
  std::vector<std::string> nodes;
  for (const auto& [node, edges] : graph) nodes.push_back(node);
  for (const std::string& v : nodes)
    if (!index.count(v)) strongConnect(strongConnect, v);
  for (auto& scc : cycles) {
    std::sort(scc.begin(), scc.end());
    std::cout << "include cycle:";
    for (const std::string& c : scc) std::cout << ' ' << c;
    std::cout << '\n';
    ++problems;
  }

  if (problems) {
    std::cout << problems << " layer problem(s)\n";
    return 1;
  }
  std::cout << files.size() << " files, layers and include graph clean\n";
  return 0;
}
