/*
 * Dresses a hair head with a saved character's hair and accessories, then keeps them on the face.
 * Both constructors find a character and pass it to SetUp, which builds the hair, orders the roots
 * and hangs the accessories, in that order because accessories look for strands that survived the
 * root step. After that Render moves the hair attachment and updates the accessories, dropping
 * those that have come loose. A missing character or head is logged and leaves the controller
 * usable but empty.
 */
#include "camera/filters/FilterHairController.h"

#include "camera/filters/FaceInfo.h"
#include "camera/filters/FilterAttachment.h"
#include "character/attachments/CharacterAttachments.h"
#include "character/attachments/PlacedObjects.h"
#include "character/attachments/TransformAttachment.h"
#include "character/model/Character.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "framework/core/GlobalDirector.h"
#include "framework/data/JsonUtils.h"
#include "framework/data/ResourceLevelSettings.h"
#include "hair/head/HairAttachment.h"
#include "hair/head/HairHead.h"
#include "hair/head/HairRoot.h"
#include "hair/sim/HairStrandContext.h"
#include "progress/GameService.h"
#include "progress/game/Game.h"

#include <algorithm>

namespace game {

namespace {

constexpr std::string_view k_archivePrefix = "Archive";

// The active customer's record, activating the next customer first when none is active.
std::shared_ptr<Character> ActiveCustomerCharacter() {
    auto* games = GlobalDirector::Service<GameService>();
    Game* game = games != nullptr ? games->GetGame() : nullptr;
    if (game == nullptr) return nullptr;
    // Creating a filter for the current customer can therefore move the game on to its next one.
    // The customer is fetched again below because activation changes it.
    if (game->GetActiveCustomer() == nullptr && !game->ActivateNextCustomer()) return nullptr;
    Game::Customer* customer = game->GetActiveCustomer();
    // A customer whose character is of another type gives null, which SetUp reports like a missing
    // one.
    return customer != nullptr ? std::dynamic_pointer_cast<Character>(customer->GetCharacter()) : nullptr;
}

} // namespace

FilterHairController::FilterHairController(Characters in_character, HairHead* in_head, FilterAttachment* in_hairAttachment)
    : m_hairHead(in_head), m_hairAttachment(in_hairAttachment) {
    SetUp(Character::LoadBrandSelfieCharacter(in_character), "");
}

FilterHairController::FilterHairController(int in_archiveIndex, HairHead* in_head, FilterAttachment* in_hairAttachment)
    : m_hairHead(in_head), m_hairAttachment(in_hairAttachment) {
    if (in_archiveIndex < 0) {
        std::shared_ptr<Character> customer = ActiveCustomerCharacter();
        // The file name must be worked out before the next line moves the customer away.
        const std::string texture = customer != nullptr ? Character::GetHairTexturePersistenceFileName(*customer) + ".png" : "";
        SetUp(std::move(customer), texture);
        return;
    }
    // Index 3 loads the character 'Archive3' with the hair texture 'Archive3_hair.png'.
    const std::string name = std::string(k_archivePrefix) + std::to_string(in_archiveIndex);
    SetUp(Character::LoadArchiveCharacter(name), name + "_hair.png");
}

FilterHairController::~FilterHairController() = default;

void FilterHairController::SetUp(std::shared_ptr<Character> in_character, const std::string& in_hairTextureFile) {
    HairHead* head = m_hairHead.Get();
    if (in_character == nullptr || head == nullptr) {
        engine::Log::Warning("FilterHairController::SetUp", "no {}; the filter shows no hair", head == nullptr ? "hair head" : "character");
        return;
    }
    // The controller shares ownership of the character for as long as it lives.
    m_character = std::move(in_character);
    head->SetCharacter(m_character, true);
    const int level = static_cast<int>(ResourceLevelSettings::GetInstance().MaxResourceLevelForMemory());
    // A failed build is logged but does not end the setup: InitializeRoots copes with a head
    // without roots, and accessories held by the head itself can still be attached.
    if (!head->Init(level, true, true, in_hairTextureFile)) {
        engine::Log::Warning("FilterHairController::SetUp", "the hair of '{}' could not be built; the filter shows no hair", m_character->GetName());
    }
    InitializeRoots();
    InitializeAccessories(m_character->AttachmentsData.get());
}

void FilterHairController::InitializeRoots() {
    HairHead* head = m_hairHead.Get();
    if (head == nullptr || head->GetRoots().empty()) return;
    // A working list of plain pointers: erasing from it leaves the head's own list of roots as it
    // was.
    std::vector<HairRoot*> roots;
    roots.reserve(head->GetRoots().size());
    for (const engine::Ref<HairRoot>& ref : head->GetRoots()) {
        if (HairRoot* root = ref.Get()) roots.push_back(root);
    }
    // Back hair would hide the face: its strands go; bare roots are left alone.
    for (std::size_t i = roots.size(); i-- > 0;) {
        HairRoot* root = roots[i];
        // A root without a strand leaves the working list, so it keeps its depth and sorting
        // order.
        if (root->GetStrand() == nullptr) {
            roots.erase(roots.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (root->StrandType == HairStrandType::BACK) {
            // A later search for this root still finds it but gets no strand, so an accessory
            // fixed to back hair is skipped in InitializeAccessories.
            root->DestroyStrand();
            roots.erase(roots.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Largest z first, so depths of 3, 1 and 2 get the orders base + 0, base + 2 and base + 1.
    // This must happen before the loop below overwrites the depths it compares. The stable sort
    // keeps the head's order for equal depths.
    std::stable_sort(roots.begin(), roots.end(), [](const HairRoot* in_a, const HairRoot* in_b) {
        return in_a->GetTransform().GetPosition().z > in_b->GetTransform().GetPosition().z;
    });
    for (std::size_t k = 0; k < roots.size(); ++k) {
        HairRoot& root = *roots[k];
        // Called before the renderer is fetched on the next line.
        root.InitComponents();
        if (engine::MeshRenderer* renderer = root.GetRenderer()) renderer->m_sortingOrder = static_cast<int>(k) + k_hairSortingOrderBase;
        // The depth comes from a table by HairIndex, not from the sorted position; an index
        // outside the table gets depth 0.
        const bool listed = root.HairIndex >= 0 && root.HairIndex < static_cast<int>(k_hairZValues.size());
        glm::vec3 position = root.GetTransform().GetPosition();
        position.z = listed ? k_hairZValues[static_cast<std::size_t>(root.HairIndex)] * k_hairZScale : 0.0f;
        root.GetTransform().SetPosition(position);
    }
}

void FilterHairController::InitializeAccessories(const CharacterAttachmentsData* in_data) {
    constexpr const char* k_where = "FilterHairController::InitializeAccessories";
    HairHead* head = m_hairHead.Get();
    engine::World* world = engine::World::Current();
    // A character without accessories is an ordinary case, so this leaves without a log entry and
    // before the bank is read.
    if (in_data == nullptr || in_data->accessories.empty() || head == nullptr || world == nullptr) return;
    std::optional<std::vector<Accessory::Data>> bank =
        JsonUtils::ParseJsonFileFromAsset<std::vector<Accessory::Data>>(CharacterAttachments::k_accessoryBankPath);
    if (!bank) {
        engine::Log::Error(k_where, "no accessory bank '{}'; no accessory is shown", CharacterAttachments::k_accessoryBankPath);
        return;
    }
    // Beside the head, so that they go with the filter.
    engine::SceneObject* parent = head->GetObject().GetParent();
    m_accessoryAttachments.reserve(in_data->accessories.size());
    for (const CharacterAttachmentData& saved : in_data->accessories) {
        // Saved accessories are matched to the bank by sprite name, and the first matching row
        // wins.
        const auto row = std::find_if(bank->begin(), bank->end(), [&](const Accessory::Data& in_row) { return in_row.sprite == saved.name; });
        if (row == bank->end()) {
            engine::Log::Warning(k_where, "the accessory bank has no '{}'; it is skipped", saved.name);
            continue;
        }
        engine::SceneObject* object = world->Instantiate(CharacterAttachments::k_accessoryTemplate, parent);
        Accessory* accessory = object != nullptr ? object->GetComponent<Accessory>() : nullptr;
        if (accessory == nullptr) {
            engine::Log::Error(k_where, "template '{}' is missing or has no Accessory; '{}' is skipped", CharacterAttachments::k_accessoryTemplate,
                               saved.name);
            // A template without an Accessory has still been instantiated, so it is destroyed here
            // rather than left in the scene.
            if (object != nullptr) world->Destroy(*object);
            continue;
        }
        // Hidden until it is attached and sorted, so it does not show at the template's own
        // position.
        object->SetActive(false);
        accessory->SetAccessory(*row);
        std::unique_ptr<Attachment> attachment;
        // This face has a head but no body, so 'head' is the one bone accepted; other bones fall
        // through to the skip below.
        if (saved.attachmentType == CharacterAttachmentData::AttachmentType::BONE && saved.boneName == "head") {
            attachment = std::make_unique<TransformAttachment>(object->GetTransform(), head->GetTransform());
            // The offset is scaled along with the accessory: 2 at a scale of 1.5 becomes 3. The
            // hair case below uses its offset unscaled.
            attachment->PositionOffset = saved.positionOffset * saved.scaleOffset;
        } else if (saved.attachmentType == CharacterAttachmentData::AttachmentType::HAIR) {
            const auto& roots = head->GetRoots();
            const auto root = std::find_if(roots.begin(), roots.end(), [&](const engine::Ref<HairRoot>& in_root) {
                return in_root.Get() != nullptr && in_root.Get()->HairIndex == saved.strandIndex;
            });
            // The root may be there while its strand is gone, as happens to back hair in
            // InitializeRoots.
            if (root != roots.end() && root->Get()->GetStrand() != nullptr) {
                attachment = std::make_unique<HairAttachment>(object->GetTransform(), *root->Get(), saved.strandLength);
                attachment->PositionOffset = saved.positionOffset;
            }
        }
        if (attachment == nullptr) {
            engine::Log::Warning(k_where, "'{}' has nothing on this face to hold it; it is skipped", saved.name);
            world->Destroy(*object);
            continue;
        }
        attachment->RotationOffset = saved.rotationOffset;
        attachment->ScaleOffset = saved.scaleOffset;
        // Render removes entries whose state is NONE after their update, so the attachment has to
        // be marked as attached before it is stored.
        attachment->SetState(Attachment::AttachmentState::ATTACHED);
        // The accessory gets a plain pointer while ownership moves into m_accessoryAttachments
        // below. Moving the unique_ptr does not move the attachment itself, so the address stays
        // good.
        accessory->SetAttachment(attachment.get());
        // Accessories that follow hair are drawn in the overlay range even if their own sorting
        // says surface.
        const bool above = accessory->Sorting == Accessory::AccessorySorting::OVERLAY || attachment->FollowsHair();
        accessory->SetSortingOrder(above ? k_accessoryOverlaySortingBase : k_accessorySurfaceSortingBase);
        m_accessoryAttachments.push_back({engine::Ref<engine::SceneObject>(object), std::move(attachment)});
        object->SetActive(true);
    }
}

void FilterHairController::Activate() {
    for (PlacedAccessory& placed : m_accessoryAttachments) {
        // The object is held by a reference that can come back empty, so one destroyed elsewhere
        // is passed over.
        if (engine::SceneObject* object = placed.m_object.Get()) object->SetActive(true);
    }
}

void FilterHairController::Deactivate() {
    for (PlacedAccessory& placed : m_accessoryAttachments) {
        if (engine::SceneObject* object = placed.m_object.Get()) object->SetActive(false);
    }
}

void FilterHairController::Render(const FaceInfo& in_info, const glm::mat4& in_matrix) {
    if (FilterAttachment* attachment = m_hairAttachment.Get()) {
        // The offset is in face sizes: 0.5 in y on a face 200 high puts the hair 100 from the head
        // top.
        const glm::vec2 point = in_info.headTop + attachment->offset * glm::vec2(in_info.width, in_info.height);
        attachment->GetTransform().SetPosition(glm::vec3(in_matrix * glm::vec4(point, 0.0f, 1.0f)));
    }
    // Runs backwards so that erasing an entry shifts only those already updated: removing entry 2
    // of 5 moves 3 and 4, which are done. It follows the placement above, so accessories update
    // against this frame's position.
    for (std::size_t i = m_accessoryAttachments.size(); i-- > 0;) {
        PlacedAccessory& placed = m_accessoryAttachments[i];
        placed.m_attachment->Update();
        if (placed.m_attachment->GetState() != Attachment::AttachmentState::NONE) continue;
        // The object is destroyed with its entry; otherwise it would stay in the scene with
        // nothing left to move it.
        if (engine::SceneObject* object = placed.m_object.Get()) object->GetWorld().Destroy(*object);
        m_accessoryAttachments.erase(m_accessoryAttachments.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void FilterHairController::Kill() {
    // Releases the head's textures only; the character and the accessory entries stay with the
    // controller.
    if (HairHead* head = m_hairHead.Get()) head->UnloadTextures();
}

} // namespace game
