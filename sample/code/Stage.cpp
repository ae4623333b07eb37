/*
 * Puts up the sample's stage with a crate on it, and changes the crate's material on request. The
 * two functions share only the object name "Crate", by which PaintCrate finds what ShowStage made,
 * so ShowStage has to run first.
 */
#include "Sample.h"
#include "engine/graphics/MeshRenderer.h"
#include "qor/boot/Boot.h"

using namespace Engine;
using namespace Qor;

namespace Sample {

void ShowStage() {
    Destroy(Boot::Boot::I()->BootLoadingViewOb());
    const Handle<SceneObject> stage = ResourceMgr::LoadSceneObject("Assets/Sample/Main/Stage.prefab");

    const Handle<SceneObject> crate = SceneObject::Create("Crate");
    crate->SetParent(stage);
    crate->GetTransform().SetLocalPosition({0, 0.5f, 0});
    const Handle<MeshRenderer> renderer = crate->AddComponent<MeshRenderer>();
    renderer->mesh = Create<Mesh>(MeshData::Cube());
    renderer->materials = {ResourceMgr::Load<Material>(crate, "Assets/Sample/Main/Plain.material")};
}

void PaintCrate(const Handle<Material>& paint) {
    SceneObject::Find("Crate")->GetComponent<MeshRenderer>()->materials = {paint};
    Say("the crate wears the harbour's paint");
}

} // namespace Sample
