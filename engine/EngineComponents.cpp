/*
 * Fills a component registry with the engine's component types, each under a text name equal to
 * its class name. Data that names a component, such as the target of an animation curve, can reach
 * the type through this registry: Animator::MakeBinding asks it for a component it has no branch
 * of its own for, and Animator::Apply finds the entry again by type to set a number. A type left
 * out here must be registered elsewhere before such a lookup can find it.
 */
#include "engine/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/physics/Colliders.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

// A new component type needs its line here and its header above. Keep the existing names: a curve
// on a ParticleSystem field stores that text, and if the name changes the lookup fails and the
// animator skips the curve with a warning. Transform, RectTransform and SceneObject are absent
// because the animator handles those names itself.
void RegisterEngineComponents(ComponentRegistry& io_registry) {
    io_registry.Register<Animator>("Animator");
    io_registry.Register<Camera>("Camera");
    io_registry.Register<SpriteRenderer>("SpriteRenderer");
    io_registry.Register<MeshFilter>("MeshFilter");
    io_registry.Register<MeshRenderer>("MeshRenderer");
    io_registry.Register<Canvas>("Canvas");
    io_registry.Register<CanvasGroup>("CanvasGroup");
    io_registry.Register<RectMask>("RectMask");
    io_registry.Register<Image>("Image");
    io_registry.Register<RawImage>("RawImage");
    io_registry.Register<Text>("Text");
    io_registry.Register<Button>("Button");
    io_registry.Register<Toggle>("Toggle");
    io_registry.Register<Slider>("Slider");
    io_registry.Register<ScrollRect>("ScrollRect");
    io_registry.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    io_registry.Register<VerticalLayoutGroup>("VerticalLayoutGroup");
    io_registry.Register<GridLayoutGroup>("GridLayoutGroup");
    io_registry.Register<LayoutElement>("LayoutElement");
    io_registry.Register<EventSystem>("EventSystem");
    io_registry.Register<AudioSource>("AudioSource");
    io_registry.Register<SkeletonAnimation>("SkeletonAnimation");
    io_registry.Register<SkeletonGraphic>("SkeletonGraphic");
    io_registry.Register<BoneFollower>("BoneFollower");
    io_registry.Register<ParticleSystem>("ParticleSystem");
    io_registry.Register<TrailRenderer>("TrailRenderer");
    io_registry.Register<BoxCollider2D>("BoxCollider2D");
    io_registry.Register<CircleCollider2D>("CircleCollider2D");
    io_registry.Register<CapsuleCollider2D>("CapsuleCollider2D");
    io_registry.Register<PolygonCollider2D>("PolygonCollider2D");
    io_registry.Register<QuadCollider>("QuadCollider");
    io_registry.Register<MeshCollider>("MeshCollider");
}

} // namespace engine
