/*
 * Prepares a World for the selfie camera, the event shoot and the photo feed. It registers the
 * shaders, then the component types under the names that scene data uses, and between the two
 * groups of components it fills the salon's picture slot with two callbacks. Those callbacks are
 * the salon's link to this code: one renders a picture through the scene's camera, the other opens
 * the post screen with it. They look up the camera, the director and the flow service when they
 * run, so nothing of a particular scene is held here.
 */
#include "camera/CameraInstall.h"

#include "camera/event/EventPostActions.h"
#include "camera/event/EventSceneController.h"
#include "camera/event/FSEventPhotos.h"
#include "camera/feed/FSRadadazadur.h"
#include "camera/feed/FSRadadazadurCreateImagePost.h"
#include "camera/feed/FSRadadazadurCreateVideoPost.h"
#include "camera/feed/RadadazadurDelete.h"
#include "camera/feed/RadadazadurShare.h"
#include "camera/filters/FaceRecognitionFilterButton.h"
#include "camera/filters/FaceRecognitionFiltersList.h"
#include "camera/filters/FilterAttachment.h"
#include "camera/filters/FilterBeautify.h"
#include "camera/filters/FilterCharacter.h"
#include "camera/filters/FilterCharacterGimmicks.h"
#include "camera/filters/FilterCharacterCreator.h"
#include "camera/filters/FilterDebug.h"
#include "camera/filters/FilterFaceMask.h"
#include "camera/filters/FilterGlasses.h"
#include "camera/filters/FilterHair.h"
#include "camera/filters/FilterSpinnet.h"
#include "camera/filters/ScreenFilters.h"
#include "camera/mesh/FaceRecognitionImage.h"
#include "camera/render/CameraShaders.h"
#include "camera/render/RenderCamera.h"
#include "camera/scene/FaceRecognitionDebugDisplay.h"
#include "camera/scene/FaceRecognitionHelp.h"
#include "camera/scene/SelfieDirector.h"
#include "camera/scene/UISelfie.h"
#include "flow/FlowService.h"
#include "flow/actions/FAMoviePlay.h"
#include "framework/core/LocalDirector.h"
#include "framework/data/TextLocalisationMono.h"
#include "framework/data/UISpriteSetter.h"
#include "hair/tools/SalonPictureSlot.h"

#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// Call it before loading a scene that uses these components: a name has to be in the registry when
// the data that mentions it is read.
void InstallCamera(engine::World& io_world) {
    RegisterCameraShaders();
    engine::ComponentRegistry& registry = io_world.GetComponentRegistry();
    // The string, not the C++ type name, is the key that data refers to in its "type" entry.
    // Renaming a class is harmless while its string stays; changing the string breaks the scenes
    // and prefabs that contain it.
    registry.Register<RenderCamera>("RenderCamera");
    registry.Register<EventSceneController>("EventSceneController");
    registry.Register<UIEventPhotos>("UIEventPhotos");
    // This action looks for a UIPhotoFrame on its own object, so it depends on that name too,
    // which is registered with the feed's components below.
    registry.Register<FAEventPhotoMono>("FAEventPhotoMono");
    registry.Register<FAEventLaunchRadadazadur>("FAEventLaunchRadadazadur");
    registry.Register<FaceRecognitionImage>("FaceRecognitionImage");
    registry.Register<FilterAttachment>("FilterAttachment");
    registry.Register<FilterBeautify>("FilterBeautify");
    registry.Register<FilterCharacter>("FilterCharacter");
    registry.Register<FilterMorvella>("FilterMorvella");
    registry.Register<FilterGlacette>("FilterGlacette");
    registry.Register<FilterSylphine>("FilterSylphine");
    registry.Register<FilterRavinia>("FilterRavinia");
    registry.Register<FilterFawnette>("FilterFawnette");
    registry.Register<FilterFrostel>("FilterFrostel");
    registry.Register<FilterCat>("FilterCat");
    registry.Register<FilterUnicorn>("FilterUnicorn");
    registry.Register<FilterFaceMask>("FilterFaceMask");
    registry.Register<FilterHydrelle>("FilterHydrelle");
    registry.Register<FilterGlasses>("FilterGlasses");
    registry.Register<FilterHair>("FilterHair");
    registry.Register<FaceHair>("FaceHair");
    registry.Register<FilterSpinnet>("FilterSpinnet");
    registry.Register<FilterDebug>("FilterDebug");
    registry.Register<FilterCharacterCreator>("FilterCharacterCreator");
    registry.Register<FilterGroup>("FilterGroup");
    registry.Register<FilterMagazine>("FilterMagazine");
    registry.Register<FaceRecognitionFiltersList>("FaceRecognitionFiltersList");
    registry.Register<FaceRecognitionFilterButton>("FaceRecognitionFilterButton");
    registry.Register<FASelectSelfie>("FASelectSelfie");
    registry.Register<SelfieDirector>("SelfieDirector");
    registry.Register<UISelfie>("UISelfie");
    registry.Register<FaceRecognitionHelp>("FaceRecognitionHelp");
    registry.Register<FaceRecognitionDebugDisplay>("FaceRecognitionDebugDisplay");
    registry.Register<FaceRecognitionAuthorize>("FaceRecognitionAuthorize");
    registry.Register<FaceRecognitionChangeCamera>("FaceRecognitionChangeCamera");
    // The salon's camera button: the scene's picture camera, and the feed's post screen.
    SalonPictureSlot& picture = io_world.GetContext().Get<SalonPictureSlot>();
    // The slot is taken by reference from the World's context, so the assignment reaches what the
    // salon reads. The lambda keeps a reference to the World and must not be called after that
    // World is gone.
    picture.m_render = [&io_world](int in_width, int in_height) -> std::shared_ptr<engine::Texture> {
        // Looked up again for each picture, because the camera belongs to a scene and a stored
        // pointer would outlast it.
        RenderCamera* camera = RenderCamera::Instance(io_world);
        // A scene without a camera gives a null texture, so the caller has to be ready for null.
        return camera != nullptr ? camera->Render(in_width, in_height) : nullptr;
    };
    // The picture is taken by value and moved on, so the post state receives this reference
    // without a further copy of the pointer.
    picture.m_post = [](std::shared_ptr<engine::Texture> in_picture) {
        LocalDirector* director = LocalDirector::GetInstance();
        // A missing director and a missing flow service end the same way: no screen opens and this
        // reference to the picture is dropped.
        FlowService* flow = director != nullptr ? director->GetService<FlowService>() : nullptr;
        if (flow != nullptr) {
            // The post is pushed, not changed to, so the salon's own state is not replaced by it.
            // The Salon type separates it from the event's pictures, which use Character.
            flow->PushState(std::make_shared<FSRadadazadurCreateImagePost>(FSRadadazadurCreateImagePost::ImageType::Salon, std::move(in_picture)));
        }
    };
    // The photo feed.
    registry.Register<UIPhotoFrame>("UIPhotoFrame");
    registry.Register<UIRadadazadurFrame>("UIRadadazadurFrame");
    registry.Register<UIRawImageUVAspectMode>("UIRawImageUVAspectMode");
    registry.Register<RadadazadurSticker>("RadadazadurSticker");
    registry.Register<UIRadadazadurSticker>("UIRadadazadurSticker");
    registry.Register<FARadadazadurAddSticker>("FARadadazadurAddSticker");
    registry.Register<FARadadazadurConfirmPost>("FARadadazadurConfirmPost");
    registry.Register<UIRadadazadurCreateImagePost>("UIRadadazadurCreateImagePost");
    registry.Register<UIRadadazadurCreateVideoPost>("UIRadadazadurCreateVideoPost");
    registry.Register<UIRadadazadur>("UIRadadazadur");
    registry.Register<UIRadadazadurFeed>("UIRadadazadurFeed");
    registry.Register<UIRadadazadurPost>("UIRadadazadurPost");
    registry.Register<FARadadazadurPush>("FARadadazadurPush");
    registry.Register<FARadadazadurLaunchRadadazadur>("FARadadazadurLaunchRadadazadur");
    registry.Register<FARadadazadurClosePost>("FARadadazadurClosePost");
    registry.Register<FARadadazadurDeletePost>("FARadadazadurDeletePost");
    registry.Register<UIRadadazadurConfirmDelete>("UIRadadazadurConfirmDelete");
    registry.Register<FARadadazadurSharePost>("FARadadazadurSharePost");
}

} // namespace game
