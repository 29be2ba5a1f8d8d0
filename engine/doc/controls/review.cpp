#include "engine/doc/controls/review.h"

namespace vellomar::doc {

std::vector<uint32_t> free_comment_ids(CommentMap const& comments, uint32_t start)
{
    std::vector<uint32_t> ids;
    for (auto it = comments.lower_bound(start); it != comments.end(); ++it)
        ids.push_back(it->first);
    return ids;
}

}
