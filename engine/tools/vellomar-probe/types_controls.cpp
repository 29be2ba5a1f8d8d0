// The record types of content controls, comments, revisions and building blocks that the probe can read. Each group is
// a translation unit of its own: instantiating every reader and writer in one file took minutes and gigabytes to
// compile.

#include "registry.h"

#include "engine/doc/controls/control_wrap.h"
#include "engine/doc/controls/review.h"
#include "engine/doc/drawing/fill_json.h"
#include "engine/doc/drawing/text_effects_json.h"
#include "engine/doc/drawing/text_fill_json.h"
#include "engine/doc/drawing/text_warp_json.h"
#include "engine/doc/math/math_json.h"
#include "engine/doc/para/paragraph_json.h"
#include "engine/doc/pos.h"
#include "engine/doc/root/document_json.h"
#include "engine/doc/section/num_format.h"
#include "engine/doc/section/section_enums.h"
#include "engine/doc/section/section_json.h"
#include "engine/doc/section/settings.h"
#include "engine/doc/styles/style_sheet_json.h"

namespace vellomar::probe {

void register_controls_types(Registry& registry)
{
    registry.add<doc::ContentControl>("ContentControl");
    registry.add<doc::ControlKind>("ControlKind");
    registry.add<doc::ControlLock>("ControlLock");
    registry.add<doc::ControlWrap>("ControlWrap");
    registry.add<doc::ListItem>("ListItem");
    registry.add<doc::Comment>("Comment");
    registry.add<doc::Revision>("Revision");
    registry.add<doc::RevisionKind>("RevisionKind");
    registry.add<doc::BuildingBlock>("BuildingBlock");
}

}
