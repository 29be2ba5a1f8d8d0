// Every record type the probe can read, registered group by group (types_*.cpp).

#include "registry.h"

namespace vellomar::probe {

void register_types(Registry& registry)
{
    register_text_types(registry);
    register_document_types(registry);
    register_math_types(registry);
    register_styles_types(registry);
    register_drawing_types(registry);
    register_shapes_types(registry);
    register_tables_types(registry);
    register_controls_types(registry);
    register_section_types(registry);
}

}
