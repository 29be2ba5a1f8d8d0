// Checks every quoted include of the source tree against the layer table (cmake/layers.txt)
// and against the areas' declared dependencies (written by cmake/Areas.cmake at configure
// time; developer tools count as areas of their own). Prints one line per wrong include, "<file>:<line>: <what>
// (<rule>)", and exits with 1 when there is any.
//
//   check_layers <source root> <layer table> <areas file>

#include <algorithm>
#include <cstdio>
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

struct Layer {
    std::string group;
    int rank = 0;
    std::string folder;
};

struct Allowance {
    std::string from; // a group name, or a fragment of the including file's path
    std::string to; // a path prefix
};

struct Table {
    std::vector<Layer> layers;
    std::vector<Allowance> allowances;
    std::set<std::string> withoutQt; // groups
    std::map<std::string, std::string> reachesAll; // folder -> folder whose areas it may include freely
};

struct Area {
    std::string target;
    std::string folder;
    std::vector<std::string> deps;
    std::vector<std::string> privateDeps;
};

std::vector<std::string> words(std::string const& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

bool under(std::string const& path, std::string const& folder)
{
    return path == folder
        || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

bool readTable(fs::path const& file, Table& table)
{
    std::ifstream in(file);
    if (!in)
        return false;
    for (std::string line; std::getline(in, line);) {
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        auto const w = words(line);
        if (w.empty())
            continue;
        if (w[0] == "allow" && w.size() == 3)
            table.allowances.push_back({ w[1], w[2] });
        else if (w[0] == "no-qt" && w.size() == 2)
            table.withoutQt.insert(w[1]);
        else if (w[0] == "reaches-all" && w.size() == 3)
            table.reachesAll[w[1]] = w[2];
        else if (w.size() == 3 && (w[0] == "engine" || w[0] == "app"))
            table.layers.push_back({ w[0], std::stoi(w[1]), w[2] });
        else {
            std::fprintf(stderr, "%s: cannot read the line \"%s\"\n", file.c_str(), line.c_str());
            return false;
        }
    }
    return true;
}

std::vector<Area> readAreas(fs::path const& file, fs::path const& root)
{
    std::vector<Area> areas;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto const w = words(line);
        if (w.size() < 3)
            continue;
        if (w[0] == "area") {
            fs::path const folder(w[2]);
            areas.push_back(
                { w[1], (folder.is_absolute() ? folder.lexically_relative(root) : folder).generic_string(), {}, {} });
            continue;
        }
        for (auto& area : areas) {
            if (area.target != w[1])
                continue;
            if (w[0] == "deps")
                area.deps.insert(area.deps.end(), w.begin() + 2, w.end());
            else if (w[0] == "private")
                area.privateDeps.insert(area.privateDeps.end(), w.begin() + 2, w.end());
        }
    }
    return areas;
}

template <class T, class Folder>
T const* longestMatch(std::vector<T> const& rows, std::string const& path, Folder folder)
{
    T const* best = nullptr;
    for (auto const& row : rows)
        if (under(path, folder(row)) && (!best || folder(row).size() > folder(*best).size()))
            best = &row;
    return best;
}

class Checker {
public:
    Checker(fs::path root, Table table, std::vector<Area> areas)
        : m_root(std::move(root))
        , m_table(std::move(table))
        , m_areas(std::move(areas))
    {
        for (auto const& area : m_areas)
            m_byTarget[area.target] = &area;
    }

    int problems() const { return m_problems; }

    void checkFile(fs::path const& file)
    {
        std::string const path = fs::relative(file, m_root).generic_string();
        Layer const* from = layerOf(path);
        if (!from) {
            report(path, 1, "belongs to no layer", "every folder has a row in cmake/layers.txt");
            return;
        }
        std::ifstream in(file);
        static std::regex const quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
        static std::regex const angled(R"(^\s*#\s*include\s*<([^>]+)>)");
        static std::regex const qt(R"(^(Q[A-Za-z]|qt[0-9a-z]*/|qcoro))");
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            std::smatch match;
            if (std::regex_search(line, match, angled)) {
                if (m_table.withoutQt.contains(from->group) && std::regex_search(match[1].str(), qt))
                    report(
                        path, number, "includes <" + match[1].str() + ">", "the " + from->group + " never includes Qt");
                continue;
            }
            if (!std::regex_search(line, match, quoted))
                continue;
            auto const target = resolve(file, match[1].str());
            if (target)
                checkInclude(path, number, *from, *target);
        }
    }

private:
    Layer const* layerOf(std::string const& path) const
    {
        return longestMatch(m_table.layers, path, [](Layer const& l) -> std::string const& { return l.folder; });
    }

    Area const* areaOf(std::string const& path) const
    {
        return longestMatch(m_areas, path, [](Area const& a) -> std::string const& { return a.folder; });
    }

    // Beside the including file first, then from the repository root, as the compiler looks.
    std::optional<std::string> resolve(fs::path const& file, std::string const& name) const
    {
        fs::path const beside = file.parent_path() / name;
        if (fs::exists(beside))
            return fs::relative(beside, m_root).lexically_normal().generic_string();
        if (name.find('/') == std::string::npos)
            return std::nullopt; // generated beside the build (moc output and the like)
        return fs::path(name).lexically_normal().generic_string();
    }

    bool allowed(std::string const& path, Layer const& from, std::string const& target) const
    {
        for (auto const& allowance : m_table.allowances) {
            bool const fromMatches = allowance.from == from.group || path.find(allowance.from) != std::string::npos;
            if (fromMatches && under(target, allowance.to))
                return true;
        }
        return false;
    }

    void checkInclude(std::string const& path, int line, Layer const& from, std::string const& target)
    {
        std::string const what = "includes \"" + target + "\"";
        if (allowed(path, from, target))
            return;
        Layer const* to = layerOf(target);
        if (!to) {
            report(path, line, what, "it belongs to no layer");
            return;
        }
        if (to->group != from.group) {
            report(path, line, what, "the " + from.group + " never includes the " + to->group);
            return;
        }
        if (to != &from) {
            if (to->rank == from.rank) {
                report(path, line, what,
                    from.folder + " and " + to->folder + " are side by side and include neither the other");
                return;
            }
            if (to->rank > from.rank) {
                report(path, line, what, from.folder + " sits below " + to->folder + " and never includes it");
                return;
            }
        }
        checkDeclared(path, line, what, target);
    }

    // The included file's area must be among the including area's dependencies, directly or
    // through theirs, so that a missing dependency fails here and not in a later link.
    void checkDeclared(std::string const& path, int line, std::string const& what, std::string const& target)
    {
        Area const* from = areaOf(path);
        Area const* to = areaOf(target);
        if (!from || !to || from == to)
            return;
        for (auto const& [folder, reached] : m_table.reachesAll)
            if (under(path, folder) && under(target, reached))
                return;
        if (!reaches(*from, to->target))
            report(path, line, what, from->target + " does not declare " + to->target + " among its DEPS");
    }

    bool reaches(Area const& from, std::string const& target) const
    {
        std::set<std::string> seen;
        std::vector<std::string> open(from.deps);
        open.insert(open.end(), from.privateDeps.begin(), from.privateDeps.end());
        while (!open.empty()) {
            std::string const next = open.back();
            open.pop_back();
            if (next == target)
                return true;
            if (!seen.insert(next).second)
                continue;
            if (auto it = m_byTarget.find(next); it != m_byTarget.end())
                open.insert(open.end(), it->second->deps.begin(), it->second->deps.end());
        }
        return false;
    }

    void report(std::string const& path, int line, std::string const& what, std::string const& rule)
    {
        std::printf("%s:%d: %s (%s)\n", path.c_str(), line, what.c_str(), rule.c_str());
        ++m_problems;
    }

    fs::path m_root;
    Table m_table;
    std::vector<Area> m_areas;
    std::map<std::string, Area const*> m_byTarget;
    int m_problems = 0;
};

bool isSource(fs::path const& file)
{
    static std::set<std::string> const extensions { ".h", ".hpp", ".c", ".cc", ".cpp" };
    return extensions.contains(file.extension().string());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: check_layers <source root> <layer table> <areas file>\n");
        return 2;
    }
    fs::path const root = fs::canonical(argv[1]);
    Table table;
    if (!readTable(argv[2], table))
        return 2;
    Checker checker(root, table, readAreas(argv[3], root));

    // Sorted, so that the report reads the same on every run.
    std::vector<fs::path> files;
    for (char const* top : { "engine", "app", "host" }) {
        if (!fs::exists(root / top))
            continue;
        for (auto it = fs::recursive_directory_iterator(root / top); it != fs::recursive_directory_iterator(); ++it) {
            // Tests may reach across layers to set up what they check.
            if (it->is_directory() && it->path().filename() == "tests") {
                it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file() && isSource(it->path()))
                files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    for (auto const& file : files)
        checker.checkFile(file);
    if (checker.problems() > 0) {
        std::printf("%d include(s) break the layers\n", checker.problems());
        return 1;
    }
    std::printf("%zu files follow the layers\n", files.size());
    return 0;
}
