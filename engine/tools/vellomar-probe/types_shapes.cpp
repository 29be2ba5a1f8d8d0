// The record types of graphics, shape extras, dashes and freeform drawings that the probe
// can read (a translation unit of its own, like every group).

#include "registry.h"

#include "engine/doc/drawing/freeform_json.h"
#include "engine/doc/drawing/graphic_json.h"
#include "engine/doc/drawing/shape_extra_json.h"

namespace vellomar::probe {

void register_shapes_types(Registry& registry)
{
    registry.add<doc::Graphic>("Graphic");
    registry.add<doc::GraphicItem>("GraphicItem");
    registry.add<doc::PathSeg>("PathSeg");
    registry.add<doc::Embedded>("Embedded");
    registry.add<doc::ChartSpec>("ChartSpec");
    registry.add<doc::SmartArtSpec>("SmartArtSpec");
    registry.add<doc::ShapeExtra>("ShapeExtra");
    registry.add<doc::ConnEnd>("ConnEnd");
    registry.add<doc::ArrowStyle>("Arrow");
    registry.add<doc::ArrowStyle>("ArrowStyle");
    registry.add<doc::LineDash>("Dash");
    registry.add<doc::LineDash>("LineDash");
    registry.add<doc::HorizontalRule>("HorizontalRule");
    registry.add<doc::Freeform>("Freeform");
    registry.add<doc::InkTool>("InkTool");
}

}
