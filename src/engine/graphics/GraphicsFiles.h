#pragma once

#include "engine/graphics/Mesh.h"
#include "engine/graphics/Texture.h"

/// The stored forms of textures and meshes; see docs/formats.md. A decoder throws a `Base::Error` for bytes
/// that do not fit, before it allocates what they claim.
namespace Engine {

/// Format, width and height as 32-bit integers, then the texels of one level.
Handle<Texture> DecodeRawTexture(Base::ByteView bytes);
Base::Bytes EncodeRawTexture(Texture& texture, TextureFormat format);

/// The content of a ".texture" file, which also keeps the shape, the mipmap setting and the sampling.
Handle<Texture> DecodeTextureFile(Base::ByteView bytes);
Base::Bytes EncodeTextureFile(Texture& texture, TextureFormat format);

/// The content of a ".mesh" file.
MeshData DecodeMeshFile(Base::ByteView bytes);
Base::Bytes EncodeMeshFile(const MeshData& mesh);

/// Called by `RegisterGraphicsModule`.
void RegisterGraphicsFormats();

} // namespace Engine
