// Checks the source tree's layers against the build:
//  - each library's files include only its own files and those of the libraries
//    its rule allows, and of libraries it links (directly or through others);
//  - each library links only libraries its rule allows, and includes something
//    of each library it links directly; the layers that must know nothing of
//    Qt Widgets do not link it;
//  - every folder of sources and every target of ours has a rule;
//  - no two files (a header and its source count as one) and no two folders
//    include each other in a cycle.
// Includes of ours are found in quotes and in angle brackets.
//
//   layercheck <source root> <link map>
//   layercheck --expect <expected problems> <source root> <link map>
//
// The link map has one line per target of ours, "<target>\t<folder>\t<links>",
// the links separated by spaces (the build writes it). Prints every problem;
// exits 1 when there is any. With --expect, exits 0 only when the problems
// found are exactly the lines of the given file.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What one library (or program) of ours is built from and may use.
struct Rule {
  std::string library;
  std::string folder;              // relative to the root; subfolders belong to it
  std::vector<std::string> uses;   // the libraries of ours it may include and link
  bool widgets;                    // whether it may link Qt Widgets
};

const std::vector<std::string> kShell = {
    "tavro_platform", "tavro_platform_ui", "tavro_resources", "tavro_model",
    "tavro_variants", "tavro_grid_table",  "tavro_grid",      "tavro_reports"};

std::vector<std::string> Plus(std::vector<std::string> list, std::vector<std::string> more) {
  list.insert(list.end(), more.begin(), more.end());
  return list;
}

const std::vector<Rule> kRules = {
    {"tavro_platform", "platform", {}, false},
    {"tavro_platform_ui", "platform/ui", {"tavro_platform"}, true},
    {"tavro_platform_sqlite", "platform/sqlite", {"tavro_platform"}, false},
    {"tavro_platform_mdb", "platform/mdb", {"tavro_platform"}, false},
    {"tavro_platform_xlsx", "platform/xlsx", {"tavro_platform"}, false},
    {"tavro_resources", "resources", {"tavro_platform", "tavro_platform_ui"}, true},
    {"tavro_docgen", "resources/docgen", {}, false},
    {"tavro_model", "model", {"tavro_platform"}, false},
    {"tavro_variants", "variants", {"tavro_platform"}, false},
    {"tavro_grid_table", "grid/table", {"tavro_platform"}, false},
    {"tavro_grid", "grid", {"tavro_platform", "tavro_platform_ui", "tavro_grid_table"}, true},
    {"tavro_reports", "reports",
     {"tavro_platform", "tavro_model", "tavro_variants", "tavro_grid_table"},
     false},
    {"tavro_exchange", "exchange",
     {"tavro_platform", "tavro_platform_sqlite", "tavro_platform_mdb", "tavro_platform_xlsx",
      "tavro_model", "tavro_grid_table"},
     false},
    {"tavro_import", "import", {"tavro_platform", "tavro_model"}, false},
    {"tavro_app", "app", kShell, true},
    {"tavro_views", "views", Plus(kShell, {"tavro_exchange", "tavro_import", "tavro_app"}), true},
    {"tavro3", "program",
     Plus(kShell, {"tavro_exchange", "tavro_import", "tavro_app", "tavro_views"}), true},
};

// Top-level folders that build nothing of the program: not checked.
const std::set<std::string> kUnchecked = {"tests", "bench", "tools"};

const std::set<std::string> kWidgetLinks = {"Qt6::Widgets", "Qt6::PrintSupport", "Qt::Widgets",
                                            "Qt::PrintSupport"};

const Rule* RuleOf(const std::string& library) {
  for (const Rule& r : kRules)
    if (r.library == library) return &r;
  return nullptr;
}

bool Under(const std::string& rel, const std::string& folder) {
  return rel.size() > folder.size() && rel.compare(0, folder.size(), folder) == 0 &&
         rel[folder.size()] == '/';
}

// The rule of the library a file belongs to: the one of the deepest folder holding it.
const Rule* RuleOfFile(const std::string& rel) {
  const Rule* best = nullptr;
  for (const Rule& r : kRules)
    if (Under(rel, r.folder) && (!best || r.folder.size() > best->folder.size())) best = &r;
  return best;
}

std::string Component(const std::string& rel) {
  return fs::path(rel).replace_extension().generic_string();
}

std::string Folder(const std::string& rel) { return fs::path(rel).parent_path().generic_string(); }

struct Include {
  std::string path;
  bool angle;
};

// The includes of a file, as written.
std::vector<Include> Includes(const fs::path& file) {
  std::vector<Include> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') continue;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
    size_t open = line.find_first_not_of(" \t", i + 7);
    if (open == std::string::npos || (line[open] != '"' && line[open] != '<')) continue;
    const char closer = line[open] == '"' ? '"' : '>';
    size_t close = line.find(closer, open + 1);
    if (close == std::string::npos) continue;
    out.push_back({line.substr(open + 1, close - open - 1), closer == '>'});
  }
  return out;
}

// The include resolved to a path relative to the root, empty when it is not
// ours: first from the root (how the tree includes across folders), then, for
// quotes, from the including file's folder.
std::string Resolve(const fs::path& root, const std::string& includer, const Include& inc) {
  if (fs::is_regular_file(root / inc.path))
    return fs::path(inc.path).lexically_normal().generic_string();
  if (inc.angle) return {};
  fs::path local = fs::path(includer).parent_path() / inc.path;
  if (fs::is_regular_file(root / local)) return local.lexically_normal().generic_string();
  return {};
}

bool IsSource(const fs::path& p) {
  std::string ext = p.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".inc";
}

// Source files under a folder, relative to the root, skipping build trees.
void CollectSources(const fs::path& root, const fs::path& dir, std::vector<std::string>* files) {
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator();
       ++it) {
    if (it->is_directory() && fs::exists(it->path() / "CMakeCache.txt")) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && IsSource(it->path()))
      files->push_back(fs::relative(it->path(), root).generic_string());
  }
}

struct Target {
  std::string folder;
  std::vector<std::string> links;
};

bool ReadLinkMap(const fs::path& file, std::map<std::string, Target>* targets) {
  std::ifstream in(file);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    size_t a = line.find('\t');
    size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) return false;
    Target& t = (*targets)[line.substr(0, a)];
    t.folder = line.substr(a + 1, b - a - 1);
    std::istringstream links(line.substr(b + 1));
    for (std::string link; links >> link;) t.links.push_back(link);
  }
  return true;
}

// The sets of nodes that reach each other (Tarjan), each sorted, of more than one node.
std::vector<std::vector<std::string>> Cycles(std::map<std::string, std::set<std::string>> graph) {
  std::map<std::string, int> index, low;
  std::set<std::string> onStack;
  std::vector<std::string> stack;
  int counter = 0;
  std::vector<std::vector<std::string>> cycles;
  std::function<void(const std::string&)> strongConnect = [&](const std::string& v) {
    index[v] = low[v] = counter++;
    stack.push_back(v);
    onStack.insert(v);
    for (const std::string& w : graph[v]) {
      if (!index.count(w)) {
        strongConnect(w);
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
      if (scc.size() > 1) {
        std::sort(scc.begin(), scc.end());
        cycles.push_back(scc);
      }
    }
  };
  std::vector<std::string> nodes;
  for (const auto& [node, edges] : graph) nodes.push_back(node);
  for (const std::string& v : nodes)
    if (!index.count(v)) strongConnect(v);
  std::sort(cycles.begin(), cycles.end());
  return cycles;
}

std::vector<std::string> Check(const fs::path& root, const std::map<std::string, Target>& targets) {
  std::vector<std::string> problems;

  // Every target of ours has a rule for the folder it is built from.
  for (const auto& [name, target] : targets) {
    const Rule* rule = RuleOf(name);
    if (!rule)
      problems.push_back(name + " (" + target.folder + "/): a target without a layer rule");
    else if (rule->folder != target.folder)
      problems.push_back(name + " is built from " + target.folder + "/ but its rule is for " +
                         rule->folder + "/");
  }

  // What each target links, directly or through the others.
  std::map<std::string, std::set<std::string>> reach;
  std::function<const std::set<std::string>&(const std::string&)> reachOf =
      [&](const std::string& name) -> const std::set<std::string>& {
    auto found = reach.find(name);
    if (found != reach.end()) return found->second;
    reach[name];  // a cycle of links stops here
    std::set<std::string> all;
    auto t = targets.find(name);
    if (t != targets.end()) {
      for (const std::string& link : t->second.links) {
        all.insert(link);
        const std::set<std::string>& more = reachOf(link);
        all.insert(more.begin(), more.end());
      }
    }
    return reach[name] = all;
  };

  // Every top-level folder of sources has a rule.
  std::vector<std::string> files;
  std::vector<fs::path> tops;
  for (const auto& entry : fs::directory_iterator(root)) {
    if (entry.is_directory()) tops.push_back(entry.path());
  }
  std::sort(tops.begin(), tops.end());
  for (const fs::path& dir : tops) {
    const std::string name = dir.filename().string();
    // build*/ folders hold what the scripts make (build trees, the fresh
    // Debian roots of check-release.sh with a clone of the tree): not sources.
    if (name.empty() || name[0] == '.' || kUnchecked.count(name) || name.rfind("build", 0) == 0 ||
        fs::exists(dir / "CMakeCache.txt"))
      continue;
    std::vector<std::string> here;
    CollectSources(root, dir, &here);
    for (const std::string& rel : here) {
      if (!RuleOfFile(rel)) {
        problems.push_back(name + "/: sources in a folder without a layer rule");
        here.clear();
        break;
      }
    }
    files.insert(files.end(), here.begin(), here.end());
  }
  std::sort(files.begin(), files.end());

  // Includes against the rules and the links.
  std::map<std::string, std::set<std::string>> used;    // library -> libraries it includes
  std::map<std::string, std::set<std::string>> components, folders;
  for (const std::string& rel : files) {
    const Rule* rule = RuleOfFile(rel);
    const bool built = targets.count(rule->library) > 0;
    components[Component(rel)];
    folders[Folder(rel)];
    for (const Include& inc : Includes(root / rel)) {
      const std::string target = Resolve(root, rel, inc);
      if (target.empty()) continue;
      if (Component(target) != Component(rel)) components[Component(rel)].insert(Component(target));
      if (Folder(target) != Folder(rel)) folders[Folder(rel)].insert(Folder(target));
      const Rule* targetRule = RuleOfFile(target);
      if (!targetRule) {
        problems.push_back(rel + " includes " + target + ": a file of no library");
        continue;
      }
      if (targetRule == rule) continue;
      const std::string& lib = targetRule->library;
      if (std::find(rule->uses.begin(), rule->uses.end(), lib) == rule->uses.end()) {
        problems.push_back(rel + " includes " + target + ": " + rule->library + " may not use " +
                           lib);
        continue;
      }
      used[rule->library].insert(lib);
      if (built && !reachOf(rule->library).count(lib))
        problems.push_back(rel + " includes " + target + ": " + rule->library +
                           " does not link " + lib);
    }
  }

  // Links against the rules and the includes.
  for (const auto& [name, target] : targets) {
    const Rule* rule = RuleOf(name);
    if (!rule) continue;
    for (const std::string& link : target.links) {
      const bool ours = RuleOf(link) || targets.count(link);
      if (!ours) continue;
      if (std::find(rule->uses.begin(), rule->uses.end(), link) == rule->uses.end())
        problems.push_back(name + " links " + link + ": " + name + " may not use " + link);
      else if (!used[name].count(link))
        problems.push_back(name + " links " + link + " but includes nothing of it");
    }
    if (!rule->widgets) {
      for (const std::string& link : target.links) {
        for (const std::string& widgets : kWidgetLinks) {
          if (link == widgets)
            problems.push_back(name + " links " + widgets + ": " + name +
                               " must know nothing of Qt Widgets");
          else if (reachOf(link).count(widgets))
            problems.push_back(name + " links " + widgets + " through " + link + ": " + name +
                               " must know nothing of Qt Widgets");
        }
      }
    }
  }

  for (const auto& cycle : Cycles(folders)) {
    std::string line = "folder cycle:";
    for (const std::string& f : cycle) line += ' ' + f;
    problems.push_back(line);
  }
  for (const auto& cycle : Cycles(components)) {
    std::string line = "include cycle:";
    for (const std::string& c : cycle) line += ' ' + c;
    problems.push_back(line);
  }
  std::cout << files.size() << " files, " << targets.size() << " targets\n";
  return problems;
}

std::set<std::string> ReadLines(const fs::path& file) {
  std::set<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.insert(line);
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  fs::path expectFile;
  if (args.size() == 4 && args[0] == "--expect") {
    expectFile = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 2) {
    std::cerr << "usage: layercheck [--expect <expected problems>] <source root> <link map>\n";
    return 2;
  }
  const fs::path root = args[0];
  std::map<std::string, Target> targets;
  if (!fs::is_directory(root) || !ReadLinkMap(args[1], &targets)) {
    std::cerr << "layercheck: cannot read " << root << " or the link map " << args[1] << '\n';
    return 2;
  }
  const std::vector<std::string> problems = Check(root, targets);
  for (const std::string& p : problems) std::cout << p << '\n';

  if (!expectFile.empty()) {
    const std::set<std::string> expected = ReadLines(expectFile);
    const std::set<std::string> found(problems.begin(), problems.end());
    int wrong = 0;
    for (const std::string& e : expected)
      if (!found.count(e)) {
        std::cout << "NOT CAUGHT: " << e << '\n';
        ++wrong;
      }
    for (const std::string& f : found)
      if (!expected.count(f)) {
        std::cout << "UNEXPECTED: " << f << '\n';
        ++wrong;
      }
    if (expected.empty() || wrong) return 1;
    std::cout << "every planted fault caught\n";
    return 0;
  }
  if (!problems.empty()) {
    std::cout << problems.size() << " layer problem(s)\n";
    return 1;
  }
  std::cout << "layers, links and include graph clean\n";
  return 0;
}
