#include "app/features/agent/tools/regulation_api_tools.h"

#include "app/features/agent/tools/lenient_args.h"
#include "app/platform/errors/errors.h"

namespace tessarin::agent_tools {

using agent_harness::AgentTool;
using agent_harness::AgentToolPtr;
using agent_harness::ApprovalTier;
using agent_harness::ToolExecutionResult;
using agent_harness::ToolFailure;
using agent_harness::ToolOutcome;
using values::Json;

namespace {

    Json stringProperty(char const* description)
    {
        return Json { { "type", "string" }, { "description", description } };
    }

    bool isBlank(std::optional<QString> const& text) { return !text || text->trimmed().isEmpty(); }

    // Runs one service call and turns its failure into the text the model sees: the
    // service's sentences are state errors, everything else keeps its own display text.
    QCoro::Task<ToolOutcome> outcomeOf(QCoro::Task<QString> call)
    {
        try {
            co_return ToolExecutionResult::text(co_await std::move(call));
        } catch (errors::StateError const& error) {
            co_return std::unexpected(ToolFailure::state(error.message()));
        } catch (errors::AppError const& error) {
            co_return std::unexpected(ToolFailure::other(error.displayText()));
        }
    }

    ToolFailure argumentError(QString const& message)
    {
        return ToolFailure::other(errors::ArgumentError(message).displayText());
    }

} // namespace

AgentToolPtr buildSearchRegulationsTool(std::shared_ptr<RegulationApiService> service)
{
    auto tool = std::make_shared<AgentTool>();
    tool->name = QStringLiteral("search_regulations");
    tool->tier = ApprovalTier::read;
    tool->description = QStringLiteral("Exact regulation identifier lookup via ") + service->endpointHost()
        + QStringLiteral(". Use only for a full type+number+year (\"UU 20/2023\"), an exact title phrase, or an "
                         "id/slug. Broad concept queries are noisy — prefer web_search. Returns id + slug per hit. "
                         "If there is no hit, do not retry; use web_search.");
    tool->parameters = Json {
        { "type", "object" },
        { "additionalProperties", false },
        { "required", Json::array({ "query" }) },
        { "properties",
            Json {
                { "query", stringProperty("Keyword query, e.g. \"UU ASN 2023\" or \"cuti pegawai\".") },
                { "limit",
                    Json { { "type", "integer" }, { "minimum", 1 }, { "maximum", 25 },
                        { "description", "Max hits to return (default 10)." } } },
                { "offset",
                    Json { { "type", "integer" }, { "minimum", 0 },
                        { "description", "Row offset for paging (default 0)." } } },
                { "filter", stringProperty("Optional search filter_by, e.g. \"year:=2024 && reg_type:=UU\".") },
                { "sort_by", stringProperty("Optional sort_by clause, e.g. \"year:desc\".") },
            } },
    };
    tool->execute = [service](Json args, agent_harness::CancelTokenPtr,
                        std::optional<agent_harness::ToolProgress>) -> QCoro::Task<ToolOutcome> {
        std::optional<QString> const query = asString(args, "query");
        if (isBlank(query))
            co_return std::unexpected(argumentError(QStringLiteral("Provide a non-empty \"query\".")));
        co_return co_await outcomeOf(service->searchRegulations(*query, asInt(args, "limit").value_or(10),
            asInt(args, "offset").value_or(0), asString(args, "filter"), asString(args, "sort_by")));
    };
    return tool;
}

AgentToolPtr buildGetRegulationTool(std::shared_ptr<RegulationApiService> service)
{
    auto tool = std::make_shared<AgentTool>();
    tool->name = QStringLiteral("get_regulation");
    tool->tier = ApprovalTier::read;
    tool->description = QStringLiteral(
        "Fetch metadata, validity flags, and change history for a known id/slug. Use for \"is it still valid / what "
        "changed\" questions. The Tessarin corpus does not cover every regulation; on NOT_FOUND do not retry. Use "
        "web_search and read_pdf(url).");
    tool->parameters = Json {
        { "type", "object" },
        { "additionalProperties", false },
        { "properties",
            Json {
                { "id",
                    stringProperty("PocketBase regulation id (e.g. \"abc123def456\"). Pass this OR slug, not both.") },
                { "slug", stringProperty("Regulation slug (e.g. \"uu-20-2023-asn\"). Pass this OR id, not both.") },
            } },
    };
    tool->execute = [service](Json args, agent_harness::CancelTokenPtr,
                        std::optional<agent_harness::ToolProgress>) -> QCoro::Task<ToolOutcome> {
        std::optional<QString> const id = asString(args, "id");
        std::optional<QString> const slug = asString(args, "slug");
        if (isBlank(id) && isBlank(slug))
            co_return std::unexpected(argumentError(QStringLiteral("Provide either \"id\" or \"slug\".")));
        co_return co_await outcomeOf(service->getRegulation(id, slug));
    };
    return tool;
}

std::vector<AgentToolPtr> buildRegulationApiTools(std::shared_ptr<RegulationApiService> service)
{
    return { buildSearchRegulationsTool(service), buildGetRegulationTool(service) };
}

} // namespace tessarin::agent_tools
