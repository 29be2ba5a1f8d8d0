// The record types of fills and effects that the probe can read. Each group is a
// translation unit of its own: instantiating every reader and writer in one file took
// minutes and gigabytes to compile.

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

void register_drawing_types(Registry& registry)
{
    registry.add<doc::Fill>("Fill");
    registry.add<doc::Gradient>("Gradient");
    registry.add<doc::GradStop>("GradStop");
    registry.add<doc::TextFill>("TextFill");
    registry.add<doc::PathShape>("PathShape");
    registry.add<doc::GradientFlip>("GradientFlip");
    registry.add<doc::Shadow>("Shadow");
    registry.add<doc::Glow>("Glow");
    registry.add<doc::ShapeEffects>("ShapeEffects");
    registry.add<doc::TextOutline>("TextOutline");
    registry.add<doc::Reflection>("Reflection");
    registry.add<doc::TextEffects>("TextEffects");
    registry.add<doc::TextWarp>("TextWarp");
}

}
