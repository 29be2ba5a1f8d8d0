#pragma once
// One entry of a document's glossary (building blocks such as cover pages and quick
// parts), with the blocks it inserts.

#include "engine/doc/block_list.h"

#include <string>
#include <vector>

namespace vellomar::doc {

struct BuildingBlock {
    std::string name;
    std::string gallery;
    std::string category;
    std::string description;
    std::string guid;
    std::string style;
    std::vector<std::string> types;
    std::vector<std::string> behaviors;
    BlockList blocks;
    // Blocks compare as shared blocks do.
    friend bool operator==(BuildingBlock const& a, BuildingBlock const& b);
};

}
