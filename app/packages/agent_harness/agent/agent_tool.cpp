#include "app/packages/agent_harness/agent_tool.h"

namespace tessarin::agent_harness {

QString approvalTierName(ApprovalTier tier)
{
    switch (tier) {
    case ApprovalTier::read:
        return QStringLiteral("read");
    case ApprovalTier::write:
        return QStringLiteral("write");
    case ApprovalTier::exec:
        break;
    }
    return QStringLiteral("exec");
}

ToolExecutionResult ToolExecutionResult::text(QString text)
{
    ToolExecutionResult result;
    result.content.push_back(TextContent { std::move(text) });
    return result;
}

QString ToolExecutionResult::joinedText() const
{
    QString out;
    for (auto const& block : content)
        if (auto const* text = std::get_if<TextContent>(&block))
            out += text->text.view();
    return out;
}

} // namespace tessarin::agent_harness
