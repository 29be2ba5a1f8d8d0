#include "engine/doc/root/document_json.h"

#include <fmt/format.h>

namespace vellomar::doc {

json::Result<Document> read_document(std::string_view text, uint64_t max_blocks)
{
    if (text.size() > kMaxDocumentJsonBytes)
        return std::unexpected(
            json::error(fmt::format("document text of {} bytes is larger than the {} bytes a document may have",
                text.size(), kMaxDocumentJsonBytes)));
    return json::from_text<Document>(text, json::ReadLimits { .blocks = max_blocks });
}

std::string write_document(Document const& doc) { return json::to_pretty(doc); }

}
