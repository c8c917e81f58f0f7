#pragma once
// Registers every component type of the engine by name (Camera, SpriteRenderer, MeshFilter,
// MeshRenderer, Canvas, CanvasGroup, RectMask, Image, RawImage, Text, Button, Toggle, Slider,
// ScrollRect, the layout groups, LayoutElement, EventSystem, AudioSource), so that templates and scenes can
// name them. Called by the executable's setup and by TestWorld.

namespace engine {

class ComponentRegistry;

void RegisterEngineComponents(ComponentRegistry& io_registry);

} // namespace engine
