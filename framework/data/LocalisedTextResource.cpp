/*
 * Binds the names "Version" and "Text" to the table's members for the engine's field
 * serialisation.
 */
#include "framework/data/LocalisedTextResource.h"

#include "engine/serial/Fields.h"

namespace game {

void LocalisedTextResource::DescribeFields(engine::FieldList<LocalisedTextResource>& out_fields) {
    out_fields.Add("Version", &LocalisedTextResource::m_version).Add("Text", &LocalisedTextResource::m_text);
}

} // namespace game
