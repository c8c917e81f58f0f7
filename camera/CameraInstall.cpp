#include "camera/CameraInstall.h"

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
#include "camera/filters/FilterSpinnet.h"
#include "camera/filters/ScreenFilters.h"
#include "camera/mesh/FaceRecognitionImage.h"
#include "camera/render/CameraShaders.h"
#include "camera/render/RenderCamera.h"
#include "camera/scene/FaceRecognitionDebugDisplay.h"
#include "camera/scene/FaceRecognitionHelp.h"
#include "camera/scene/SelfieDirector.h"
#include "camera/scene/UISelfie.h"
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
}

} // namespace game
