// Writes the robot's mesh, vertex texture and animation data into a folder. docs/formats.md has their forms.

#include "base/io/BinaryWriter.h"
#include "base/io/File.h"
#include "base/json/Json.h"
#include "engine/graphics/GraphicsFiles.h"

#include <iostream>
#include <numbers>

using namespace Engine;
using Base::Json;

namespace {

constexpr int Frames = 31; // Of each clip.
// The box that frame positions are stored relative to: x from -1.2 to 1.2, y from 0 to 2, z from
// -0.5 to 0.5. A new pose has to stay inside it, or its texels leave 0 to 1 and the mesh's bounds
// no longer enclose it.
constexpr Vec3 BoundMin{-1.2f, 0, -0.5f}, BoundRange{2.4f, 2, 1};

/// The upper body sinks by `crouch` metres; the angles are in degrees.
struct Pose {
    float crouch, head, leftArm, rightArm;
};

struct Clip {
    const char* name;
    float seconds;
    Pose (*pose)(float swing); ///< `swing` goes from 0 to 1, to -1 and back.
};

// The order decides each clip's place in the texture and its animation index: Idle takes rows 0 to
// 30, Wave rows 31 to 61.
constexpr Clip Clips[] = {
    {"Idle", 2.4f, [](float swing) { return Pose{0.02f * (1 + swing), 0, 8 + 3 * swing, 8 + 3 * swing}; }},
    {"Wave", 0.8f, [](float swing) { return Pose{0, 6 * swing, 8, 135 + 25 * swing}; }}};
constexpr int Rows = Frames * std::ssize(Clips);

void AddBox(MeshData& mesh, const Mat4& joint, Vec3 centre, Vec3 size, Color color) {
    const MeshData cube = MeshData::Cube();
    // Indices go first, while the vertex count is still that of the boxes before this one; adding
    // the corners earlier would shift them too far.
    for (const std::uint32_t index : cube.indices)
        mesh.indices.push_back(static_cast<std::uint32_t>(mesh.positions.size()) + index);
    for (const Vec3& corner : cube.positions) {
        mesh.positions.push_back(TransformPoint(joint, centre + corner * size));
        mesh.colors.push_back(color);
    }
}

/// It stands on the origin and faces along Z.
MeshData Robot(const Pose& pose) {
    const Color blue{0.25f, 0.55f, 0.9f}, steel{0.85f, 0.87f, 0.9f}, dark{0.1f, 0.1f, 0.15f};
    // A frame at (x, y), turned about Z and lowered by the crouch. The legs are not made through
    // it, so no pose moves them.
    const auto joint = [&](float x, float y, float degrees) {
        return ComposeMatrix({x, y - pose.crouch, 0}, FromEuler({0, 0, degrees}), Vec3(1));
    };
    const Mat4 neck = joint(0, 1.2f, pose.head);

    // The number and order of boxes must not depend on the pose: vertex n here is column n of the
    // texture in all frames.
    MeshData mesh;
    AddBox(mesh, joint(0, 0.9f, 0), {}, {0.6f, 0.62f, 0.36f}, blue);
    AddBox(mesh, neck, {0, 0.21f, 0}, {0.46f, 0.38f, 0.4f}, steel);
    AddBox(mesh, neck, {0, 0.11f, 0.2f}, {0.22f, 0.04f, 0.02f}, dark);
    AddBox(mesh, neck, {0, 0.48f, 0}, {0.05f, 0.16f, 0.05f}, {0.9f, 0.2f, 0.15f});
    for (const float side : {-1.0f, 1.0f}) {
        // Multiplying by the side mirrors the angle, so equal left and right values give a
        // symmetric pose.
        const Mat4 shoulder = joint(side * 0.38f, 1.12f, side * (side < 0 ? pose.leftArm : pose.rightArm));
        AddBox(mesh, shoulder, {0, -0.24f, 0}, {0.15f, 0.6f, 0.18f}, steel);
        AddBox(mesh, neck, {side * 0.11f, 0.26f, 0.2f}, {0.08f, 0.08f, 0.02f}, dark);
        AddBox(mesh, {}, {side * 0.16f, 0.3f, 0}, {0.2f, 0.6f, 0.24f}, steel);
    }
    return mesh;
}

Base::Bytes BakeMesh() {
    MeshData mesh = Robot({});
    // No triangle uses these two: they stretch the mesh's bounds over all frames.
    mesh.positions.insert(mesh.positions.end(), {BoundMin, BoundMin + BoundRange});
    // Colours for the two added points, to keep both arrays the same length. The points come last
    // so that the robot's own vertices keep the numbers that match the texture's columns.
    mesh.colors.resize(mesh.positions.size());
    return EncodeMeshFile(mesh);
}

// One row per frame, clip after clip, and one column per vertex of the robot. The mesh's two extra
// points have no column.
Base::Bytes BakeTexture() {
    Base::BinaryWriter file;
    file.WriteBytes(Base::AsBytes("QTEX"));
    file.Write<std::uint32_t>(0); // Flat, without mipmaps or filtering.
    file.Write<TextureFormat>(TextureFormat::Rgba32F);
    file.WriteCount(Robot({}).positions.size());
    file.WriteCount(Rows);
    for (int row = 0; row < Rows; ++row) {
        // Divided by 30, not 31, so that a clip's last row returns to the pose of its first: row
        // 31 is Wave at phase 0, row 61 is Wave at phase 1.
        const float phase = static_cast<float>(row % Frames) / (Frames - 1);
        const Pose pose = Clips[row / Frames].pose(std::sin(2 * std::numbers::pi_v<float> * phase));
        for (const Vec3& position : Robot(pose).positions) {
            // A position as a share of the box: a height of 0.9 m is stored as 0.9 / 2 = 0.45.
            // Reading it back takes the same boundMin and boundRange, which BakeData writes out.
            const Vec3 texel = (position - BoundMin) / BoundRange;
            for (const float channel : {texel.x, texel.y, texel.z, 1.0f})
                file.Write<float>(channel);
        }
    }
    return file.Take();
}

/// A looping state for each clip.
Json BakeData() {
    Json::Array clips, states, materials;
    for (int index = 0; const Clip& clip : Clips) {
        clips.emplace_back(Json::Object{{"clipName", clip.name},
                                        {"lengthInSeconds", clip.seconds},
                                        {"totalFrames", Frames},
                                        {"loop", true}});
        states.emplace_back(Json::Object{{"stateName", clip.name}, {"animationIndex", index}});
        // Both ratios are shares of the texture's 62 rows. Wave starts at 31 / 62 = 0.5, and a
        // clip's last row lies 30 / 62, about 0.484, after its first.
        materials.emplace_back(
            Json::Object{{"meshRendererName", "Body"},
                         {"boundMin", Json::Array{BoundMin.x, BoundMin.y, BoundMin.z}},
                         {"boundRange", Json::Array{BoundRange.x, BoundRange.y, BoundRange.z}},
                         {"sampleOffset", static_cast<float>(index * Frames) / Rows},
                         {"endFrameRatio", (Frames - 1.0f) / Rows}});
        ++index;
    }
    const Json::Object fields{
        {"animationInfo", clips}, {"animationStateInfo", states}, {"materialInfos", materials}};
    return Json::Object{{"type", "VertexAnimation.BakedAnimationData"}, {"fields", fields}};
}

} // namespace

int main(int count, char** arguments) try {
    if (count != 2) {
        std::cerr << "usage: bake-robot FOLDER\n";
        return 2;
    }
    const std::string folder = arguments[1];
    // The writes are separate, so an exception in a later one leaves the earlier files in the
    // folder.
    Base::WriteAtomically(folder + "/RobotBody.mesh", BakeMesh());
    Base::WriteAtomically(folder + "/RobotFrames.texture", BakeTexture());
    Base::WriteAtomically(folder + "/RobotAnimation.asset", BakeData().ToString(4));
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
}
