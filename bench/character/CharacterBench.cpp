// The character record's load and save, and the attachments' per-frame update.

#include "bench/character/PaintedPixels.h"
#include "bench/common/AllocationCounter.h"
#include "character/attachments/BoneAttachment.h"
#include "character/attachments/CharacterAttachments.h"
#include "character/attachments/PlacedObjects.h"
#include "character/attachments/TransformAttachment.h"
#include "character/CharacterInstall.h"
#include "character/model/Character.h"
#include "character/texture/CustomisableTexture.h"
#include "character/texture/CustomisableTextureService.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/testing/TestWorld.h"
#include "engine/tests/SkeletonTestData.h"
#include "framework/FrameworkComponents.h"
#include "framework/core/GlobalDirector.h"
#include "framework/data/RuntimeFileUtils.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A customer who has been through every activity: 40 hair roots of 12 segments, clothing,
// make-up, rings, five nails with stickers and a dozen accessories and stickers on the head.
std::string DressedCustomer() {
    // The JSON is put together by hand, so the loops write a comma before each element except the
    // first, and the closing brackets in the later pieces must match what is opened here.
    std::string file = R"({"Char":"MORVELLA","Name":"morvella","Type":"CUSTOMER","CustomerNumber":3,"HairData":{"Roots":{)";
    for (int i = 0; i < 40; ++i) {
        if (i > 0) file += ',';
        file += '"';
        // Roots is an object and not an array: its keys are the indices "0" to "39" as text.
        file += std::to_string(i);
        file += R"(":{"Name":"Root","Length":12.0,"PegAngles":[10.0,20.0],"Strand":{"Segments":[)";
        for (int s = 0; s < 12; ++s) {
            if (s > 0) file += ',';
            file += R"({"Length":1.5,"State":3,"Angle":182.5})";
        }
        // Closes the segment array, adds the strand's texture data and then closes three levels:
        // the texture data, the strand and the root.
        file += R"(],"StrandTex":{"RootStyle":1,"EndStyle":2,"Length":64,"PatternOffset":3,"WidthsBase64":"AACAPwAAgD8="}}})";
    }
    // One sticker text is used throughout: once on each of the five nails and twelve times in each
    // of the two lists, 29 copies in all.
    const std::string sticker =
        R"({"name":"star","atlas":"MakeUpStickers","sortingOrder":1,"attachmentType":"BONE","positionOffset":{"x":1,"y":2,"z":0},)"
        R"("rotationOffset":{"x":0,"y":0,"z":0,"w":1},"scaleOffset":{"x":1,"y":1,"z":1},"boneName":"head"})";
    file += R"(},"RootClippersStored":true},"BodyData":{"Clothing":["top","skirt","shoes"]},"MakeUpData":{"MakeUp":["lens"]},)";
    file += R"("HandData":{"Rings":{"index_ring_slot":"ring_star"}},"NailsData":{"Nails":[)";
    for (int i = 0; i < 5; ++i) {
        if (i > 0) file += ',';
        file += R"({"Shape":"round","Tip":"french","Attachments":{"accessories":[],"stickers":[)";
        file += sticker;
        file += "]}}";
    }
    file += R"(]},"AttachmentsData":{)";
    // Both lists get the same entries, so the accessories here are sticker records under another
    // key.
    for (const char* list : {"accessories", "stickers"}) {
        file += '"';
        file += list;
        file += R"(":[)";
        for (int i = 0; i < 12; ++i) {
            if (i > 0) file += ',';
            file += sticker;
        }
        // The first list is followed by a comma and the second is not; a third name in the loop
        // would need this test changed.
        file += std::string_view(list) == "accessories" ? "]," : "]";
    }
    file += "}}";
    return file;
}

// The file is written once before the loop, so an iteration covers loading the record alone, not
// building its text or saving it.
void BM_LoadCustomerRecord(benchmark::State& state) {
    engine::testing::TestWorld world;
    game::RuntimeFileUtils::SaveToFile(DressedCustomer(), "morvella_customer.json", game::FileLocation::PERSISTENT);
    for (auto _ : state) benchmark::DoNotOptimize(game::Character::LoadCustomerCharacter(game::Characters::MORVELLA));
}
BENCHMARK(BM_LoadCustomerRecord)->Unit(benchmark::kMillisecond);

void BM_SaveCustomerRecord(benchmark::State& state) {
    engine::testing::TestWorld world;
    game::RuntimeFileUtils::SaveToFile(DressedCustomer(), "morvella_customer.json", game::FileLocation::PERSISTENT);
    // Loaded once up front, so the loop times Save alone, on a record that does not change between
    // iterations.
    auto record = game::Character::LoadCustomerCharacter(game::Characters::MORVELLA);
    for (auto _ : state) benchmark::DoNotOptimize(record->Save());
}
BENCHMARK(BM_SaveCustomerRecord)->Unit(benchmark::kMillisecond);

// An atlas text of eight 1024 x 1024 pages ("page0.png" ...), one region each.
std::string EightPageAtlas() {
    std::string atlas;
    for (int page = 0; page < 8; ++page) {
        atlas += "page" + std::to_string(page) + ".png\nsize: 1024, 1024\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n";
        // The region starts at 0, 0 and has the page's full size, with the original size equal and
        // no offset, so nothing is trimmed or rotated. The blank line at the end separates this
        // page from the next.
        atlas += "region" + std::to_string(page) + "\n  rotate: false\n  xy: 0, 0\n  size: 1024, 1024\n  orig: 1024, 1024\n"
                 "  offset: 0, 0\n  index: -1\n\n";
    }
    return atlas;
}

// A world with the texture service, her record and the eight pages of her set saved as PNG.
struct CustomerWithPages {
    // The world is set up first, then the atlas and the record are written, and last the pages are
    // painted and saved. That order matters, as LoadPages needs both the texture service and the
    // atlas text.
    CustomerWithPages() {
        game::RegisterFrameworkComponents(m_world->GetComponentRegistry());
        game::InstallCharacter(m_world.GetWorld());
        m_world.WriteData("GlobalDirector.json", R"({"components": [{"type": "GlobalDirector"}]})");
        m_world.WriteData("Bench/pages_atlas.txt", EightPageAtlas());
        game::RuntimeFileUtils::SaveToFile(DressedCustomer(), "morvella_customer.json", game::FileLocation::PERSISTENT);
        // One painted buffer serves all eight pages, so they hold equal pixels and cost the same
        // to encode and decode.
        const std::vector<engine::Color32> pixels = bench::PaintedPixels(1024);
        for (game::CustomisableTexture* page : LoadPages("Writer")) {
            page->WriteBlock32(0, 0, 1024, 1024, pixels);
            page->SavePersistentTexture();
        }
        // Gives up the writer's hold on the pages, so that a later load under another owner has to
        // go to the saved files and does not find the textures still in memory.
        Service().RemoveAllTextureReferencesForOwner("Writer");
    }
    // Looks the service up on each call and dereferences it unchecked, so it may be used only once
    // the global director and its services exist.
    game::CustomisableTextureService& Service() { return *game::GlobalDirector::Service<game::CustomisableTextureService>(); }
    // Callers differ only in the owner name. Atlas, prefix and access stay the same, which is why
    // the "Reader" and "Painter" loads meet the pages that "Writer" saved. The owner name is also
    // the handle for releasing them again.
    std::vector<game::CustomisableTexture*> LoadPages(const std::string& in_owner) {
        return Service().CreateOrLoadRigAtlasBasedCustomisableTextures(in_owner, "Bench/pages_atlas", false, 1.0f, "morvella_",
                                                                        std::string("pages"),
                                                                        game::CustomisableTexture::AccessType::READ_WRITE);
    }
    engine::testing::TestWorld m_world;
};

// Her record with the eight saved 1024 x 1024 pages of her set read back from their PNG files
// (decoded in parallel, uploaded on this thread).
void BM_LoadCustomerWithPages(benchmark::State& state) {
    CustomerWithPages customer;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::Character::LoadCustomerCharacter(game::Characters::MORVELLA));
        // Taking the size uses the result, so the load cannot be dropped as unused work.
        benchmark::DoNotOptimize(customer.LoadPages("Reader").size());
        state.PauseTiming();
        // Without this release the next iteration would find the pages still referenced, and would
        // not measure reading them from disk. It is untimed because only loading is of interest.
        customer.Service().RemoveAllTextureReferencesForOwner("Reader");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadCustomerWithPages)->Unit(benchmark::kMillisecond);

// Her record and one changed page saved, as after a painting activity; the figure is per page.
void BM_SaveCustomerWithChangedPage(benchmark::State& state) {
    CustomerWithPages customer;
    auto record = game::Character::LoadCustomerCharacter(game::Characters::MORVELLA);
    // All eight pages are loaded under "Painter" and stay referenced for the whole run, but just
    // the first is written to and saved.
    game::CustomisableTexture* page = customer.LoadPages("Painter").front();
    for (auto _ : state) {
        // Writes a single pixel before each save, so that the save follows a write to the page as
        // it would after painting, while the write itself costs next to nothing.
        page->WriteBlock32(100, 100, 1, 1, std::vector<engine::Color32>{{1, 2, 3, 255}});
        benchmark::DoNotOptimize(record->Save());
        benchmark::DoNotOptimize(page->SavePersistentTexture());
    }
}
BENCHMARK(BM_SaveCustomerWithChangedPage)->Unit(benchmark::kMillisecond);

// Thirty stickers following bones and transforms, the frame's update once settled.
void BM_AttachmentUpdate(benchmark::State& state) {
    engine::testing::TestWorld world;
    engine::SceneObject& skeletonObject = world->CreateObject("Skeleton");
    auto* animation = skeletonObject.AddComponent<engine::SkeletonAnimation>();
    // The asset has to be in place before Initialize. The world transforms are then computed once,
    // so the bones have their positions by the time attachments are bound to them.
    animation->m_skeletonDataAsset = engine::testing::MakeTestSkeletonAsset();
    animation->Initialize(false);
    animation->GetSkeleton()->UpdateWorldTransform();
    engine::Transform& hand = world->CreateObject("Hand").GetTransform();
    // Declared after the world, so the attachments are destroyed before the objects they refer to.
    std::vector<std::unique_ptr<game::Attachment>> attachments;
    for (int i = 0; i < 30; ++i) {
        engine::Transform& sticker = world->CreateObject("Sticker").GetTransform();
        sticker.SetPosition({0.1f * static_cast<float>(i), 2.0f, 0.0f});
        // Even indices follow the "chest" bone and odd ones the hand, fifteen of each, so the time
        // is a mix of both kinds of attachment.
        if (i % 2 == 0) {
            attachments.push_back(std::make_unique<game::BoneAttachment>(sticker, *animation, "chest"));
        } else {
            attachments.push_back(std::make_unique<game::TransformAttachment>(sticker, hand));
        }
    }
    float angle = 0.0f;
    // Spans the whole loop, unlike the feed benchmarks' scope per frame. The counter is therefore
    // a total for the run and is not divided by the iterations.
    bench::AllocationScope allocations;
    for (auto _ : state) {
        angle += 1.0f;
        // The hand turns one degree per iteration, so the stickers on it have a changed target
        // each time. The skeleton is not moved in the loop.
        hand.SetLocalEulerAngles({0.0f, 0.0f, angle});
        for (const auto& attachment : attachments) attachment->Update(0.02f);
    }
    state.counters["allocations"] = static_cast<double>(allocations.Count());
}
BENCHMARK(BM_AttachmentUpdate);

// A character's container with ten stickers and ten accessories on bones: the late frame's update.
void BM_CharacterAttachmentsUpdate(benchmark::State& state) {
    engine::testing::TestWorld world;
    auto* animation = world->CreateObject("Skeleton").AddComponent<engine::SkeletonAnimation>();
    animation->m_skeletonDataAsset = engine::testing::MakeTestSkeletonAsset();
    animation->Initialize(false);
    animation->GetSkeleton()->UpdateWorldTransform();
    // Holds the attachments but not the placed objects, which belong to the world. Being declared
    // later, it also goes away before the world does.
    game::CharacterAttachments attachments;
    for (int i = 0; i < 20; ++i) {
        engine::SceneObject& object = world->CreateObject("Placed");
        object.GetTransform().SetPosition({0.1f * static_cast<float>(i), 2.0f, 0.0f});
        // The same parity picks bone and kind: even indices become stickers on "chest", odd ones
        // accessories on "arm", ten of each.
        auto attachment = std::make_unique<game::BoneAttachment>(object.GetTransform(), *animation, i % 2 == 0 ? "chest" : "arm");
        if (i % 2 == 0) {
            // The component is passed by reference and stays with its object, while the attachment
            // is moved into the container, so the local pointer is empty afterwards.
            attachments.AddSticker(*object.AddComponent<game::MakeUpSticker>(), std::move(attachment));
        } else {
            attachments.AddAccessory(*object.AddComponent<game::Accessory>(), std::move(attachment));
        }
    }
    // One update before the count starts, so that whatever the first pass sets up is left out of
    // the allocations.
    attachments.UpdateAttachments();
    bench::AllocationScope allocations;
    // Nothing moves between the calls, so this is the cost of an update on a character at rest.
    for (auto _ : state) attachments.UpdateAttachments();
    // A total over all iterations, so any steady allocation per update would make it grow with the
    // length of the run.
    state.counters["allocations"] = static_cast<double>(allocations.Count());
}
BENCHMARK(BM_CharacterAttachmentsUpdate);

} // namespace
