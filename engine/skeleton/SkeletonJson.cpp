/*
 * Turns the JSON text of a skeleton into a SkeletonData, or returns null after logging an error.
 * ReadSkeletonData parses the text and hands the root to a Reader, which fills the data section by
 * section: bones, slots, skins, events and then animations. Later sections refer to earlier ones
 * by name and store indices, so the order matters, and the name index is rebuilt in between.
 * Faults are recorded with their path inside the file, and when ReadAll returns false the
 * half-filled data is dropped.
 */
#include "engine/skeleton/SkeletonJson.h"

#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace engine {
namespace {

using Json = nlohmann::json;

// Carries the path inside the file for messages and the first fault.
class Reader {
public:
    // Keeps a reference and fills io_data in place, so the data must outlive the reader.
    explicit Reader(SkeletonData& io_data) : m_data(io_data) {}

    // Returns false so that a caller can report and leave in one statement. Only the first message
    // is kept, because the deepest step names the fault most exactly and a caller may report again
    // on the way out. A message reads like "bones/arm/x: expected a number".
    bool Fail(const std::string& in_path, const std::string& in_what) {
        if (m_error.empty()) m_error = in_path + ": " + in_what;
        return false;
    }
    const std::string& GetError() const { return m_error; }

    bool ReadAll(const Json& in_root);

private:
    bool Number(const Json& in_object, const char* in_key, float& io_value, const std::string& in_path);
    bool Flag(const Json& in_object, const char* in_key, bool& io_value, const std::string& in_path);
    bool Color(const Json& in_value, glm::vec4& out_colour, const std::string& in_path);
    bool Text(const Json& in_object, const char* in_key, std::string& io_value, const std::string& in_path);
    bool ReadBones(const Json& in_bones);
    bool ReadSlots(const Json& in_slots);
    bool ReadSkins(const Json& in_skins);
    bool ReadAttachment(const Json& in_json, Attachment& out_attachment, int in_slot, const std::string& in_path);
    bool ReadMesh(const Json& in_json, Attachment& out_attachment, int in_slot, const std::string& in_path);
    bool ReadEvents(const Json& in_events);
    bool ReadAnimation(const std::string& in_name, const Json& in_json);
    bool ReadKeys(const Json& in_keys, Timeline& io_timeline, const std::string& in_path);
    bool ReadCurve(const Json& in_key, Curve& out_curve, const std::string& in_path);

    SkeletonData& m_data;
    std::string m_error;
};

// A missing key counts as success and leaves io_value alone, so callers put the default there
// beforehand; Flag and Text work the same way. A key that is present must have the right type, so
// null is refused and not taken as missing. Integers and decimals both pass as numbers.
bool Reader::Number(const Json& in_object, const char* in_key, float& io_value, const std::string& in_path) {
    auto found = in_object.find(in_key);
    if (found == in_object.end()) return true;
    if (!found->is_number()) return Fail(in_path + "/" + in_key, "expected a number");
    io_value = found->get<float>();
    return true;
}

bool Reader::Flag(const Json& in_object, const char* in_key, bool& io_value, const std::string& in_path) {
    auto found = in_object.find(in_key);
    if (found == in_object.end()) return true;
    if (!found->is_boolean()) return Fail(in_path + "/" + in_key, "expected true or false");
    io_value = found->get<bool>();
    return true;
}

bool Reader::Text(const Json& in_object, const char* in_key, std::string& io_value, const std::string& in_path) {
    auto found = in_object.find(in_key);
    if (found == in_object.end()) return true;
    if (!found->is_string()) return Fail(in_path + "/" + in_key, "expected a text");
    io_value = found->get<std::string>();
    return true;
}

// Checks for exactly four numbers but not their range. ReadCurve also uses this for the four
// controls of a curve, so a limit added here for colours would restrict curves too. When a later
// element is bad, the earlier ones have already been written to out_colour.
bool Reader::Color(const Json& in_value, glm::vec4& out_colour, const std::string& in_path) {
    if (!in_value.is_array() || in_value.size() != 4) return Fail(in_path, "expected a colour [r, g, b, a]");
    for (int i = 0; i < 4; ++i) {
        if (!in_value[i].is_number()) return Fail(in_path, "expected a colour [r, g, b, a]");
        out_colour[i] = in_value[i].get<float>();
    }
    return true;
}

// Bones are the one required section. Each lookup follows a contains check because operator[] on a
// const Json must not be given a missing key.
bool Reader::ReadAll(const Json& in_root) {
    if (!in_root.is_object()) return Fail("", "expected an object");
    // A "skeleton" entry that is not an object is skipped without an error; a name in it that is
    // not a text does fail.
    if (in_root.contains("skeleton") && in_root["skeleton"].is_object()) {
        if (!Text(in_root["skeleton"], "name", m_data.m_name, "skeleton")) return false;
    }
    if (!in_root.contains("bones") || !in_root["bones"].is_array() || in_root["bones"].empty()) {
        return Fail("bones", "expected a list of at least one bone");
    }
    if (!ReadBones(in_root["bones"])) return false;
    if (in_root.contains("slots") && !ReadSlots(in_root["slots"])) return false;
    // ReadSkins finds slots by name and mesh weights find bones by name, so both have to be
    // indexed before the skins are read.
    m_data.BuildIndex();
    if (in_root.contains("skins") && !ReadSkins(in_root["skins"])) return false;
    if (in_root.contains("events") && !ReadEvents(in_root["events"])) return false;
    // Events were added since the last call, and ReadAnimation looks them up by name.
    m_data.BuildIndex();
    // Setup attachments must exist in the default skin or another one.
    for (const SlotData& slot : m_data.m_slots) {
        // A negative id means that the slot starts with no attachment, so there is nothing to
        // check.
        if (slot.m_attachment < 0) continue;
        // This check waits until the skins are in: when the slots were read, only the attachment's
        // name was known.
        const bool found = std::any_of(m_data.m_skins.begin(), m_data.m_skins.end(), [&](const Skin& in_skin) {
            return in_skin.GetAttachment(slot.m_index, slot.m_attachment) != nullptr;
        });
        if (!found) {
            return Fail("slots/" + slot.m_name, "no skin has the attachment '" + m_data.m_attachmentNames[slot.m_attachment] + "'");
        }
    }
    if (in_root.contains("animations")) {
        if (!in_root["animations"].is_object()) return Fail("animations", "expected an object");
        for (const auto& [name, animation] : in_root["animations"].items()) {
            if (!ReadAnimation(name, animation)) return false;
        }
    }
    m_data.BuildIndex();
    return true;
}

// Bones keep their order in the file. A parent is searched only among the bones already added, so
// its index is lower than the child's and no cycle can form. For root, arm and hand in a chain,
// arm gets parent 0 and hand gets parent 1.
bool Reader::ReadBones(const Json& in_bones) {
    for (const Json& json : in_bones) {
        const std::string path = "bones/" + std::to_string(m_data.m_bones.size());
        if (!json.is_object() || !json.contains("name") || !json["name"].is_string()) {
            return Fail(path, "expected a bone with a name");
        }
        BoneData bone;
        bone.m_name = json["name"].get<std::string>();
        bone.m_index = static_cast<int>(m_data.m_bones.size());
        const std::string named = "bones/" + bone.m_name;
        if (json.contains("parent")) {
            if (!json["parent"].is_string()) return Fail(named + "/parent", "expected a bone name");
            const std::string parent = json["parent"].get<std::string>();
            // A plain search over the list, since BuildIndex first runs after the bones and slots
            // are complete.
            auto found = std::find_if(m_data.m_bones.begin(), m_data.m_bones.end(),
                                      [&](const BoneData& in_bone) { return in_bone.m_name == parent; });
            if (found == m_data.m_bones.end()) return Fail(named + "/parent", "unknown bone '" + parent + "' (parents come first)");
            bone.m_parent = found->m_index;
        } else if (!m_data.m_bones.empty()) {
            // Together with the parent search this leaves exactly one root, and it is bone 0.
            return Fail(named, "only the first bone may have no parent");
        }
        // Slots, weights and timelines refer to bones by name, so a second bone of the same name
        // would make those references ambiguous.
        if (std::any_of(m_data.m_bones.begin(), m_data.m_bones.end(),
                        [&](const BoneData& in_bone) { return in_bone.m_name == bone.m_name; })) {
            return Fail(named, "bone named twice");
        }
        // Missing keys keep the defaults of BoneData, and the chain stops at the first value of a
        // wrong type.
        if (!Number(json, "x", bone.m_x, named) || !Number(json, "y", bone.m_y, named) ||
            !Number(json, "rotation", bone.m_rotation, named) || !Number(json, "scaleX", bone.m_scaleX, named) ||
            !Number(json, "scaleY", bone.m_scaleY, named) || !Number(json, "length", bone.m_length, named) ||
            !Flag(json, "inheritRotation", bone.m_inheritRotation, named) ||
            !Flag(json, "inheritScale", bone.m_inheritScale, named)) {
            return false;
        }
        m_data.m_bones.push_back(std::move(bone));
    }
    return true;
}

// A slot's place in this list becomes its m_index, the number that skins, slot timelines and draw
// orders store for it.
bool Reader::ReadSlots(const Json& in_slots) {
    if (!in_slots.is_array()) return Fail("slots", "expected a list");
    for (const Json& json : in_slots) {
        const std::string path = "slots/" + std::to_string(m_data.m_slots.size());
        if (!json.is_object() || !json.contains("name") || !json["name"].is_string() || !json.contains("bone") ||
            !json["bone"].is_string()) {
            return Fail(path, "expected a slot with a name and a bone");
        }
        SlotData slot;
        slot.m_name = json["name"].get<std::string>();
        slot.m_index = static_cast<int>(m_data.m_slots.size());
        const std::string named = "slots/" + slot.m_name;
        const std::string bone = json["bone"].get<std::string>();
        auto found = std::find_if(m_data.m_bones.begin(), m_data.m_bones.end(),
                                  [&](const BoneData& in_bone) { return in_bone.m_name == bone; });
        if (found == m_data.m_bones.end()) return Fail(named + "/bone", "unknown bone '" + bone + "'");
        if (std::any_of(m_data.m_slots.begin(), m_data.m_slots.end(),
                        [&](const SlotData& in_slot) { return in_slot.m_name == slot.m_name; })) {
            return Fail(named, "slot named twice");
        }
        slot.m_bone = found->m_index;
        std::string attachment;
        if (!Text(json, "attachment", attachment, named)) return false;
        // Interning turns the name into an id that slots, skins and attachment keys share. The
        // skins are not read yet, so ReadAll checks later that the attachment exists. An empty
        // name counts as none.
        if (!attachment.empty()) slot.m_attachment = m_data.InternAttachmentName(attachment);
        if (json.contains("color") && !Color(json["color"], slot.m_color, named + "/color")) return false;
        m_data.m_slots.push_back(std::move(slot));
    }
    return true;
}

// The default nlohmann object keeps its keys sorted, so skins are added in name order and not in
// the order of the file. An attachment name used in two skins interns to the same id, so a slot or
// key that refers to the name matches in either skin.
bool Reader::ReadSkins(const Json& in_skins) {
    if (!in_skins.is_object()) return Fail("skins", "expected an object");
    for (const auto& [skinName, slots] : in_skins.items()) {
        const std::string skinPath = "skins/" + skinName;
        if (!slots.is_object()) return Fail(skinPath, "expected an object of slots");
        Skin skin(skinName);
        for (const auto& [slotName, attachments] : slots.items()) {
            const std::string slotPath = skinPath + "/" + slotName;
            const int slot = m_data.FindSlot(slotName);
            if (slot < 0) return Fail(slotPath, "unknown slot '" + slotName + "'");
            if (!attachments.is_object()) return Fail(slotPath, "expected an object of attachments");
            for (const auto& [attachmentName, json] : attachments.items()) {
                auto attachment = std::make_unique<Attachment>();
                attachment->m_name = attachmentName;
                // The region defaults to the attachment's own name; ReadAttachment replaces it
                // when the file gives a "region".
                attachment->m_region = attachmentName;
                if (!ReadAttachment(json, *attachment, slot, slotPath + "/" + attachmentName)) return false;
                // The skin is handed a plain pointer while m_attachments becomes the owner. Moving
                // the unique_ptr does not move the attachment itself, so the pointer stays valid,
                // also when the vector grows.
                skin.SetAttachment(slot, m_data.InternAttachmentName(attachmentName), attachment.get());
                m_data.m_attachments.push_back(std::move(attachment));
            }
        }
        m_data.m_skins.push_back(std::move(skin));
    }
    return true;
}

// Reads the keys that both types share, then branches. A mesh goes on to ReadMesh, while a region
// is turned into four corners and two triangles, so both types end up with UV and triangle lists.
// A missing "type" means a region.
bool Reader::ReadAttachment(const Json& in_json, Attachment& out_attachment, int in_slot, const std::string& in_path) {
    if (!in_json.is_object()) return Fail(in_path, "expected an attachment object");
    std::string type = "region";
    if (!Text(in_json, "type", type, in_path) || !Text(in_json, "region", out_attachment.m_region, in_path)) return false;
    if (in_json.contains("color") && !Color(in_json["color"], out_attachment.m_color, in_path + "/color")) return false;
    if (type == "mesh") return ReadMesh(in_json, out_attachment, in_slot, in_path);
    if (type != "region") return Fail(in_path + "/type", "unknown attachment type '" + type + "'");
    // A rectangle of width x height centred at (x, y), turned and scaled, in the bone's space.
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f, width = 0.0f, height = 0.0f;
    if (!Number(in_json, "x", x, in_path) || !Number(in_json, "y", y, in_path) ||
        !Number(in_json, "rotation", rotation, in_path) || !Number(in_json, "scaleX", scaleX, in_path) ||
        !Number(in_json, "scaleY", scaleY, in_path) || !Number(in_json, "width", width, in_path) ||
        !Number(in_json, "height", height, in_path)) {
        return false;
    }
    // Both sizes start at 0, so leaving one out fails here as well. Mirroring is done with a
    // negative scale, which this test lets through.
    if (width <= 0.0f || height <= 0.0f) return Fail(in_path, "a region needs a positive width and height");
    out_attachment.m_type = AttachmentType::REGION;
    const float radians = glm::radians(rotation);
    // Half the width and half the height as vectors, turned by the rotation. A width of 40 and a
    // height of 20 at (10, 5), unrotated and unscaled, give axisX (20, 0) and axisY (0, 10), so
    // the corners are (-10, -5), (30, -5), (30, 15) and (-10, 15).
    const glm::vec2 axisX = glm::vec2(std::cos(radians), std::sin(radians)) * (width * scaleX * 0.5f);
    const glm::vec2 axisY = glm::vec2(-std::sin(radians), std::cos(radians)) * (height * scaleY * 0.5f);
    const glm::vec2 centre(x, y);
    out_attachment.m_positions = {centre - axisX - axisY, centre + axisX - axisY, centre + axisX + axisY,
                                  centre - axisX + axisY};
    // The UVs follow the same corner order as the positions and run from 0 to 1 across the region.
    // The two triangles share the diagonal from corner 0 to corner 2, so reordering one of the
    // three lists means reordering the others.
    out_attachment.m_regionUVs = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    out_attachment.m_triangles = {0, 1, 2, 0, 2, 3};
    return true;
}

// The UVs come first because their number sets the vertex count that the triangles, weights and
// vertices are checked against. A mesh is then either weighted, filling m_weights and
// m_weightStart, or plain, filling m_positions. When "weights" is present, "vertices" is not
// looked at.
bool Reader::ReadMesh(const Json& in_json, Attachment& out_attachment, int /*in_slot*/, const std::string& in_path) {
    out_attachment.m_type = AttachmentType::MESH;
    const Json* uvs = in_json.contains("uvs") ? &in_json["uvs"] : nullptr;
    const Json* triangles = in_json.contains("triangles") ? &in_json["triangles"] : nullptr;
    // Six numbers make the smallest mesh, a single triangle; an odd number would leave a u without
    // its v.
    if (uvs == nullptr || !uvs->is_array() || uvs->size() < 6 || uvs->size() % 2 != 0) {
        return Fail(in_path + "/uvs", "expected u, v pairs of at least three vertices");
    }
    for (std::size_t i = 0; i < uvs->size(); i += 2) {
        if (!(*uvs)[i].is_number() || !(*uvs)[i + 1].is_number()) return Fail(in_path + "/uvs", "expected numbers");
        out_attachment.m_regionUVs.emplace_back((*uvs)[i].get<float>(), (*uvs)[i + 1].get<float>());
    }
    const std::size_t count = out_attachment.m_regionUVs.size();
    if (triangles == nullptr || !triangles->is_array() || triangles->empty() || triangles->size() % 3 != 0) {
        return Fail(in_path + "/triangles", "expected vertex indices in threes");
    }
    for (const Json& index : *triangles) {
        // The parser stores non-negative whole numbers as unsigned, so this refuses -1 and 2.0
        // alike. With four vertices the accepted indices are 0 to 3, so no stored triangle points
        // outside the vertex lists.
        if (!index.is_number_unsigned() || index.get<std::size_t>() >= count) {
            return Fail(in_path + "/triangles", "index out of the vertex range");
        }
        out_attachment.m_triangles.push_back(index.get<uint32_t>());
    }
    if (in_json.contains("weights")) {
        const Json& weights = in_json["weights"];
        if (!weights.is_array() || weights.size() != count) return Fail(in_path + "/weights", "expected one list per vertex");
        for (std::size_t v = 0; v < count; ++v) {
            const std::string vertexPath = in_path + "/weights/" + std::to_string(v);
            if (!weights[v].is_array() || weights[v].empty()) return Fail(vertexPath, "expected [bone, x, y, weight] entries");
            // Noted before the vertex's own entries are added, so it is the index of its first
            // weight. Vertices with 2, 1 and 3 entries start at 0, 2 and 3, and vertex v owns the
            // weights from its start up to the start of v + 1.
            out_attachment.m_weightStart.push_back(static_cast<int>(out_attachment.m_weights.size()));
            for (const Json& entry : weights[v]) {
                if (!entry.is_array() || entry.size() != 4 || !entry[0].is_string() || !entry[1].is_number() ||
                    !entry[2].is_number() || !entry[3].is_number()) {
                    return Fail(vertexPath, "expected [bone, x, y, weight] entries");
                }
                const int bone = m_data.FindBone(entry[0].get<std::string>());
                if (bone < 0) return Fail(vertexPath, "unknown bone '" + entry[0].get<std::string>() + "'");
                // The position belongs to the entry and not to the vertex: a vertex tied to two
                // bones stores two positions, one with each bone.
                out_attachment.m_weights.push_back(
                    {bone, {entry[1].get<float>(), entry[2].get<float>()}, entry[3].get<float>()});
            }
        }
        // Closes the range of the last vertex, 6 in the example above, so the list has one entry
        // more than there are vertices and the last one needs no special case.
        out_attachment.m_weightStart.push_back(static_cast<int>(out_attachment.m_weights.size()));
        return true;
    }
    const Json* vertices = in_json.contains("vertices") ? &in_json["vertices"] : nullptr;
    if (vertices == nullptr || !vertices->is_array() || vertices->size() != count * 2) {
        return Fail(in_path + "/vertices", "expected x, y for every vertex (or weights)");
    }
    for (std::size_t i = 0; i < vertices->size(); i += 2) {
        if (!(*vertices)[i].is_number() || !(*vertices)[i + 1].is_number()) return Fail(in_path + "/vertices", "expected numbers");
        out_attachment.m_positions.emplace_back((*vertices)[i].get<float>(), (*vertices)[i + 1].get<float>());
    }
    return true;
}

// Stores the default values of each event; the event keys in ReadAnimation start from them and
// override what they name.
bool Reader::ReadEvents(const Json& in_events) {
    if (!in_events.is_object()) return Fail("events", "expected an object");
    for (const auto& [name, json] : in_events.items()) {
        const std::string path = "events/" + name;
        EventData event;
        event.m_name = name;
        if (!json.is_object()) return Fail(path, "expected an object");
        float number = 0.0f;
        if (!Number(json, "int", number, path) || !Number(json, "float", event.m_float, path) ||
            !Text(json, "string", event.m_string, path)) {
            return false;
        }
        // The value was read as a float, and the cast drops any fraction: 2.9 becomes 2.
        event.m_int = static_cast<int>(number);
        m_data.m_events.push_back(std::move(event));
    }
    return true;
}

// A curve is either a name or four control numbers. Without a "curve" key out_curve stays as the
// caller constructed it.
bool Reader::ReadCurve(const Json& in_key, Curve& out_curve, const std::string& in_path) {
    auto found = in_key.find("curve");
    if (found == in_key.end()) return true;
    if (found->is_string()) {
        const std::string name = found->get<std::string>();
        if (name == "linear") out_curve.m_type = CurveType::LINEAR;
        else if (name == "stepped") out_curve.m_type = CurveType::STEPPED;
        else return Fail(in_path + "/curve", "unknown curve '" + name + "'");
        return true;
    }
    glm::vec4 controls;
    if (!Color(*found, controls, in_path + "/curve")) return false;
    // The four numbers are two control points, (x, y) and (z, w), with x and z along time. Holding
    // those two within 0..1 keeps the curve from running back in time, so each moment has one
    // value. The other two are free, which allows overshoot: [0.3, -0.2, 0.7, 1.2] passes and
    // [1.1, 0, 0.7, 1] is refused.
    if (controls.x < 0.0f || controls.x > 1.0f || controls.z < 0.0f || controls.z > 1.0f) {
        return Fail(in_path + "/curve", "control x values lie in 0..1");
    }
    out_curve.m_type = CurveType::BEZIER;
    out_curve.m_controls = controls;
    return true;
}

// The caller must set m_type first, since it decides what a key holds. Times and curves get one
// entry per key, while m_values is packed flat: one number per key for a rotation, two for a
// translation or scale and four for a colour. Key k of a translation is therefore at 2k and 2k +
// 1. An empty list is refused, so a timeline read here has at least one key.
bool Reader::ReadKeys(const Json& in_keys, Timeline& io_timeline, const std::string& in_path) {
    if (!in_keys.is_array() || in_keys.empty()) return Fail(in_path, "expected a list of keys");
    for (std::size_t k = 0; k < in_keys.size(); ++k) {
        const Json& key = in_keys[k];
        const std::string path = in_path + "/" + std::to_string(k);
        if (!key.is_object()) return Fail(path, "expected a key object");
        float time = 0.0f;
        if (!Number(key, "time", time, path)) return false;
        // A missing time counts as 0, which passes only while the keys before it are also at 0.
        // Equal times are allowed: 0, 0.5, 0.5 passes, while 0, 0.5, 0.4 fails at the third key.
        if (time < 0.0f || (!io_timeline.m_times.empty() && time < io_timeline.m_times.back())) {
            return Fail(path + "/time", "keys must be in time order from 0");
        }
        io_timeline.m_times.push_back(time);
        Curve curve;
        if (!ReadCurve(key, curve, path)) return false;
        io_timeline.m_curves.push_back(curve);
        switch (io_timeline.m_type) {
        case TimelineType::ROTATE: {
            float value = 0.0f;
            if (!Number(key, "value", value, path)) return false;
            io_timeline.m_values.push_back(value);
            break;
        }
        case TimelineType::TRANSLATE:
        case TimelineType::SCALE: {
            // An axis left out takes the neutral value, so a scale key with only an x of 2 stores
            // 2 and 1, and a translation key with the same x stores 2 and 0.
            const float identity = io_timeline.m_type == TimelineType::SCALE ? 1.0f : 0.0f;
            float x = identity, y = identity;
            if (!Number(key, "x", x, path) || !Number(key, "y", y, path)) return false;
            io_timeline.m_values.push_back(x);
            io_timeline.m_values.push_back(y);
            break;
        }
        case TimelineType::COLOR: {
            glm::vec4 colour(1.0f);
            // A colour key has no default, so the colour must be written out. If Color has already
            // reported a fault, its message stands and this Fail only returns false.
            if (!key.contains("color") || !Color(key["color"], colour, path + "/color")) {
                return Fail(path + "/color", "expected a colour [r, g, b, a]");
            }
            for (int i = 0; i < 4; ++i) io_timeline.m_values.push_back(colour[i]);
            break;
        }
        case TimelineType::ATTACHMENT: {
            if (!key.contains("name") || !(key["name"].is_null() || key["name"].is_string())) {
                return Fail(path + "/name", "expected an attachment name or null");
            }
            // Null becomes -1, negative like the id of a slot without an attachment. Names are
            // looked up here and not interned, so a key can use only a name that a slot or a skin
            // has brought in.
            int nameId = -1;
            if (key["name"].is_string()) {
                nameId = m_data.FindAttachmentName(key["name"].get<std::string>());
                if (nameId < 0) return Fail(path + "/name", "unknown attachment '" + key["name"].get<std::string>() + "'");
            }
            io_timeline.m_keys.push_back(nameId);
            break;
        }
        // Draw order keys end up here: their time and curve are taken above, and ReadAnimation
        // reads the order itself.
        default: break;
        }
    }
    return true;
}

// Collects the timelines of bones, slots, draw order and events in that sequence, and adds the
// animation to m_data after the last of them. Names are turned into indices on the way, so the
// bones, slots, attachment names and events must already be in m_data and indexed.
bool Reader::ReadAnimation(const std::string& in_name, const Json& in_json) {
    const std::string path = "animations/" + in_name;
    if (!in_json.is_object()) return Fail(path, "expected an object");
    Animation animation;
    animation.m_name = in_name;
    if (in_json.contains("bones")) {
        if (!in_json["bones"].is_object()) return Fail(path + "/bones", "expected an object");
        for (const auto& [boneName, timelines] : in_json["bones"].items()) {
            const std::string bonePath = path + "/bones/" + boneName;
            const int bone = m_data.FindBone(boneName);
            if (bone < 0) return Fail(bonePath, "unknown bone '" + boneName + "'");
            if (!timelines.is_object()) return Fail(bonePath, "expected an object of timelines");
            for (const auto& [type, keys] : timelines.items()) {
                Timeline timeline;
                timeline.m_target = bone;
                // The type is settled before ReadKeys runs because ReadKeys switches on it.
                if (type == "rotate") timeline.m_type = TimelineType::ROTATE;
                else if (type == "translate") timeline.m_type = TimelineType::TRANSLATE;
                else if (type == "scale") timeline.m_type = TimelineType::SCALE;
                else return Fail(bonePath + "/" + type, "unknown bone timeline '" + type + "'");
                if (!ReadKeys(keys, timeline, bonePath + "/" + type)) return false;
                animation.m_timelines.push_back(std::move(timeline));
            }
        }
    }
    if (in_json.contains("slots")) {
        if (!in_json["slots"].is_object()) return Fail(path + "/slots", "expected an object");
        for (const auto& [slotName, timelines] : in_json["slots"].items()) {
            const std::string slotPath = path + "/slots/" + slotName;
            const int slot = m_data.FindSlot(slotName);
            if (slot < 0) return Fail(slotPath, "unknown slot '" + slotName + "'");
            if (!timelines.is_object()) return Fail(slotPath, "expected an object of timelines");
            for (const auto& [type, keys] : timelines.items()) {
                Timeline timeline;
                // Here the target is a slot index, while the loop above stores a bone index in the
                // same field; m_type tells which list it refers to.
                timeline.m_target = slot;
                if (type == "attachment") timeline.m_type = TimelineType::ATTACHMENT;
                else if (type == "color") timeline.m_type = TimelineType::COLOR;
                else return Fail(slotPath + "/" + type, "unknown slot timeline '" + type + "'");
                if (!ReadKeys(keys, timeline, slotPath + "/" + type)) return false;
                animation.m_timelines.push_back(std::move(timeline));
            }
        }
    }
    if (in_json.contains("drawOrder")) {
        Timeline timeline;
        timeline.m_type = TimelineType::DRAW_ORDER;
        const std::string orderPath = path + "/drawOrder";
        // This call goes first because it checks that the value is a list and that each entry is
        // an object, which value() in the loop relies on. It also fills the times, and the loop
        // then adds one order for each key.
        if (!ReadKeys(in_json["drawOrder"], timeline, orderPath)) return false;
        for (std::size_t k = 0; k < in_json["drawOrder"].size(); ++k) {
            const Json& order = in_json["drawOrder"][k].value("order", Json());
            const std::string keyPath = orderPath + "/" + std::to_string(k) + "/order";
            // Added before the null test so that m_drawOrders keeps step with m_times; an empty
            // list at k stands for the setup order.
            std::vector<int>& slots = timeline.m_drawOrders.emplace_back();
            if (order.is_null()) continue;  // back to the setup order
            // The right length together with no repeats means that each slot appears exactly once.
            // With slots a, b and c, the order [c, a, b] is stored as 2, 0, 1, while [a, a, b]
            // fails at the second a.
            if (!order.is_array() || order.size() != m_data.m_slots.size()) return Fail(keyPath, "expected every slot once");
            std::vector<bool> seen(m_data.m_slots.size(), false);
            for (const Json& name : order) {
                const int slot = name.is_string() ? m_data.FindSlot(name.get<std::string>()) : -1;
                if (slot < 0) return Fail(keyPath, "unknown slot '" + (name.is_string() ? name.get<std::string>() : name.dump()) + "'");
                if (seen[slot]) return Fail(keyPath, "slot '" + name.get<std::string>() + "' named twice");
                seen[slot] = true;
                slots.push_back(slot);
            }
        }
        animation.m_timelines.push_back(std::move(timeline));
    }
    if (in_json.contains("events")) {
        const Json& keys = in_json["events"];
        const std::string eventsPath = path + "/events";
        if (!keys.is_array()) return Fail(eventsPath, "expected a list of keys");
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const std::string keyPath = eventsPath + "/" + std::to_string(k);
            const Json& key = keys[k];
            if (!key.is_object() || !key.contains("name") || !key["name"].is_string()) return Fail(keyPath, "expected a named event key");
            const int data = m_data.FindEvent(key["name"].get<std::string>());
            if (data < 0) return Fail(keyPath + "/name", "unknown event '" + key["name"].get<std::string>() + "'");
            const EventData& defaults = m_data.m_events[data];
            // Starts as a copy of the event's defaults at time 0, so the key overrides only what
            // it names. If the event's default float is 0.5, a key with just a name and a time
            // carries 0.5.
            Event event{data, 0.0f, defaults.m_int, defaults.m_float, defaults.m_string};
            float number = static_cast<float>(event.m_int);
            if (!Number(key, "time", event.m_time, keyPath) || !Number(key, "int", number, keyPath) ||
                !Number(key, "float", event.m_float, keyPath) || !Text(key, "string", event.m_string, keyPath)) {
                return false;
            }
            event.m_int = static_cast<int>(number);
            if (!animation.m_events.empty() && event.m_time < animation.m_events.back().m_time) {
                return Fail(keyPath + "/time", "keys must be in time order from 0");
            }
            animation.m_events.push_back(std::move(event));
        }
        // The events also get a timeline that holds nothing but their times, in the same order, so
        // time i belongs to m_events[i].
        Timeline timeline;
        timeline.m_type = TimelineType::EVENT;
        for (const Event& event : animation.m_events) timeline.m_times.push_back(event.m_time);
        animation.m_timelines.push_back(std::move(timeline));
    }
    for (const Timeline& timeline : animation.m_timelines) {
        // Keys are in time order, so the last time of a timeline is its greatest. An empty
        // "events" list makes a timeline without times, which back() could not handle.
        if (!timeline.m_times.empty()) animation.m_duration = std::max(animation.m_duration, timeline.m_times.back());
    }
    Number(in_json, "duration", animation.m_duration, path);
    animation.BuildProperties();
    m_data.m_animations.push_back(std::move(animation));
    return true;
}

} // namespace

std::shared_ptr<SkeletonData> ReadSkeletonData(std::string_view in_text, std::string_view in_source) {
    // With exceptions switched off, the parser reports bad text through a discarded value instead
    // of throwing.
    Json root = Json::parse(in_text, nullptr, false);
    if (root.is_discarded()) {
        Log::Error("SkeletonJson::Read", "'{}' is not JSON; skeleton not loaded", in_source);
        return nullptr;
    }
    // The reader fills this object in place. On failure the only pointer to it goes out of scope,
    // so a caller gets either a skeleton that was read to the end or null.
    auto data = std::make_shared<SkeletonData>();
    Reader reader(*data);
    if (!reader.ReadAll(root)) {
        Log::Error("SkeletonJson::Read", "'{}' refused at {}; skeleton not loaded", in_source, reader.GetError());
        return nullptr;
    }
    return data;
}

} // namespace engine
