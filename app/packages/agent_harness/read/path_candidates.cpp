#include "app/packages/agent_harness/read/path_candidates.h"

namespace tessarin::agent_harness {

std::vector<ExtensionSplit> splitAtExtensions(QRegularExpression const& extension, QString const& argument)
{
    QString slashed = argument;
    slashed.replace(u'\\', u'/');
    std::vector<ExtensionSplit> splits;
    auto matches = extension.globalMatch(slashed);
    while (matches.hasNext()) {
        qsizetype const end = matches.next().capturedEnd();
        splits.push_back(ExtensionSplit { argument.left(end), slashed.mid(end) });
    }
    return splits;
}

QString withoutLeadingColons(QString const& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u':')
        ++i;
    return text.mid(i);
}

} // namespace tessarin::agent_harness
