#pragma once

#include "engine/core/Task.h"
#include "engine/graphics/Material.h"

#include <string_view>

namespace Base {
class Assembly;
}

/// The steps of the sample, a file each. HotFixLogicMain.cpp puts them in order.
namespace Sample {

/// Prints one of the sample's own lines, which the scripts and tests read. The engine's log is no place for
/// them, since the debug console silences it.
void Say(std::string_view line);

/// Starts the framework's services and calls them every frame, which it leaves to the game.
void StartDriver();

/// Fetches the list of what the asset server has. False when that cannot be reached.
Engine::Task<bool> ConnectToServer();

/// Downloads the server's version. True when the next launch will play another one than this launch.
Engine::Task<bool> UpdateContent();

/// Downloads the harbour in the background and loads the paint of its crate. Null when the download fails.
Engine::Task<Engine::Handle<Engine::Material>> StreamHarbour();

/// Replaces the loading view with the stage and its crate.
void ShowStage();
void PaintCrate(const Engine::Handle<Engine::Material>& paint);

/// Puts the stage on a sea whose waves and heights the build baked, with a pier, off a beach on which the
/// build's shore waves break. The crate floats on it, and stirs ripples into it.
void ShowSea();

/// Puts a robot with baked animation beside the crate. Its two states are idling and waving.
void ShowCharacter();
void SwitchCharacterState();

/// A tap switches the robot's state and vibrates, a drag turns the camera, and the wheel zooms.
void StartControls();

/// Declares the commands, the switch and the overlay line that the developer tools show.
void DeclareDevTools(Base::Assembly& assembly);

/// Turns the GM menu on, and with a window the console and its frame-rate meter. Headless runs leave the
/// console off, so that the engine's log still prints errors. The package setting `SampleTools` plays a
/// short tour of the tools for pictures: "overlay", "menu", "form" or "console"; the task ends when it has
/// played.
Engine::Task<> StartDevTools();

/// For `scripts/run --eval-port`. The service has no login, so a shipped game must not start it.
void ServeEvaluationIfAsked();

} // namespace Sample
