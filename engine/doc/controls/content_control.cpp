#include "engine/doc/controls/content_control.h"

namespace vellomar::doc {

ContentControl::ContentControl(ControlKind kind)
    : kind(std::move(kind))
{
    placeholder_text = std::string(default_placeholder(this->kind));
}

}
