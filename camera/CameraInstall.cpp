#include "camera/CameraInstall.h"

#include "camera/feed/FSRadadazadurCreateImagePost.h"
#include "camera/filters/FaceRecognitionFilterButton.h"
#include "camera/filters/FaceRecognitionFiltersList.h"
#include "camera/filters/FilterAttachment.h"
#include "camera/filters/FilterBeautify.h"
#include "camera/filters/ScreenFilters.h"
#include "camera/mesh/FaceRecognitionImage.h"
#include "camera/render/CameraShaders.h"
#include "camera/render/RenderCamera.h"
#include "camera/scene/FaceRecognitionHelp.h"
#include "camera/scene/SelfieDirector.h"
#include "flow/FlowService.h"
#include "framework/core/LocalDirector.h"
#include "hair/tools/SalonPictureSlot.h"

#include "engine/core/World.h"
#include "engine/serial/ComponentRegistry.h"

namespace game {

void InstallCamera(engine::World& io_world) {
    RegisterCameraShaders();
    engine::ComponentRegistry& registry = io_world.GetComponentRegistry();
    registry.Register<RenderCamera>("RenderCamera");
    registry.Register<FaceRecognitionImage>("FaceRecognitionImage");
    registry.Register<FilterAttachment>("FilterAttachment");
    registry.Register<FilterBeautify>("FilterBeautify");
    registry.Register<FilterGroup>("FilterGroup");
    registry.Register<FilterMagazine>("FilterMagazine");
    registry.Register<FaceRecognitionFiltersList>("FaceRecognitionFiltersList");
    registry.Register<FaceRecognitionFilterButton>("FaceRecognitionFilterButton");
    registry.Register<FASelectSelfie>("FASelectSelfie");
    registry.Register<SelfieDirector>("SelfieDirector");
    registry.Register<FaceRecognitionHelp>("FaceRecognitionHelp");
    registry.Register<FaceRecognitionAuthorize>("FaceRecognitionAuthorize");
    registry.Register<FaceRecognitionChangeCamera>("FaceRecognitionChangeCamera");
    // The salon's camera button: the scene's picture camera, and the feed's post screen.
    SalonPictureSlot& picture = io_world.GetContext().Get<SalonPictureSlot>();
    picture.m_render = [&io_world](int in_width, int in_height) -> std::shared_ptr<engine::Texture> {
        RenderCamera* camera = RenderCamera::Instance(io_world);
        return camera != nullptr ? camera->Render(in_width, in_height) : nullptr;
    };
    picture.m_post = [](std::shared_ptr<engine::Texture> in_picture) {
        LocalDirector* director = LocalDirector::GetInstance();
        FlowService* flow = director != nullptr ? director->GetService<FlowService>() : nullptr;
        if (flow != nullptr) {
            flow->PushState(std::make_shared<FSRadadazadurCreateImagePost>(FSRadadazadurCreateImagePost::ImageType::Salon, std::move(in_picture)));
        }
    };
}

} // namespace game
