/*
 * Holds the name lookups and skin tables that skeletons read from shared data. Loading fills the
 * public vectors, interns attachment names as it meets them, and calls BuildIndex; after that the
 * Find methods answer from hash tables that store vector indices.
 */
#include "engine/skeleton/SkeletonData.h"

namespace engine {

// Setting the same slot and name again replaces the entry. The skin stores only the pointer, so
// the attachment must outlive it.
void Skin::SetAttachment(int in_slot, int in_nameId, const Attachment* in_attachment) {
    m_entries[Key(in_slot, in_nameId)] = in_attachment;
}

const Attachment* Skin::GetAttachment(int in_slot, int in_nameId) const {
    auto found = m_entries.find(Key(in_slot, in_nameId));
    return found != m_entries.end() ? found->second : nullptr;
}

// On a shared key the other skin's attachment wins; this skin keeps its own name.
void Skin::AddSkin(const Skin& in_other) {
    for (const auto& [key, attachment] : in_other.m_entries) m_entries[key] = attachment;
}

// The transparent hash lets a string_view be looked up without building a std::string.
int SkeletonData::Find(const NameMap& in_map, std::string_view in_name) {
    auto found = in_map.find(in_name);
    return found != in_map.end() ? found->second : -1;
}

int SkeletonData::FindBone(std::string_view in_name) const { return Find(m_boneIndex, in_name); }
int SkeletonData::FindSlot(std::string_view in_name) const { return Find(m_slotIndex, in_name); }
int SkeletonData::FindEvent(std::string_view in_name) const { return Find(m_eventIndex, in_name); }
int SkeletonData::FindAttachmentName(std::string_view in_name) const { return Find(m_attachmentNameIndex, in_name); }

const Skin* SkeletonData::FindSkin(std::string_view in_name) const {
    const int index = Find(m_skinIndex, in_name);
    // Points into m_skins, so it holds only while that vector is not resized.
    return index >= 0 ? &m_skins[index] : nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view in_name) const {
    const int index = Find(m_animationIndex, in_name);
    return index >= 0 ? &m_animations[index] : nullptr;
}

// Ids are positions in m_attachmentNames, handed out in order of first use; a repeated name
// returns its earlier id.
int SkeletonData::InternAttachmentName(std::string_view in_name) {
    const int known = FindAttachmentName(in_name);
    if (known >= 0) return known;
    m_attachmentNames.emplace_back(in_name);
    const int id = static_cast<int>(m_attachmentNames.size() - 1);
    m_attachmentNameIndex.emplace(std::string(in_name), id);
    return id;
}

// Leaves the attachment name table alone, since InternAttachmentName keeps that one current.
void SkeletonData::BuildIndex() {
    auto index = [](NameMap& out_map, const auto& in_items, auto in_name) {
        out_map.clear();
        // emplace keeps the first of equal names: bones 2 and 5 both called "arm" resolve to 2.
        for (std::size_t i = 0; i < in_items.size(); ++i) out_map.emplace(in_name(in_items[i]), static_cast<int>(i));
    };
    index(m_boneIndex, m_bones, [](const BoneData& in_bone) { return in_bone.m_name; });
    index(m_slotIndex, m_slots, [](const SlotData& in_slot) { return in_slot.m_name; });
    index(m_skinIndex, m_skins, [](const Skin& in_skin) { return in_skin.GetName(); });
    index(m_animationIndex, m_animations, [](const Animation& in_animation) { return in_animation.m_name; });
    index(m_eventIndex, m_events, [](const EventData& in_event) { return in_event.m_name; });
    // Must follow the skin index, which FindSkin reads; null when no skin has that name.
    m_defaultSkin = FindSkin("default");
}

} // namespace engine
