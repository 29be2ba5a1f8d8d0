#pragma once

// Finding a container file (an archive, a database) inside a read path: every place where a
// container extension is followed by a separator or the end, with the path up to it and
// what follows, longest path first.

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

namespace tessarin::agent_harness {

struct ExtensionSplit {
    QString path; // the argument's own text through the extension
    QString rest; // what follows, with backslashes turned into slashes
};

// Every match of `extension` on the argument with backslashes turned into slashes.
std::vector<ExtensionSplit> splitAtExtensions(QRegularExpression const& extension, QString const& argument);

// The text without its leading colons.
QString withoutLeadingColons(QString const& text);

// Drops repeated candidates (the first stays) and orders the rest by the length of their
// path, longest first.
template <class Candidate, class PathOf>
void keepDistinctLongestFirst(std::vector<Candidate>& candidates, PathOf pathOf)
{
    std::vector<Candidate> distinct;
    for (Candidate& candidate : candidates)
        if (std::find(distinct.begin(), distinct.end(), candidate) == distinct.end())
            distinct.push_back(std::move(candidate));
    std::stable_sort(distinct.begin(), distinct.end(),
        [&](Candidate const& a, Candidate const& b) { return pathOf(a).size() > pathOf(b).size(); });
    candidates = std::move(distinct);
}

} // namespace tessarin::agent_harness
