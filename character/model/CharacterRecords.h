#pragma once
// The saved records of a character's customisable aspects, as the character file carries them:
// clothing, texture-swap make-up, rings, the five nails, and the accessories and stickers placed
// on the head or on a nail. Plain records; the avatar's layers build them and apply them back.
// Main thread only.

#include "engine/serial/EnumNames.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine { template <class T> class FieldList; }

namespace game {

// Worn clothing: outfit ids, no duplicates, worn in this order.
struct CharacterBodyData {
    std::vector<std::string> Clothing;
    static void DescribeFields(engine::FieldList<CharacterBodyData>& out_fields);
};

// Applied texture-swap make-up: item ids, no duplicates, applied in this order.
struct CharacterMakeUpData {
    std::vector<std::string> MakeUp;
    static void DescribeFields(engine::FieldList<CharacterMakeUpData>& out_fields);
};

// Rings: ring-slot bone name ("index_ring_slot") to the ring's sprite name.
struct CharacterHandData {
    std::map<std::string, std::string> Rings;
    static void DescribeFields(engine::FieldList<CharacterHandData>& out_fields);
};

// One placed accessory or sticker and what keeps it in place.
struct CharacterAttachmentData {
    enum class AttachmentType { OTHER = 0, HAIR = 1, BONE = 2 };

    std::string name;                  // accessory: bank sprite key; sticker: image name
    std::optional<std::string> atlas;  // sticker: sprite atlas of the image; accessory: none
    int32_t sortingOrder = 0;
    AttachmentType attachmentType = AttachmentType::OTHER;
    glm::vec3 positionOffset{0.0f};
    glm::quat rotationOffset{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scaleOffset{1.0f};
    std::optional<std::string> boneName;  // BONE: the bone it follows
    int32_t strandIndex = 0;              // HAIR: hair index of the root of its strand
    float strandLength = 0.0f;            // HAIR: distance along that strand
    static void DescribeFields(engine::FieldList<CharacterAttachmentData>& out_fields);
};

// Accessories and stickers on the head (or on one nail).
struct CharacterAttachmentsData {
    std::vector<CharacterAttachmentData> accessories;
    std::vector<CharacterAttachmentData> stickers;
    static void DescribeFields(engine::FieldList<CharacterAttachmentsData>& out_fields);
};

// The five nails, thumb first: shape and tip by nail-bank id, and what is placed on each.
struct CharacterNailsData {
    static constexpr std::size_t k_nailCount = 5;
    struct Nail {
        std::string Shape;
        std::string Tip;
        std::optional<CharacterAttachmentsData> Attachments;
        // Every accessory and sticker on the nail follows in_bone from now on.
        void RenameAttachmentBones(const std::string& in_bone);
        static void DescribeFields(engine::FieldList<Nail>& out_fields);
    };
    std::vector<Nail> Nails;  // exactly k_nailCount once read
    static void DescribeFields(engine::FieldList<CharacterNailsData>& out_fields);
};

} // namespace game

ENGINE_ENUM_NAMES(game::CharacterAttachmentData::AttachmentType, OTHER, HAIR, BONE);
