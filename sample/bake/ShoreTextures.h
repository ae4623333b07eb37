#pragma once

#include "engine/graphics/Texture.h"

#include <string>

/// The textures that every water's shore shares, made here as an editing tool would make them: the flip-book
/// of one breaking wave, the paths of its foam, and their lookups. docs/formats.md has their forms.
namespace Sample::ShoreTextures {

/// Writes `texture` as the gzip raw texture file that the water reads, in `format`.
void Save(Engine::Texture& texture, const std::string& pathWithoutExtension, Engine::TextureFormat format);

/// Writes the five shared textures below `dataRoot`, the water's data folder.
void Write(const std::string& dataRoot);

} // namespace Sample::ShoreTextures
