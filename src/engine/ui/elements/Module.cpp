/*
 * Hooks the UI elements into the engine: their types into reflection, their two text formats into
 * the asset system, and the documents' input handling into the frame loop. The modules this one
 * depends on are registered first. After that, loading a file with a registered extension runs the
 * matching Parse, whose exceptions pass through to the loader.
 */
#include "engine/ui/elements/Module.h"

#include "base/reflection/Registration.h"
#include "engine/assets/AssetFormats.h"
#include "engine/assets/Module.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Module.h"
#include "engine/input/Module.h"
#include "engine/ui/elements/Markup.h"
#include "engine/ui/elements/Style.h"
#include "engine/ui/elements/UiDocument.h"

namespace Engine::Ui {
namespace {

// A view of the file's bytes, not a copy, so it must not outlive them. Both parsers copy what they
// keep.
std::string_view Text(const AssetFile& file) {
    return {reinterpret_cast<const char*>(file.bytes->data()), file.bytes->size()};
}

} // namespace

void RegisterUiElementsModule() {
    static bool isRegistered = false;
    // The flag is set before the work starts, so a second call returns at once and neither the
    // types nor the input handler are added twice.
    if (std::exchange(isRegistered, true))
        return;
    RegisterAssetsModule();
    RegisterInputModule(); // First, so that the documents see this frame's controls.
    Base::Assembly& assembly = EngineAssembly();

    assembly.Enum<PanelScaleMode>("Engine.Ui.PanelScaleMode",
                                  {{"ConstantPixelSize", PanelScaleMode::ConstantPixelSize},
                                   {"ConstantPhysicalSize", PanelScaleMode::ConstantPhysicalSize}});
    assembly.Class<PanelSettings, DataAsset>("Engine.Ui.PanelSettings")
        .Constructor<>()
        .Field("scaleMode", &PanelSettings::scaleMode)
        .Field("referenceDpi", &PanelSettings::referenceDpi)
        .Field("sortingOrder", &PanelSettings::sortingOrder);
    // These two have no constructor or fields here: their content comes from Parse.
    assembly.Class<Markup, AssetObject>("Engine.Ui.Markup");
    assembly.Class<StyleSheet, AssetObject>("Engine.Ui.StyleSheet");
    assembly.Class<UiDocument, Component>("Engine.Ui.UiDocument")
        .Constructor<>()
        .Field("panelSettings", &UiDocument::panelSettings);

    AssetFormats::Register(Markup::Extension, [](const AssetFile& file) -> AssetFormats::Assets {
        return {Markup::Parse(Text(file))};
    });
    AssetFormats::Register(StyleSheet::Extension, [](const AssetFile& file) -> AssetFormats::Assets {
        return {StyleSheet::Parse(Text(file))};
    });
    FrameLoop::On(FramePhase::Input).Add(UiDocument::HandleInput);
}

} // namespace Engine::Ui
